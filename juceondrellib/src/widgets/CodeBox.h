#pragma once

#include "widgets/TextBox.h"

#include <memory>
#include <set>
#include <string>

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
    // Appends a run in one colour at the end of the editor (silently: see FillEditorSilently).
    void Append(const std::string& text, std::size_t begin, std::size_t end, juce::Colour colour);

    std::set<char> mHighlightCharacters;
};

} // namespace Ondrel::JuceOndrelLib
