#pragma once

#include "widgets/textboxes/TextBox.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// A text box that shows XML-like code in three colours: quoted strings, the
// markup characters / < = >, and the rest. Never bound to a parameter.
class CodeBox : public TextBox {
public:
    static constexpr juce::uint32 kPlainColour = 0xFFADD8E6u;     // light blue
    static constexpr juce::uint32 kCharacterColour = 0xFF808080u; // grey
    static constexpr juce::uint32 kStringColour = 0xFFFF8C00u;    // dark orange

    CodeBox(const std::string& name, const STextBoxAttribute& attributes);
    ~CodeBox() override;

    static std::unique_ptr<CodeBox> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    // Replaces the content with text, coloured; the displayed text becomes text.
    void SetHighlightedText(const std::string& text);

private:
    // A stretch [begin, end) of the text in one colour; never empty.
    struct Run {
        std::size_t begin;
        std::size_t end;
        juce::Colour colour;
    };
    // The editor lays its whole text out again after every insert: a fill run by run costs the
    // number of runs times the length. Pieces of at least this many runs are built alone in the
    // editor instead, and at most this many pieces are made (the editor starts a new undo
    // transaction after 100 steps, and the pieces must come back in one).
    static constexpr std::size_t kRunsPerPiece = 16;
    static constexpr std::size_t kMaxPieces = 96;

    std::vector<Run> SplitIntoRuns(const std::string& text) const;
    // Appends a run in one colour at the end of the editor (silently: see FillEditorSilently).
    void Append(const std::string& text, const Run& run);
    // Fills the empty editor piece by piece; false when the editor's text came out of another
    // length than the pieces (the caller then fills it run by run).
    bool FillInPieces(const std::string& text, const std::vector<Run>& runs);

    std::set<char> mHighlightCharacters;
};

} // namespace Ondrel::JuceOndrelLib
