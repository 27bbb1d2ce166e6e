/*
 * Runs the hover fade: Restart sets the direction and the interval, and each tick calls the
 * slider's HoverTick until that returns false.
 */
#include "ISliderTimerHover.h"

#include "ISlider.h"

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr int kHoverTickMs = 20;
}

void ISliderTimerHover::Restart(bool fadeIn)
{
    stopTimer();
    mFadeIn = fadeIn;
    startTimer(kHoverTickMs);
}

void ISliderTimerHover::timerCallback()
{
    // Stays false if the guarded call fails, which ends the fade.
    bool keepGoing = false;
    mSlider.Guarded("hover animation", [&] { keepGoing = mSlider.HoverTick(mFadeIn); });
    if (!keepGoing)
        stopTimer();
}

} // namespace Ondrel::JuceOndrelLib
