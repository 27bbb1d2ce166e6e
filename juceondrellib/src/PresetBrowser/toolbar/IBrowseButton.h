#pragma once

namespace Ondrel::JuceOndrelLib {

// A filter button of the browser page that a node of the hardware browse
// tree clicks to open its category's view; the page owns it.
class IBrowseButton {
public:
    virtual ~IBrowseButton() = default;
    virtual bool IsToggledOn() const = 0;
    // A click from code: the page reacts as to the user's click.
    virtual void ClickFromCode() = 0;
    // Shown pressed or released while the hardware browses.
    virtual void SetHardwarePressed(bool pressed) = 0;
};

} // namespace Ondrel::JuceOndrelLib
