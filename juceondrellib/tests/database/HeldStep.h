#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Holds a worker at one of its steps (the first unless told otherwise) until the test opens it or the
// worker is told to stop. The stop flag the worker hands over is no condition variable of ours: it is
// looked at every millisecond.
class HeldStep {
public:
    explicit HeldStep(int heldAt = 1) : mHeldAt(heldAt) {}

    std::function<void(const std::atomic<bool>&)> Hook()
    {
        return [this](const std::atomic<bool>& stop) {
            std::unique_lock<std::mutex> lock(mMutex);
            if (++mSteps != mHeldAt)
                return;
            mHeld = true;
            mChanged.notify_all();
            while (!mOpen && !stop)
                mChanged.wait_for(lock, std::chrono::milliseconds(1));
        };
    }
    // Until the worker is held (60 s: a hang bound only).
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(60), [this] { return mHeld; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    // The steps the worker came to.
    int Steps()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mSteps;
    }

private:
    const int mHeldAt;
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mSteps = 0;
    bool mHeld = false;
    bool mOpen = false;
};
