#pragma once

#include "OndrelProcessor/PluginSlot.h"
#include "WorkerThread.h"

#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The processor collector: destroys processors on a thread of its own, in
// batches (one wake-up destroys everything queued), so that neither the audio
// thread nor the message thread pays for it.
class PluginGC : public WorkerThread<PluginGC> {
public:
    PluginGC();
    // Stops the thread (which destroys what is queued once more), then
    // destroys whatever is left.
    virtual ~PluginGC();

    // Hands a processor over for destruction; from any thread but the collector's.
    void Push(PluginSlot&& record);
    // Destroys the queued processors, last first.
    void Execute();
    size_t QueuedCount();

    // Thread body.
    void RunWorker(const std::string& name);

private:
    std::mutex mQueueMutex;
    std::vector<PluginSlot> mQueue;
};

} // namespace Ondrel::WrapperLib
