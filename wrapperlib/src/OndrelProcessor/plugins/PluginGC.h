#pragma once

#include "PluginSlot.h"
#include "threads/SharedWorkerThread.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The processor collector: destroys processors off the audio and message threads, in batches (one
// wake-up destroys everything queued), on the thread "PluginGC" that every collector of the process
// shares; it sleeps until a processor is handed over.
class PluginGC {
public:
    PluginGC();
    // Waits for a batch in progress, then destroys whatever is left on the calling thread.
    virtual ~PluginGC();
    PluginGC(const PluginGC&) = delete;
    PluginGC& operator=(const PluginGC&) = delete;

    // Joins the collectors' shared thread under name (again after a Stop).
    void Start(const std::string& name);
    // Leaves the shared thread once a batch in progress is done; what is queued then stays queued.
    void Stop();
    bool IsRunning() const { return mWorker && mWorker->IsJoined(); }

    // Hands a processor over for destruction; from any thread but the collector's.
    void Push(PluginSlot&& record);
    // Destroys the queued processors, last first.
    void Execute();
    size_t QueuedCount();

private:
    std::mutex mQueueMutex;
    std::vector<PluginSlot> mQueue;
    std::unique_ptr<SharedWorkerThread::Member> mWorker;
};

} // namespace Ondrel::WrapperLib
