/*
 * Forwards each timer tick to the assigned function, if any, and stops ticking before that
 * function is destroyed.
 */
#include "Utils/Timer.h"

namespace Ondrel::JuceOndrelLib {

Timer::~Timer()
{
    stopTimer();
}

void Timer::timerCallback()
{
    if (mCallback)
        mCallback();
}

} // namespace Ondrel::JuceOndrelLib
