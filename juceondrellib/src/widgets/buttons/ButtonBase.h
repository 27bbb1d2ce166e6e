#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The base of the buttons that can be toggled on and off (tab buttons are).
// TEMPORARY: only the toggle state, told to the listeners when it changes;
// drawing, clicks and the button attributes come with the buttons.
class ButtonBase : public DeclarativeUI::SmartComponent {
public:
    explicit ButtonBase(const std::string& name) : SmartComponent(name) {}

    bool GetToggleState() const { return mToggleState; }
    // A changed state is stored, repainted and told to the listeners.
    virtual void SetToggleState(bool on);

private:
    bool mToggleState = false;
};

} // namespace Ondrel::JuceOndrelLib
