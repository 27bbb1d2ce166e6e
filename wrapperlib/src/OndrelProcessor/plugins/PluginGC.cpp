/*
 * Queues processors under a mutex and destroys them when the shared worker calls Execute. With no
 * worker member, pushed records wait in the queue for a later Execute or the destructor.
 */
#include "PluginGC.h"

#include "log/CTiming.h"
#include "log/CLog.h"

namespace Ondrel::WrapperLib {

PluginGC::PluginGC()
{
    mQueue.reserve(10);
}

PluginGC::~PluginGC()
{
    Stop();
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.clear();
}

void PluginGC::Start(const std::string& name)
{
    Stop();
    mWorker = std::make_unique<SharedWorkerThread::Member>(name, [this] { Execute(); });
}

void PluginGC::Stop()
{
    mWorker.reset();
}

void PluginGC::Push(PluginSlot&& record)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(std::move(record));
    }
    if (mWorker)
        mWorker->Post();
}

void PluginGC::Execute()
{
    CTiming timing("PluginGC::Execute ", CLog::kNotice, true, "timing");
    // Held through every destruction, so a concurrent Push or QueuedCount waits for the whole
    // batch.
    std::lock_guard<std::mutex> lock(mQueueMutex);
    while (!mQueue.empty())
        mQueue.pop_back();
}

size_t PluginGC::QueuedCount()
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

} // namespace Ondrel::WrapperLib
