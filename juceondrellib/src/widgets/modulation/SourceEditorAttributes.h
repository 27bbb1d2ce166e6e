#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// What a source editor reads from its element (node, else its style): knob
// sizes and spacing, margins, the per-source colours, tooltips and
// bipolarity, the order of the listed sources and the sidechain zones'
// colour. Sizes are at design scale.
struct SourceEditorAttributes {
    // Throws when "src-colors" does not give one colour per source, when
    // "src-tooltips" is given with another count, and for a "src-bipolar"
    // index that is no source.
    SourceEditorAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, uint32_t sourceCount);

    int knobSize = 60;
    int sidechainKnobSize = 30;
    int spaceBetweenKnobs = 0;
    uint8_t maxKnobsPerRow = 4;
    // Recorded from the background child when the children are loaded.
    float backgroundStrokeThickness = 0.0f;
    float backgroundRoundedCornersSize = 0.0f;
    int backgroundMargin = 15;
    int margin = 10;
    std::vector<juce::Colour> sourceColours;
    std::vector<std::string> sourceTooltips;
    std::vector<uint8_t> displayedSources;
    std::vector<bool> bipolarSources;
    juce::Colour sidechainZoneBackgroundColour{0xff2b2b2bu};
};

} // namespace Ondrel::JuceOndrelLib
