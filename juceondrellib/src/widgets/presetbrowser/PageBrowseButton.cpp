#include "widgets/presetbrowser/PageBrowseButton.h"

namespace Ondrel::JuceOndrelLib {

bool PageBrowseButton::IsToggledOn() const
{
    return mButton != nullptr && mButton->GetToggleState();
}

void PageBrowseButton::ClickFromCode()
{
    if (mButton == nullptr)
        return;
    mButton->SimulateMouseClick();
    // The click ends the button's hover; the hardware's choice stays shown.
    if (mPressed && mButton != nullptr)
        SetHardwarePressed(true);
}

void PageBrowseButton::SetHardwarePressed(bool pressed)
{
    mPressed = pressed;
    if (mButton == nullptr)
        return;
    mButton->SetForcedHover(pressed);
    mButton->repaint();
}

} // namespace Ondrel::JuceOndrelLib
