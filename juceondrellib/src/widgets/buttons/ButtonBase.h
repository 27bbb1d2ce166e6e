#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The base of every button with an on/off state. Tab groups and other actions
// switch buttons through it without knowing their kind.
class ButtonBase : public DeclarativeUI::SmartComponent {
public:
    explicit ButtonBase(const std::string& name) : SmartComponent(name) {}

    virtual bool GetToggleState() const = 0;
    virtual void SetToggleState(bool on) = 0;
};

} // namespace Ondrel::JuceOndrelLib
