#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// One of the eleven text styles of the tutorial text box and list, numbered
// as the tutorial files' styles ("title" 0 ... "above-header" 10).
struct TutorialTextStyle {
    static constexpr std::size_t kCount = 11;

    juce::Font font;
    float fontsize = 26.0f;
    juce::Colour colour = juce::Colours::white;
    float textY = 8.0f;  // space below an element, in design units
    float textX = -4.0f; // left indent, in design units
    bool uppercase = false;
};

using TutorialTextStyles = std::array<TutorialTextStyle, TutorialTextStyle::kCount>;

// Reads the first child of node named after each style (its "predefined-style"
// as fallback); a style without a child keeps its defaults. "font",
// "fontsize", "text-color" and "text-y" are required, "text-x" too when
// withTextX is set; a missing one throws the UI library's error.
void ReadTutorialTextStyles(const rapidxml::xml_node<char>& node, DeclarativeUI::SShared& shared,
                            TutorialTextStyles& styles, bool withTextX);

} // namespace Ondrel::JuceOndrelLib::Tutorials
