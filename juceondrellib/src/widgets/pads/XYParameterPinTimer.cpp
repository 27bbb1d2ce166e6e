/*
 * Each tick advances the pin's glide and stops the timer once StepGlide reports arrival.
 */
#include "widgets/pads/XYParameterPinTimer.h"

#include "widgets/pads/XYParameterPin.h"

namespace Ondrel::JuceOndrelLib {

void XYParameterPinTimer::timerCallback()
{
    if (mPin != nullptr && mPin->StepGlide())
        stopTimer();
}

} // namespace Ondrel::JuceOndrelLib
