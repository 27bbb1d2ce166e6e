#pragma once

#include "ResetTickSchedule.h"

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

class ISlider;

// A slider's automatic return to its main parameter's default value after a
// release ("automatic-reset-ms"): about every 10 ms the value moves a step
// from the release value towards the default, the last step setting it.
class ISliderTimerReset : public juce::Timer {
public:
    explicit ISliderTimerReset(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerReset() override { stopTimer(); }

    void SetDuration(int durationMs) { mSchedule.SetDuration(durationMs); }
    int GetDuration() const { return mSchedule.GetDuration(); }
    // Stops a running animation and starts one from startValue (none for a duration of 0 or less).
    void Restart(float startValue);
    float GetStartValue() const { return mStartValue; }
    int GetTicksLeft() const { return mSchedule.GetStepsLeft(); }
    void timerCallback() override;

private:
    ISlider& mSlider;
    ResetTickSchedule mSchedule;
    float mStartValue = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
