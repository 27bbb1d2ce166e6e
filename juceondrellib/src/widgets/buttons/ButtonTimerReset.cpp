/*
 * Fades a button out on a timer and then switches it off. StartFade restarts the schedule, and
 * timerCallback stops the timer and re-arms it with the interval that mSchedule.Advance returns.
 */
#include "widgets/buttons/ButtonTimerReset.h"

#include "widgets/buttons/Button.h"

namespace Ondrel::JuceOndrelLib {

void ButtonTimerReset::StartFade()
{
    if (isTimerRunning())
        stopTimer();
    const int firstInterval = mSchedule.Start();
    // A button that is already off starts from 0, so its first tick computes alpha 0 and takes the
    // switch-off branch.
    mStartAlpha = mButton != nullptr && mButton->GetToggleState() ? 1.0f : 0.0f;
    if (mButton == nullptr)
        return;
    if (firstInterval <= 0) {
        mButton->Button::SetToggleState(false);
        return;
    }
    mButton->setAlpha(1.0f);
    startTimer(firstInterval);
}

void ButtonTimerReset::timerCallback()
{
    if (mButton == nullptr)
        return;
    stopTimer();
    const ResetTickSchedule::Tick tick = mSchedule.Advance();
    const float alpha = tick.fraction * mStartAlpha;
    mButton->setAlpha(alpha);
    if (tick.nextIntervalMs > 0)
        startTimer(tick.nextIntervalMs);
    if (alpha < 0.5f) {
        // Button's own operation: the parameter is already off, nothing is written back.
        mButton->Button::SetToggleState(false);
        mButton->setAlpha(1.0f);
    }
}

} // namespace Ondrel::JuceOndrelLib
