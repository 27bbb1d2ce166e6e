/*
 * Parks the thread that calls restartComponent and lets other threads run work on it, with one
 * mutex guarding the shared state and one condition variable waking both sides. Arm comes first.
 * The next restart with kParamValuesChanged then waits, WaitUntilHeld sees it, RunWhileHeld hands
 * it work, and Release or the hold bound lets it return.
 */
#include "HoldingComponentHandler.h"

using namespace Steinberg;

void HoldingComponentHandler::Arm()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mArmed = true;
    mHeld = false;
    mReleased = false;
}

bool HoldingComponentHandler::WaitUntilHeld(std::chrono::seconds bound)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, bound, [this] { return mHeld; });
}

bool HoldingComponentHandler::RunWhileHeld(std::function<void()> work, std::chrono::seconds bound)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mHeld || mReleased)
        return false;
    mWork = std::move(work);
    mWorkDone = false;
    mChanged.notify_all();
    return mChanged.wait_for(lock, bound, [this] { return mWorkDone; });
}

void HoldingComponentHandler::Release()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mReleased = true;
    mChanged.notify_all();
}

int HoldingComponentHandler::LatencyRestarts() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mLatencyRestarts;
}

bool HoldingComponentHandler::WasHeld() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return !mArmed;
}

tresult PLUGIN_API HoldingComponentHandler::restartComponent(int32 flags)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if ((flags & Vst::kLatencyChanged) != 0) {
        ++mLatencyRestarts;
        mChanged.notify_all();
    }
    if ((flags & Vst::kParamValuesChanged) == 0 || !mArmed)
        return kResultOk;
    // Disarming before the wait holds one call per Arm: a further restart returns at once.
    mArmed = false;
    mHeld = true;
    mChanged.notify_all();
    const auto end = std::chrono::steady_clock::now() + kHoldBound;
    while (mChanged.wait_until(lock, end, [this] { return mReleased || mWork; })) {
        if (mReleased)
            break;
        std::function<void()> work = std::move(mWork);
        mWork = nullptr;
        // std::mutex isn't recursive, so it is unlocked here to let the work call this handler,
        // for example LatencyRestarts, without deadlock.
        lock.unlock();
        work();
        lock.lock();
        mWorkDone = true;
        mChanged.notify_all();
    }
    mHeld = false;
    return kResultOk;
}
