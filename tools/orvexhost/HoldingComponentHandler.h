#pragma once

#include "EditIgnoringHandler.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// A component handler that holds the plug-in's call: armed, the next values-changed restart (made
// on the host's thread, the one that set the handler) waits there until released, and meanwhile
// runs on that thread what other threads hand it. A plug-in that restarts from inside setState under its message thread's lock
// keeps its own thread waiting all that time. Also counts latency restarts, the sign that the
// plug-in's thread has reached a job posted after everything before it.
class HoldingComponentHandler : public EditIgnoringHandler {
public:
    // The next values-changed restart waits for Release.
    void Arm();
    // Whether the held call came within the bound.
    bool WaitUntilHeld(std::chrono::seconds bound);
    // From another thread: work runs on the held call's thread; whether it ran within the bound.
    bool RunWhileHeld(std::function<void()> work, std::chrono::seconds bound);
    void Release();
    int LatencyRestarts() const;
    // Whether the armed restart has come (held, or released since).
    bool WasHeld() const;

    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // However loaded the machine, a held call is released well within this.
    static constexpr std::chrono::seconds kHoldBound{120};

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<void()> mWork;
    bool mWorkDone = false;
    bool mArmed = false;
    bool mHeld = false;
    bool mReleased = false;
    int mLatencyRestarts = 0;
};
