/*
 * Follows a double through a pointer and repaints when it changes. Show stores the pointer and a
 * first reading, timerCallback compares later readings with the last one, and Hide stops both
 * timers. Polling is tied to visibility: a Show on an invisible bar leaves the start to
 * visibilityChanged.
 */
#include "widgets/status/IPollingStatusBar.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

void IPollingStatusBar::UpdateText(double value)
{
    if (!mShowPercentage) {
        SetText(mStatus);
        return;
    }
    // With concatenation on, status "Load" and 0.426 give "Load: 43%".
    std::string text = mConcatenatePercentAndStatus && !mStatus.empty() ? mStatus + ": " : std::string();
    if (InRange(value))
        text += std::to_string(static_cast<int>(std::round(value * 100.0))) + "%";
    SetText(text);
}

void IPollingStatusBar::Show(const double* value, bool showPercentage, const std::string& status)
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
    mValueSource = value;
    mActive = true;
    mLastValue = value != nullptr ? *value : 0.0;
    mShowPercentage = showPercentage;
    mStatus = status;
    UpdateText(mLastValue);
    if (!isVisible())
        return;
    // SetProgress calls Show after each write to mProgress, so an in-range value there needs no
    // polling; an out-of-range one needs the ticks for its animation.
    if (value != &mProgress || !InRange(mLastValue))
        startTimer(kPollTimer, mPollPeriodMs);
    repaint();
}

void IPollingStatusBar::Hide()
{
    stopTimer(kHideTimer);
    mActive = false;
    mProgress = 0.0;
    stopTimer(kPollTimer);
    if (mCloseOnHide)
        Close();
}

void IPollingStatusBar::timerCallback(int timerId)
{
    if (timerId == kHideTimer) {
        Hide();
        return;
    }
    // NaN differs even from itself and would count as a change on each tick.
    if (mValueSource != nullptr && *mValueSource != mLastValue && !std::isnan(*mValueSource)) {
        mLastValue = *mValueSource;
        if (mShowPercentage && InRange(mLastValue))
            UpdateText(mLastValue);
        repaint();
        return;
    }
    if (!InRange(mLastValue))
        repaint(); // the sweeping band moves
}

void IPollingStatusBar::visibilityChanged()
{
    IStatusBar::visibilityChanged();
    if (isVisible() && mActive)
        startTimer(kPollTimer, mPollPeriodMs);
    else
        stopTimer(kPollTimer);
}

} // namespace Ondrel::JuceOndrelLib
