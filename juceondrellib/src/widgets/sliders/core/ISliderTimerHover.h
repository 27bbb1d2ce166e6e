#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

class ISlider;

// A slider's hover fade ("hover-animation"): the hover amount moves by 0.16
// every 20 ms towards 1 (fading in) or 0 (fading out) and the slider repaints.
class ISliderTimerHover : public juce::Timer {
public:
    explicit ISliderTimerHover(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerHover() override { stopTimer(); }

    void Restart(bool fadeIn);
    bool IsFadingIn() const { return mFadeIn; }
    void timerCallback() override;

private:
    ISlider& mSlider;
    bool mFadeIn = true;
};

} // namespace Ondrel::JuceOndrelLib
