#pragma once

#include "VST3/controller/BaseController.h"

#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {

// Fires once, 500 ms after it starts: NKS hosts get every key's colour again
// once a new editor has settled.
class BaseController::NKSColorUpdaterTimer : public juce::Timer {
public:
    static constexpr int kDelayMs = 500;

    explicit NKSColorUpdaterTimer(BaseController& controller) : mController(controller) {}
    ~NKSColorUpdaterTimer() override { stopTimer(); }

    void timerCallback() override
    {
        stopTimer();
        mController.UpdateKeyColours(-1);
    }

private:
    BaseController& mController;
};

} // namespace Ondrel::WrapperLib
