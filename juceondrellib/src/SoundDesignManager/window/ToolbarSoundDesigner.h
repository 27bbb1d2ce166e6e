#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ComboBoxSoundDesigner.h"
#include "SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The window's top row: the pack chooser (left half) and the validate
// button (right half, shown on the "Validation" tab only).
class ToolbarSoundDesigner : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener {
public:
    explicit ToolbarSoundDesigner(SoundDesignerModeController& controller);
    ~ToolbarSoundDesigner() override;

    // Applies a source by the chosen item's text, as the chooser's change
    // does; refused (said in the status line) while a task runs.
    void ApplySource(const juce::String& text);
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void resized() override;

    juce::TextButton& GetValidateButton() { return mValidateButton; }
    ComboBoxSoundDesigner& GetPackChooser() { return mPackChooser; }

private:
    void StartValidation();

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController& mController;
    ComboBoxSoundDesigner mPackChooser;
    juce::TextButton mValidateButton;
    // The source last applied, shown again when a choice is refused.
    juce::String mAppliedText;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
