#pragma once

#include <array>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ObserverSoundDesigner.h"
#include "SDLookAndFeel.h"
#include "TypeaheadEditor.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The "Utilities" tab: rows of controls that edit the scope's presets at
// once (names, instrument id, macros, one parameter, variations), check that
// they share one instrument, and list presets in the browser's result list
// by a parameter value or by sound designer. Its tasks get their inputs by
// value when a button is pressed; the tab edits no preset itself.
class TabUtils : public juce::Component,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public ObserverSoundDesigner {
public:
    static constexpr const char* kHintText = "Press Check ! The instrument must be the same for all presets";
    static constexpr int kMacroButtons = 5;

    explicit TabUtils(SoundDesignerModeController* controller);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void OnTaskFinished(const int&) override {}
    void OnSelectionChanged() override;

    // "Check": whether the scope's presets name one instrument (on the message thread).
    void CheckSameInstrument();

private:
    friend struct TabUtilsTestAccess;

    void SetUpMacroButton(juce::TextButton& button, uint64_t index);
    void Colour(juce::TextButton& button, juce::Colour colour);
    void BuildInstrumentBox();
    void BuildVariationGroup();
    void BuildDesignersBox();
    void OnGetSet();
    void SetValueRestrictions(bool setMode);
    // Runs an action of the message thread; a browser error becomes an error status.
    template <typename Action>
    void Guarded(Action action);

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController* mController;
    juce::Label mAffixLabel;
    juce::TextEditor mAffixEditor;
    juce::ComboBox mAffixPositionBox;
    juce::ComboBox mAffixActionBox;
    juce::TextButton mAffixButton;
    juce::Label mFormatNameLabel;
    juce::TextButton mFormatNameButton;
    juce::TextButton mCheckButton;
    juce::Label mParameterLabel;
    TypeaheadEditor mParameterEditor;
    juce::ComboBox mOperatorBox;
    juce::TextEditor mValueEditor;
    juce::TextButton mGetSetButton;
    juce::TextButton mResetResultListButton;
    juce::Label mInstrumentLabel;
    juce::ComboBox mInstrumentBox;
    juce::TextButton mSetInstrumentButton;
    // Never shown nor listened to: its operation is reached from code.
    juce::TextButton mConvertToMultiButton;
    juce::Label mResetMacrosLabel;
    std::array<juce::TextButton, kMacroButtons> mResetMacroButtons;
    juce::Label mRenameMacrosLabel;
    std::array<juce::TextButton, kMacroButtons> mRenameMacroButtons;
    juce::TextButton mReformatMacrosButton;
    // Never shown nor listened to: the effect duplication's controls.
    juce::Label mBasePresetLabel;
    juce::ComboBox mBasePresetBox;
    juce::TextButton mDuplicateFxButton;
    juce::Label mVariationLabel;
    juce::ComboBox mVariationBox;
    juce::TextButton mConvertToVariationButton;
    juce::Label mDesignersLabel;
    juce::ComboBox mDesignersBox;
    juce::Colour mBackgroundColour;
    int mLineThickness = 2;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
