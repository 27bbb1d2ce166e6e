#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The style of a result list and of its header, read from their GUI XML node
// (and the node's predefined style). Copied into the widgets at construction.
struct SResultListInfos {
    juce::Colour titleColour{0};
    juce::Colour headerColour{0};
    juce::Colour barColour{0};
    std::string titleFontName;
    std::string fontName;
    float titleFontSize = 0.0f;
    float fontSize = 0.0f;
    float scrollBarWidth = 0.0f;
    float rowHeight = 0.0f;
    float paddingX = 0.0f; // a fraction of the width
    juce::Colour bgHoverColour{0};
    juce::Colour bgActiveColour{0};
    juce::Colour textHoverColour{0};
    juce::Colour textActiveColour{0};
    juce::Colour textGreyColour{0};
    std::string nonClickableIcon; // icon-font glyphs
    bool displayTitle = true;
};

// Reads the style; name only prefixes the error messages. Errors throw
// Ondrel::CException (a required attribute missing, an unknown style, a bad
// "display-title", an empty colour).
SResultListInfos GetResultListInfos(const rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

} // namespace Ondrel::JuceOndrelLib
