/*
 * Stores a changed toggle state before repainting and notifying; repeats do nothing.
 */
#include "widgets/Button.h"

namespace Ondrel::JuceOndrelLib {

void Button::SetToggleState(bool on)
{
    if (on == mToggleState)
        return;
    mToggleState = on;
    repaint();
    NotifyToggled();
}

} // namespace Ondrel::JuceOndrelLib
