#pragma once

#include "widgets/sliders/core/ResetTickSchedule.h"

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

class Button;

// The automatic reset of a parameter-bound button: when its parameter goes
// back to off, the button fades out in about 10 ms ticks and switches off
// once its alpha is below one half (fully opaque again at that moment).
// Message-thread timer.
class ButtonTimerReset : public juce::Timer {
public:
    explicit ButtonTimerReset(Button* button) : mButton(button) {}
    ~ButtonTimerReset() override { stopTimer(); }
    ButtonTimerReset(const ButtonTimerReset&) = delete;
    ButtonTimerReset& operator=(const ButtonTimerReset&) = delete;

    // "automatic-reset-ms": 0 or less switches off at once.
    void SetDurationMs(int durationMs) { mSchedule.SetDuration(durationMs); }
    int GetDurationMs() const { return mSchedule.GetDuration(); }
    int GetStepsLeft() const { return mSchedule.GetStepsLeft(); }
    // Starts the fade from the button's state now (off at once without a duration).
    void StartFade();
    void timerCallback() override;

private:
    Button* mButton;
    ResetTickSchedule mSchedule;
    float mStartAlpha = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
