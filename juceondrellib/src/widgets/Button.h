#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The library's button widget.
//
// TEMPORARY: only a toggle state that tells the listeners when it changes
// (what the shadow wrapper watches); the button itself (clicks, images,
// state colours, parameter binding) comes with the buttons and basic controls.
class Button : public DeclarativeUI::SmartComponent {
public:
    explicit Button(const std::string& name) : SmartComponent(name) {}

    bool GetToggleState() const { return mToggleState; }
    // A changed state is stored, repainted and told to the listeners.
    void SetToggleState(bool on);

private:
    bool mToggleState = false;
};

} // namespace Ondrel::JuceOndrelLib
