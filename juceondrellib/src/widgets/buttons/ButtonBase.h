#pragma once

#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The base of the buttons that can be toggled on and off (tab buttons are).
// TEMPORARY: only the toggle state; drawing, clicks and the button attributes
// come with the buttons.
class ButtonBase : public SmartComponent {
public:
    using SmartComponent::SmartComponent;

    virtual void SetToggleState(bool on) { mToggled = on; }
    bool GetToggleState() const { return mToggled; }

private:
    bool mToggled = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
