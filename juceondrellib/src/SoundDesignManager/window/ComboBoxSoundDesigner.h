#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The toolbar's pack chooser: the packs of the plug-in's instrument, read
// again from the preset database at every click, then the two result-list
// sources.
class ComboBoxSoundDesigner : public juce::ComboBox {
public:
    static constexpr const char* kFromSelection = "From Selection";

    explicit ComboBoxSoundDesigner(SoundDesignerModeController& controller);

    // Throws std::runtime_error when there is no browser controller (the list stays cleared).
    void RebuildList();
    // Rebuilds and opens the list; a failure is shown in the status line and opens nothing.
    void mouseDown(const juce::MouseEvent& event) override;

private:
    SoundDesignerModeController& mController;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
