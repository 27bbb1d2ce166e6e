/*
 * Destroys plugin slots away from the threads that give them up: Push moves a slot into a
 * mutex-guarded queue and wakes the worker, whose loop runs Execute to empty it.
 */
#include "OndrelProcessor/PluginGC.h"

#include "CTiming.h"
#include "CLog.h"
#include "ThreadName.h"

#include <cstring>

namespace Ondrel::WrapperLib {

PluginGC::PluginGC()
{
    mQueue.reserve(10);
}

PluginGC::~PluginGC()
{
    // Join before any member goes: the worker's Execute still uses mQueue and its mutex.
    Stop();
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.clear();
}

void PluginGC::Push(PluginSlot&& record)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(std::move(record));
    }
    Wake();
}

void PluginGC::Execute()
{
    CTiming timing("PluginGC::Execute ", CLog::kNotice, true, "timing");
    std::lock_guard<std::mutex> lock(mQueueMutex);
    while (!mQueue.empty())
        mQueue.pop_back();
}

size_t PluginGC::QueuedCount()
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

void PluginGC::RunWorker(const std::string& name)
{
    SetCurrentThreadName(name.c_str(), name.size());
    RunLoop([this] { Execute(); });
}

} // namespace Ondrel::WrapperLib
