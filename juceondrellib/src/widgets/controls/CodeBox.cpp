#include "widgets/controls/CodeBox.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

CodeBox::CodeBox(const std::string& name, const STextBoxAttribute& attributes)
    : TextBox(name, attributes), mHighlightCharacters{'<', '>', '/', '='}
{
    // Its coloured runs live in the editor only.
    GetEditor();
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

std::vector<CodeBox::Run> CodeBox::SplitIntoRuns(const std::string& text) const
{
    const juce::Colour plain(kPlainColour);
    const juce::Colour character(kCharacterColour);
    const juce::Colour quoted(kStringColour);
    std::vector<Run> runs;
    const auto add = [&runs](std::size_t begin, std::size_t end, juce::Colour colour) {
        if (end > begin)
            runs.push_back({begin, end, colour});
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            add(start, i, plain);
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                add(i, text.size(), quoted);
                return runs;
            }
            add(i, close + 1, quoted);
            start = i = close + 1;
        } else if (mHighlightCharacters.count(text[i]) != 0) {
            add(start, i, plain);
            add(i, i + 1, character);
            start = i = i + 1;
        } else {
            ++i;
        }
    }
    add(start, text.size(), plain);
    return runs;
}

void CodeBox::Append(const std::string& text, const Run& run)
{
    GetEditor().setColour(juce::TextEditor::textColourId, run.colour);
    GetEditor().moveCaretToEnd();
    GetEditor().insertTextAtCaret(juce::String::fromUTF8(text.data() + run.begin, static_cast<int>(run.end - run.begin)));
}

bool CodeBox::FillInPieces(const std::string& text, const std::vector<Run>& runs)
{
    // Each piece but the last is built alone in the editor, then removed as one step of the
    // editor's undo history, which keeps its coloured sections. One undo puts every piece back in
    // front, in order, as a splice of sections that lays nothing out per piece.
    const std::size_t perPiece = std::max(kRunsPerPiece, (runs.size() + kMaxPieces - 1) / kMaxPieces);
    int expectedLength = 0;
    bool stashed = false;
    for (std::size_t first = 0; first < runs.size(); first += perPiece) {
        const std::size_t last = std::min(runs.size(), first + perPiece);
        for (std::size_t r = first; r < last; ++r)
            Append(text, runs[r]);
        const int length = GetEditor().getTotalNumChars();
        expectedLength += length;
        if (last == runs.size())
            break;
        GetEditor().setReadOnly(false);
        GetEditor().setHighlightedRegion({0, length});
        GetEditor().insertTextAtCaret({});
        GetEditor().setReadOnly(true);
        stashed = true;
    }
    if (!stashed)
        return true;
    // A box that is not editable keeps its editor disabled, and a disabled editor refuses to undo.
    const bool enabled = GetEditor().isEnabled();
    GetEditor().setEnabled(true);
    GetEditor().setReadOnly(false);
    GetEditor().undo();
    // The undo leaves the removals to be redone, which would empty the box: replacing the last
    // character by itself in its own colour drops them and leaves an undo step that changes nothing.
    const int length = GetEditor().getTotalNumChars();
    if (length > 0) {
        const juce::Range<int> lastCharacter(length - 1, length);
        const juce::String character = GetEditor().getTextInRange(lastCharacter);
        GetEditor().setColour(juce::TextEditor::textColourId, runs.back().colour);
        GetEditor().setHighlightedRegion(lastCharacter);
        GetEditor().insertTextAtCaret(character);
    }
    GetEditor().setReadOnly(true);
    GetEditor().setEnabled(enabled);
    return GetEditor().getTotalNumChars() == expectedLength;
}

void CodeBox::SetHighlightedText(const std::string& text)
{
    const std::vector<Run> runs = SplitIntoRuns(text);
    FillEditorSilently([&] {
        GetEditor().clear();
        if (FillInPieces(text, runs))
            return;
        GetEditor().clear();
        for (const Run& run : runs)
            Append(text, run);
    });
    SmartComponent::SetText(text);
    GetEditor().setColour(juce::TextEditor::textColourId, juce::Colour(kPlainColour));
}

} // namespace Ondrel::JuceOndrelLib
