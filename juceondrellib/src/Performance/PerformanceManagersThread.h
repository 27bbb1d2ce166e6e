#pragma once

#include "threads/WakeSignal.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Ondrel::JuceOndrelLib::Performance {

class IPerformanceManager;

// The one thread "PerformanceManagers" of the process: while a recording is
// active, every millisecond it moves the queued records of each live recorder
// into its histories and recordings. It runs while at least one recorder is
// registered; with no recording active it sleeps until a queue is half full
// or a recording starts (the recorders' readers take what waits meanwhile).
class PerformanceManagersThread {
public:
    // The kernel keeps 15 characters of a thread's name and refuses a longer one.
    static constexpr const char* kThreadName = "PerformanceMana";
    // Even one-sample blocks at 192 kHz queue fewer audio records (3072) than a queue holds in this time.
    static constexpr std::chrono::milliseconds kLongestIdlePause{16};

    static PerformanceManagersThread& Instance();

    ~PerformanceManagersThread();
    PerformanceManagersThread(const PerformanceManagersThread&) = delete;
    PerformanceManagersThread& operator=(const PerformanceManagersThread&) = delete;

    // Waits for a pass in progress; the first recorder starts the thread.
    void Register(IPerformanceManager* recorder);
    // The last recorder stops the thread and waits for it.
    void Unregister(IPerformanceManager* recorder);
    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }
    // After a record was queued, from any thread (the audio and render threads included): wakes the
    // thread when it sleeps. Lock-free; enters the kernel only to end a sleep.
    void RecordQueued();
    // Passes that found nothing, at the longest pause, before the thread sleeps until a record.
    static constexpr int kIdlePassesBeforeSleep = 4;
    // Stops and joins the thread while recorders may still be registered: no thread of a
    // plug-in may outlive its module. A later registration starts it again.
    void Shutdown();

private:
    PerformanceManagersThread() = default;
    void Run();
    void Stop();
    // One pass over the recorders; true when one of them had records.
    bool ProcessRecorders();
    // Sleeps until a record is queued (or the thread is stopped); false when one came meanwhile.
    bool SleepUntilARecord();

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mExit{false};
    // True while the thread is about to sleep or sleeps: the next record posts the wake-up.
    std::atomic<bool> mSleeping{false};
    WakeSignal mWake;
    // Serialises starting and stopping; the thread never takes it.
    std::mutex mLifecycleMutex;
    std::mutex mListMutex;
    std::vector<IPerformanceManager*> mRecorders;
    std::thread mThread;
    // Whether the last pass found a recording active (the thread's own).
    bool mRecordingSeen = false;
    std::chrono::milliseconds mStatisticsInterval{0};
    std::chrono::steady_clock::time_point mNextStatistics{};
};

} // namespace Ondrel::JuceOndrelLib::Performance
