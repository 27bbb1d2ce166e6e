#pragma once

// What the polyline curve editors share: the line between consecutive point
// centres shortened by a gap at each end, and the glowing line over its
// fading fill.
#include <juce_graphics/juce_graphics.h>

#include <rapidxml/rapidxml.hpp>

#include <vector>

namespace Ondrel::JuceOndrelLib::PolylineCurve {

// The editors' point rules, from the node only: the flags are on only for
// exactly 1 ("2" or "true" leave them off); "gap-size" in pixels.
struct Attributes {
    bool sequentialX = false; // "seqxaxisconstraint": kept, nothing depends on it
    bool firstXFixed = false; // "firstxaxisfixed"
    bool lastXFixed = false;  // "lastxaxisfixed"
    int gapSize = 0;          // "gap-size"
    static Attributes Read(const rapidxml::xml_node<char>* node);
};

// One segment per pair of consecutive centres, each end moved `gap` pixels
// towards the other and truncated; pairs at the same centre give none. A gap
// over half the distance turns the segment round.
std::vector<juce::Line<float>> GapSegments(const std::vector<juce::Point<int>>& centres, float gap);

// The line glowing in `colour` (3 and 30 pixels times `scale`), then the fill
// under a gradient from transparent at `height` to half the colour's alpha at 0.
void Paint(juce::Graphics& g, const juce::Path& line, const juce::Path& fill, juce::Colour colour, float scale,
           int height);

} // namespace Ondrel::JuceOndrelLib::PolylineCurve
