/*
 * Plays the automatic reset: Restart stores the start value, then each tick takes a fraction from
 * the schedule and hands it to the slider's ResetTick.
 */
#include "ISliderTimerReset.h"

#include "ISlider.h"

namespace Ondrel::JuceOndrelLib {

void ISliderTimerReset::Restart(float startValue)
{
    stopTimer();
    mStartValue = startValue;
    const int firstInterval = mSchedule.Start();
    if (firstInterval > 0)
        startTimer(firstInterval);
}

void ISliderTimerReset::timerCallback()
{
    // The interval can differ from tick to tick, so the timer is armed anew each time.
    stopTimer();
    const ResetTickSchedule::Tick tick = mSchedule.Advance();
    mSlider.Guarded("automatic reset", [&] { mSlider.ResetTick(tick.fraction); });
    if (tick.nextIntervalMs > 0)
        startTimer(tick.nextIntervalMs);
}

} // namespace Ondrel::JuceOndrelLib
