#pragma once

#include "Midi/MidiAssignementWidgetBase.h"
#include "widgets/textboxes/TextBox.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The "CC" cell of a MIDI assignment row: a text box for the controller
// number. Return or leaving the cell moves the row's assignment to the typed
// number (0..127, the parameter there losing its assignments first); Escape
// restores the text last committed. The list rebuilds the row from the
// store's notification, which shows the stored number. Message thread only.
class MidiAssignementCC : public MidiAssignementWidgetBase, public TextBox {
public:
    static constexpr int kMaxController = 127;

    MidiAssignementCC(const std::string& name, IMidiAssignmentManager* store, int ccNumber, int channel,
                      bool controllerEditMode);

    // Shows text as the committed one (what Escape restores).
    void SetCommittedText(const std::string& text);
    const std::string& GetLastText() const { return mLastText; }

    // Leading decimal digits, none giving 0, clamped to 0..127.
    static int ParseControllerNumber(const std::string& text);

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

private:
    void CommitControllerNumber();

    std::string mLastText;
};

} // namespace Ondrel::JuceOndrelLib
