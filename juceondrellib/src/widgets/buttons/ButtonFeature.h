#pragma once

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}
class IButton;

// The base of a button feature (a mix-in of ButtonComposer): it reaches the
// button it is part of only through these two accessors.
class ButtonFeature {
public:
    virtual ~ButtonFeature() = default;
    virtual DeclarativeUI::SmartComponent& GetComponent() = 0;
    virtual IButton& GetButton() = 0;
};

} // namespace Ondrel::JuceOndrelLib
