/*
 * Runs one lane's engine call on a second thread, with the lane's done flag as the baton: 0 means
 * work is pending, 1 means the worker is idle. HandOver clears the flag and wakes the worker,
 * which runs the lane and sets the flag again while the audio thread spins in WaitUntilDone. Start
 * has to come before HandOver, since without the thread nothing would set the flag. Stop uses the
 * same wake-up, with the stop flag raised first.
 */
#include "SlotWorker.h"

#include "log/CLog.h"
#include "MixerLane.h"
#include "threads/ThreadName.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <exception>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Ondrel::WrapperLib {

namespace {

void PauseHint()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Round-robin real-time scheduling at 90 % of the priority range. Refused
// without privileges on Linux: the thread then keeps its scheduling.
void RaiseToRealTime()
{
    sched_param current{};
    int policy = 0;
    if (pthread_getschedparam(pthread_self(), &policy, &current) != 0)
        return;
    const int low = sched_get_priority_min(SCHED_RR);
    const int high = sched_get_priority_max(SCHED_RR);
    sched_param wanted{};
    // On Linux, where the range is 1 to 99, this gives 1 + 98 * 9 / 10 = 89; the division
    // truncates.
    wanted.sched_priority = low + (high - low) * 9 / 10;
    const int result = pthread_setschedparam(pthread_self(), SCHED_RR, &wanted);
    if (result != 0)
        OLOG("process", CLog::kNotice, "Slot B : real-time scheduling refused, keeping the default : ",
             std::strerror(result));
}

} // namespace

SlotWorker::SlotWorker(MixerLane& lane, LaneRunner runner, void* context)
    : mLane(lane), mRunner(runner), mContext(context)
{
}

SlotWorker::~SlotWorker()
{
    Stop();
}

void SlotWorker::Wake()
{
    mLane.TakeSpin();
    {
        // The lock guards no data: it is granted only once a worker that gave up the spin flag is
        // inside wait, so the notify reaches it.
        std::lock_guard<std::mutex> lock(*mLane.mWakeMutex);
    }
    mLane.mWake.notify_one();
    mLane.ReleaseSpin();
}

void SlotWorker::Start()
{
    if (IsRunning())
        return;
    mStop.store(0);
    // Cleared before the thread exists, so WaitUntilDone cannot return on a 1 left from an earlier
    // run.
    mLane.mDone.store(0);
    Wake();
    mThread = std::thread([this] { Run(); });
    WaitUntilDone();
}

void SlotWorker::Stop()
{
    if (!IsRunning())
        return;
    // Raised before the done flag drops; in the other order a woken worker could run the lane once
    // more.
    mStop.store(1);
    mLane.mDone.store(0);
    Wake();
    mThread.join();
}

void SlotWorker::HandOver()
{
    mLane.mDone.store(0, std::memory_order_release);
    Wake();
}

void SlotWorker::WaitUntilDone() const
{
    while (mLane.mDone.load(std::memory_order_acquire) != 1)
        PauseHint();
}

float SlotWorker::WorkerLoad(int64_t elapsedNs, float sampleRate, uint32_t frames)
{
    if (frames == 0)
        return 0.0f;
    // For example 1,500,000 ns at 48 kHz and 480 frames: 1500 * 48000 / 480,000,000 = 0.15.
    const double microseconds = static_cast<double>(elapsedNs / 1000);
    return static_cast<float>(microseconds * sampleRate / (static_cast<double>(frames) * 1000000.0));
}

void SlotWorker::WaitForWork()
{
    // The spin flag is given up only while the mutex is held, so a hand-over
    // cannot notify between the test of the done flag and the wait.
    mLane.TakeSpin();
    while (mLane.mDone.load(std::memory_order_acquire) != 0) {
        const std::shared_ptr<std::mutex> mutex = mLane.mWakeMutex;
        std::unique_lock<std::mutex> lock(*mutex);
        mLane.ReleaseSpin();
        mLane.mWake.wait(lock);
        // Wake takes the spin flag first and the mutex second; holding the mutex while asking for
        // the spin flag here could deadlock.
        lock.unlock();
        mLane.TakeSpin();
    }
    mLane.ReleaseSpin();
}

void SlotWorker::RunLane()
{
    if (mLane.mActive == 0)
        return;
    try {
        const int64_t elapsed = mRunner(mContext, mLane);
        mLane.mWorkerLoad =
            WorkerLoad(elapsed, mLane.mProcessData->mSampleRate, mLane.mProcessData->mFrameCount);
        mLane.mWorkerFailed.store(0);
    } catch (const std::exception& error) {
        // The audio thread waits for the done flag: the failure is reported
        // through the lane and the work still counts as done.
        mLane.mWorkerFailed.store(1);
        OLOG("process", CLog::kError, "Slot B : the engine call failed : ", error.what());
    } catch (...) {
        mLane.mWorkerFailed.store(1);
        OLOG("process", CLog::kError, "Slot B : the engine call failed");
    }
}

void SlotWorker::Run()
{
    RaiseToRealTime();
    SetCurrentThreadName(kThreadName, std::strlen(kThreadName));
    mLane.mDone.store(1, std::memory_order_release);
    while (mStop.load() == 0) {
        WaitForWork();
        if (mStop.load() != 0)
            break;
        RunLane();
        // Also reached when the lane was inactive or the call failed. The release pairs with the
        // acquire in WaitUntilDone, so the audio thread sees the lane's results.
        mLane.mDone.store(1, std::memory_order_release);
    }
    mLane.mDone.store(1, std::memory_order_release);
}

} // namespace Ondrel::WrapperLib
