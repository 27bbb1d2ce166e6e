/*
 * Colours code by splitting the text into runs and inserting them one after another into the text
 * box's editor. SetHighlightedText finds the runs and Append writes each in its colour. Runs are
 * cut only at ASCII characters, so a multi-byte UTF-8 character is never split.
 */
#include "widgets/CodeBox.h"

namespace Ondrel::JuceOndrelLib {

CodeBox::CodeBox(const std::string& name, const STextBoxAttribute& attributes)
    : TextBox(name, attributes), mHighlightCharacters{'<', '>', '/', '='}
{
}

CodeBox::~CodeBox()
{
    mHighlightCharacters.clear();
}

std::unique_ptr<CodeBox> CodeBox::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    return std::make_unique<CodeBox>(name, GetTextBoxAttribute(node, shared));
}

void CodeBox::Append(const std::string& text, std::size_t begin, std::size_t end, juce::Colour colour)
{
    // Empty runs are dropped here, so the scan can flush pending plain text without checking for
    // any.
    if (end <= begin)
        return;
    // A JUCE editor applies this colour only to text inserted afterwards; earlier runs keep
    // theirs.
    mEditor.setColour(juce::TextEditor::textColourId, colour);
    mEditor.moveCaretToEnd();
    mEditor.insertTextAtCaret(juce::String::fromUTF8(text.data() + begin, static_cast<int>(end - begin)));
}

void CodeBox::SetHighlightedText(const std::string& text)
{
    const juce::Colour plain(kPlainColour);
    const juce::Colour character(kCharacterColour);
    const juce::Colour quoted(kStringColour);
    FillEditorSilently([&] {
        mEditor.clear();
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            // Quotes are tested first, so markup characters inside them stay in the string colour.
            // An unclosed quote colours the whole rest.
            if (text[i] == '"') {
                Append(text, start, i, plain);
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos) {
                    Append(text, i, text.size(), quoted);
                    start = i = text.size();
                    break;
                }
                Append(text, i, close + 1, quoted);
                start = i = close + 1;
            } else if (mHighlightCharacters.count(text[i]) != 0) {
                Append(text, start, i, plain);
                Append(text, i, i + 1, character);
                start = i = i + 1;
            } else {
                ++i;
            }
        }
        Append(text, start, text.size(), plain);
    });
    SmartComponent::SetText(text);
    // Without this, text typed later would take the last run's colour.
    mEditor.setColour(juce::TextEditor::textColourId, plain);
}

} // namespace Ondrel::JuceOndrelLib
