#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <map>
#include <mutex>
#include <thread>

// How JUCE's VST 3 hosting hands a value to the controller: a value given on the host's message thread
// goes at once; one given on any other thread waits, the newest per parameter, for the message thread's
// timer, which hands every waiting value over in parameter order (JUCE: 60 Hz). The message thread is
// the thread that made this (the one that set the component handler); its loop calls Serve every
// intervalMs. Interval 0: every value goes at once, from whichever thread gives it.
class PendingHandOver {
public:
    PendingHandOver(Steinberg::Vst::IEditController& controller, int intervalMs);
    PendingHandOver(const PendingHandOver&) = delete;
    PendingHandOver& operator=(const PendingHandOver&) = delete;

    void Give(Steinberg::Vst::ParamID id, double value);
    // The message thread's timer: hands every waiting value over (only on that thread).
    void Serve();
    int IntervalMs() const { return mIntervalMs; }

private:
    Steinberg::Vst::IEditController& mController;
    const int mIntervalMs;
    const std::thread::id mHostThread;
    std::mutex mMutex;
    std::map<Steinberg::Vst::ParamID, double> mWaiting;
};
