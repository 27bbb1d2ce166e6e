#include "widgets/buttons/ButtonBase.h"

namespace Ondrel::JuceOndrelLib {

void ButtonBase::SetToggleState(bool on)
{
    if (on == mToggleState)
        return;
    mToggleState = on;
    repaint();
    NotifyToggled();
}

} // namespace Ondrel::JuceOndrelLib
