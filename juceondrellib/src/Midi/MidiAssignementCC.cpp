/*
 * Turns what is typed into the cell into a move of the row's assignment. Return and focus loss
 * both run the base TextBox handler and then CommitControllerNumber, which parses the text and
 * acts only if the number differs from mCCNumber. Return followed by focus loss with the same text
 * therefore moves the assignment once.
 */
#include "Midi/MidiAssignementCC.h"

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {

TextBox::STextBoxAttribute CellAttributes()
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    // Out of editing the cell draws its number itself, centred like the other columns.
    attributes.hideEditorIfNotFocused = true;
    attributes.justifyTextEditor = true;
    return attributes;
}

} // namespace

MidiAssignementCC::MidiAssignementCC(const std::string& name, IMidiAssignmentManager* store, int ccNumber,
                                     int channel, bool controllerEditMode)
    : MidiAssignementWidgetBase(store, ccNumber, channel, controllerEditMode), TextBox(name, CellAttributes())
{
}

void MidiAssignementCC::SetCommittedText(const std::string& text)
{
    SetText(text);
    mLastText = text;
}

int MidiAssignementCC::ParseControllerNumber(const std::string& text)
{
    int value = 0;
    // Parsing stops at the first non-digit: "12a" gives 12, "-5" gives 0. "500" grows 5, 50, then
    // is capped at 128 and clamped to 127. The unsigned char cast is needed because isdigit is
    // undefined for negative char values.
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            break;
        // Stops growing once past the limit: any longer run of digits clamps the same.
        value = std::min(value * 10 + (c - '0'), kMaxController + 1);
    }
    return std::clamp(value, 0, kMaxController);
}

void MidiAssignementCC::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    TextBox::textEditorReturnKeyPressed(editor);
    CommitControllerNumber();
}

void MidiAssignementCC::textEditorFocusLost(juce::TextEditor& editor)
{
    TextBox::textEditorFocusLost(editor);
    CommitControllerNumber();
}

void MidiAssignementCC::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    TextBox::textEditorEscapeKeyPressed(editor);
    GetEditor().setText(juce::String::fromUTF8(mLastText.c_str()), true);
}

void MidiAssignementCC::CommitControllerNumber()
{
    mLastText = GetEditor().getText().toStdString();
    const int value = ParseControllerNumber(mLastText);
    if (value == mCCNumber)
        return;
    // MoveAssignment reads the old slot through mCCNumber, so the member may take the new number
    // only afterwards.
    MoveAssignment(value, mChannel, true);
    mCCNumber = value;
}

} // namespace Ondrel::JuceOndrelLib
