#pragma once

#include "TutoEditor/TELookAndFeel.h"
#include "TutoEditor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::TutoEditor {

class TutoEditorController;

// One text of the current step in the step editor: the text, its style and
// a "Remove" button. Edits go straight into the step; the step editor
// rebuilds every row after each change.
class SubstepComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public TutoCompObserver {
public:
    SubstepComponent(TutoEditorController* controller, int substepIndex);
    ~SubstepComponent() override;

    void Update() override {}
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    int GetSubstepIndex() const { return mSubstepIndex; }
    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    juce::ComboBox& GetStyleBox() { return mStyleBox; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

private:
    // The substep this row edits, null when it is gone or no step is current.
    std::pair<std::string, int>* Substep() const;

    TELookAndFeel mLookAndFeel;
    int mSubstepIndex;
    juce::TextEditor mTextEditor;
    juce::ComboBox mStyleBox;
    juce::TextButton mRemoveButton{"Remove"};
    TutoEditorController* mController;
    juce::Colour mColour{0xFF27272D};
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
