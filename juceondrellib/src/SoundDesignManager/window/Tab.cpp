/*
 * Turns the name of the selected tab into the controller's current-tab number, 0 to 2, and shows
 * or hides the toolbar's validate button. The names must match those given to addTab; an unknown
 * or empty name changes nothing.
 */
#include "Tab.h"

#include "SoundDesignerModeController.h"
#include "ToolbarSoundDesigner.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

Tab::Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtLeft), mController(controller), mToolbar(toolbar)
{
}

void Tab::currentTabChanged(int, const juce::String& name)
{
    juce::TextButton& validate = mToolbar.GetValidateButton();
    if (name == "Validation") {
        mController.mCurrentTab = 0;
        validate.setVisible(true);
        validate.setButtonText("Validate/Refresh");
    } else if (name == "Utilities") {
        mController.mCurrentTab = 1;
        validate.setVisible(false);
    } else if (name == "Export") {
        mController.mCurrentTab = 2;
        validate.setVisible(false);
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
