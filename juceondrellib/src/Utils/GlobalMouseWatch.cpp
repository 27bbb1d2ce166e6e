/*
 * Adds or removes the listener at the desktop only when the state changes, so repeated calls
 * register it once.
 */
#include "Utils/GlobalMouseWatch.h"

namespace Ondrel::JuceOndrelLib {

void GlobalMouseWatch::Set(bool on)
{
    if (on == mOn)
        return;
    mOn = on;
    if (on)
        juce::Desktop::getInstance().addGlobalMouseListener(&mListener);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(&mListener);
}

} // namespace Ondrel::JuceOndrelLib
