#pragma once

#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// A filter button of the browser page as a node of the hardware browse tree
// sees it. The page owns it; the button belongs to the component tree, so a
// button that is gone makes every call do nothing.
class PageBrowseButton : public IBrowseButton {
public:
    explicit PageBrowseButton(Button& button) : mButton(&button) {}

    bool IsToggledOn() const override;
    // A press and release as the user's: the button's signals run the page's slots.
    void ClickFromCode() override;
    // The hardware's choice shows as the button's hovered look.
    void SetHardwarePressed(bool pressed) override;
    bool IsHardwarePressed() const { return mPressed; }

private:
    juce::Component::SafePointer<Button> mButton;
    bool mPressed = false;
};

} // namespace Ondrel::JuceOndrelLib
