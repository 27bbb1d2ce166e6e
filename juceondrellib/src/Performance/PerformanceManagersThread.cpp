#include "Performance/PerformanceManagersThread.h"

#include "Performance/IPerformanceManager.h"

#include <algorithm>
#include <pthread.h>

namespace Ondrel::JuceOndrelLib::Performance {

PerformanceManagersThread& PerformanceManagersThread::Instance()
{
    static PerformanceManagersThread instance;
    return instance;
}

PerformanceManagersThread::~PerformanceManagersThread()
{
    Stop();
}

void PerformanceManagersThread::Register(IPerformanceManager* recorder)
{
    std::lock_guard<std::mutex> lifecycle(mLifecycleMutex);
    std::lock_guard<std::mutex> lock(mListMutex);
    mRecorders.push_back(recorder);
    if (!mThread.joinable()) {
        mExit.store(false);
        // Running from here on, so that a recorder created now already wants audio records.
        mRunning.store(true, std::memory_order_release);
        mThread = std::thread([this] { Run(); });
    }
}

void PerformanceManagersThread::Unregister(IPerformanceManager* recorder)
{
    std::lock_guard<std::mutex> lifecycle(mLifecycleMutex);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(mListMutex);
        mRecorders.erase(std::remove(mRecorders.begin(), mRecorders.end(), recorder), mRecorders.end());
        last = mRecorders.empty();
    }
    if (last)
        Stop();
}

void PerformanceManagersThread::Shutdown()
{
    std::lock_guard<std::mutex> lifecycle(mLifecycleMutex);
    Stop();
}

void PerformanceManagersThread::Stop()
{
    mExit.store(true);
    mWake.Post();
    if (mThread.joinable())
        mThread.join();
    mRunning.store(false, std::memory_order_release);
}

void PerformanceManagersThread::RecordQueued()
{
    // Pairs with the fence in SleepUntilARecord: either the thread sees the record in its last pass, or
    // this sees it sleeping and wakes it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (mSleeping.load(std::memory_order_relaxed) && mSleeping.exchange(false))
        mWake.Post();
}

bool PerformanceManagersThread::ProcessRecorders()
{
    bool taken = false;
    // A registration holding the list skips this pass rather than delaying it.
    std::unique_lock<std::mutex> lock(mListMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return true;
    bool recording = false;
    for (IPerformanceManager* recorder : mRecorders) {
        taken = recorder->ProcessPendingRecords() || taken;
        recording = recording || recorder->IsRecording();
        const auto now = std::chrono::steady_clock::now();
        if (now >= mNextStatistics) {
            mNextStatistics = now + mStatisticsInterval;
            recorder->UpdateStatistics();
        }
    }
    mRecordingSeen = recording;
    return taken;
}

bool PerformanceManagersThread::SleepUntilARecord()
{
    mSleeping.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A record queued before the flag was seen would not wake the sleep: one more look first.
    if (ProcessRecorders() || mExit.load()) {
        mSleeping.store(false);
        return false;
    }
    mWake.Wait();
    mSleeping.store(false);
    return true;
}

void PerformanceManagersThread::Run()
{
    pthread_setname_np(pthread_self(), kThreadName);
    mRunning.store(true, std::memory_order_release);
    // Waking every millisecond costs a few percent of a core with nothing to do. While no recording
    // is active the thread sleeps after each pass: a half-full queue, or the start of a recording,
    // wakes it (the readers take what waits meanwhile). While one is active, passes that find no
    // record space out, up to a pause the queues hold many times over, then the thread sleeps until
    // a record comes; the first record brings the millisecond back.
    std::chrono::milliseconds pause{1};
    int idleAtLongestPause = 0;
    while (!mExit.load()) {
        const bool taken = ProcessRecorders();
        if (!mRecordingSeen) {
            SleepUntilARecord();
            pause = std::chrono::milliseconds(1);
            idleAtLongestPause = 0;
            continue;
        }
        if (taken) {
            pause = std::chrono::milliseconds(1);
            idleAtLongestPause = 0;
        } else if (pause < kLongestIdlePause) {
            pause = std::min(pause * 2, kLongestIdlePause);
        } else if (++idleAtLongestPause >= kIdlePassesBeforeSleep) {
            idleAtLongestPause = 0;
            if (SleepUntilARecord()) {
                pause = std::chrono::milliseconds(1);
                continue;
            }
        }
        std::this_thread::sleep_for(pause);
    }
    mRunning.store(false, std::memory_order_release);
}

} // namespace Ondrel::JuceOndrelLib::Performance
