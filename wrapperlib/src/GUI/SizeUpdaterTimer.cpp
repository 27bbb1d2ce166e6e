/*
 * Turns the one-shot delay into the periodic timer, whose every tick then calls the owner's
 * UpdateSize.
 */
#include "GUI/SizeUpdaterTimer.h"

#include "GUI/JucedViewComp.h"

namespace Ondrel::WrapperLib {

void SizeUpdaterTimer::timerCallback(int timerId)
{
    if (timerId == kDelayTimer) {
        stopTimer(kDelayTimer);
        startTimer(kUpdateTimer, kUpdatePeriodMs);
    } else if (timerId == kUpdateTimer) {
        mOwner.UpdateSize();
    }
}

} // namespace Ondrel::WrapperLib
