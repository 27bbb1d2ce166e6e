// The text pipeline of the text box: what an entered or assigned text becomes
// as the displayed text and as the editor's text.
#include "widgets/textboxes/TextBox.h"

#include "widgets/textboxes/TextBoxNumber.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The margin a box that fits its text keeps around it, on each side.
constexpr int kFitToTextMargin = 15;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The first count bytes, shortened so that no UTF-8 sequence is cut.
std::string PrefixOnCharacterBoundary(const std::string& text, std::size_t count)
{
    count = std::min(count, text.size());
    while (count > 0 && count < text.size() && IsContinuationByte(text[count]))
        --count;
    return text.substr(0, count);
}

} // namespace

void TextBox::FilterInputText(std::string_view text)
{
    const std::string old = GetText();
    if (text != old) {
        std::string filtered;
        if (text.empty()) {
            // stays empty
        } else if (IsNumeric()) {
            if (const auto value = TextBoxNumber::Parse(text, mDataType == Hex, "FilterInputText"))
                filtered = TextBoxNumber::Format(*value, mDataType == Hex);
        } else if (mInputFilter != nullptr) {
            // An empty editor: the length limit counts from zero.
            if (!mScratchEditor)
                mScratchEditor = std::make_unique<juce::SharedResourcePointer<juce::TextEditor>>();
            filtered = mInputFilter->filterNewText(mScratchEditor->getObject(), juce::String::fromUTF8(text.data(),
                                                                                          static_cast<int>(text.size())))
                           .toStdString();
        } else {
            filtered = std::string(text);
        }
        SmartComponent::SetText(filtered);
    }

    // While the user types, the editor keeps exactly what was typed.
    if (IsEditable() && EditorHasFocus()) {
        SetEditorText(std::string(text));
    } else {
        mEllipsized = false;
        SetEditorText(IsEllipsisOn() ? EllipsizedForEditor(GetText()) : GetText());
    }
    UpdateEditorVisibilityForText();

    if (GetText() != old) {
        repaint();
        EncodeText();
        Raise(BuiltInSignal::TextChanged, GetText());
    }
    if (mFitToText) {
        mPaddingForFitToText = kFitToTextMargin;
        FitWidthToText();
    }
}

std::string TextBox::EllipsizedForEditor(const std::string& text)
{
    const juce::Font font = mEditor ? mEditor->getFont() : mEditorSettings.font;
    const int width = mEditor ? mEditor->getWidth() : mEditorSettings.bounds.getWidth();
    const auto widthOf = [&font](const std::string& t) {
        return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(t.data(),
                                                                                          static_cast<int>(t.size())))));
    };
    std::string shown = text;
    bool dropped = false;
    while (!shown.empty() && widthOf(shown) > width) {
        // One character at a time, never half of a UTF-8 sequence.
        do
            shown.pop_back();
        while (!shown.empty() && IsContinuationByte(shown.back()));
        dropped = true;
    }
    if (!dropped)
        return text;
    mEllipsized = true;
    return PrefixOnCharacterBoundary(shown, shown.size() >= 3 ? shown.size() - 3 : shown.size()) + "...";
}

void TextBox::SetEditorText(const std::string& text)
{
    const juce::String editorText = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
    if (!mEditor && editorText.containsAnyOf("\r\n"))
        MakeEditor(); // more than one line: only the editor lays that out
    if (mEditor) {
        mEditor->setText(editorText, false);
        return;
    }
    if (editorText == mEditorSettings.text)
        return;
    mEditorSettings.text = editorText;
    mEditorSettings.textColour = FindEditorColour(juce::TextEditor::textColourId);
    repaint();
}

void TextBox::UpdateEditorVisibilityForText()
{
    if (!mHideEditorIfNotFocused || mEditing)
        return;
    SetEditorVisible(GetText().empty());
    SetTextShown(!GetText().empty());
}

void TextBox::SetText(std::string_view text)
{
    FilterInputText(text);
    if (IsEllipsisOn())
        mFullText = std::string(text);
    else if (mImmediateTextUpdate)
        mFullText = GetText(); // it follows the editor's text, which the filter has just set
    if (mEditor)
        mEditor->moveCaretToStartOfLine(false);
    mTooltip = GetText();
    mGivenText = GetText();
}

void TextBox::ShowTextFromModel(const std::string& text)
{
    if (text == GetText())
        return;
    SmartComponent::SetText(text);
    if (IsEllipsisOn())
        mFullText = text;
    SetEditorText(GetText());
    UpdateEditorVisibilityForText();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
