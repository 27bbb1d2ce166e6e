#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

// How JUCE's VST 3 hosting hands a value to the controller: a value given on the host's message thread
// goes at once; one given on any other thread waits, the newest per parameter, for the message thread's
// timer, which hands every waiting value over in parameter order (every intervalMs; JUCE: 60 Hz). The
// message thread here is the hand-over's own thread. Interval 0: every value goes at once.
class PendingHandOver {
public:
    PendingHandOver(Steinberg::Vst::IEditController& controller, int intervalMs);
    ~PendingHandOver();
    PendingHandOver(const PendingHandOver&) = delete;
    PendingHandOver& operator=(const PendingHandOver&) = delete;

    void Give(Steinberg::Vst::ParamID id, double value);
    // Stops the timer once what waits is handed over.
    void Stop();

private:
    void HandWaiting();

    Steinberg::Vst::IEditController& mController;
    const int mIntervalMs;
    std::mutex mMutex;
    std::map<Steinberg::Vst::ParamID, double> mWaiting;
    std::atomic<bool> mRunning{false};
    std::thread mTimer;
};
