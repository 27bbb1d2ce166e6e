#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;
class ToolbarSoundDesigner;

// The window's tabs, on its left edge; the current one is the controller's
// current tab, and only "Validation" shows the toolbar's validate button.
class Tab : public juce::TabbedComponent {
public:
    static constexpr int kDepth = 40;
    static constexpr juce::uint32 kTabColour = 0xff27272d;

    Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar);

    void currentTabChanged(int index, const juce::String& name) override;

private:
    SoundDesignerModeController& mController;
    ToolbarSoundDesigner& mToolbar;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
