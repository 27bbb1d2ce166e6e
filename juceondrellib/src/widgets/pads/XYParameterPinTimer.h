#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

class XYParameterPin;

// Steps a pin's glide every 20 ms while it runs.
class XYParameterPinTimer : public juce::Timer {
public:
    static constexpr int kPeriodMs = 20;

    explicit XYParameterPinTimer(XYParameterPin* pin) : mPin(pin) {}
    void timerCallback() override;

private:
    XYParameterPin* mPin;
};

} // namespace Ondrel::JuceOndrelLib
