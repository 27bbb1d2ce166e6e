/*
 * Helpers for a curve of straight segments: reading its XML constraints, shortening the segments
 * to leave room around the points, and painting a glowing line with a gradient fill.
 */
#include "widgets/curves/PolylineCurve.h"

#include "graphics/lookandfeel/ALookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Ondrel::JuceOndrelLib::PolylineCurve {

namespace {

int IntegerOf(const rapidxml::xml_attribute<char>* attribute)
{
    // A missing attribute and text that is not a number both give 0, so the flags default to off
    // and the gap to none.
    return attribute == nullptr ? 0 : std::atoi(std::string(attribute->value(), attribute->value_size()).c_str());
}

} // namespace

Attributes Attributes::Read(const rapidxml::xml_node<char>* node)
{
    Attributes attributes;
    // Exactly 1 switches a flag on; other numbers leave it off.
    attributes.sequentialX = IntegerOf(node->first_attribute("seqxaxisconstraint")) == 1;
    attributes.firstXFixed = IntegerOf(node->first_attribute("firstxaxisfixed")) == 1;
    attributes.lastXFixed = IntegerOf(node->first_attribute("lastxaxisfixed")) == 1;
    attributes.gapSize = IntegerOf(node->first_attribute("gap-size"));
    return attributes;
}

std::vector<juce::Line<float>> GapSegments(const std::vector<juce::Point<int>>& centres, float gap)
{
    std::vector<juce::Line<float>> segments;
    const auto truncated = [](juce::Point<float> p) { return juce::Point<float>(std::trunc(p.x), std::trunc(p.y)); };
    // Writing i + 1 < size keeps an empty list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
        const juce::Point<float> a = centres[i].toFloat();
        const juce::Point<float> b = centres[i + 1].toFloat();
        const float length = a.getDistanceFrom(b);
        // Coincident centres have no direction and would divide by zero, so the result can hold
        // fewer segments than there are pairs.
        if (length <= 0.0f)
            continue;
        // Centres at x = 0 and x = 10 with a gap of 2 give a segment from 2 to 8.
        const juce::Point<float> offset = (b - a) * gap / length;
        segments.emplace_back(truncated(a + offset), truncated(b - offset));
    }
    return segments;
}

void Paint(juce::Graphics& g, const juce::Path& line, const juce::Path& fill, juce::Colour colour, float scale,
           int height)
{
    ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(
        g, line, colour,
        juce::PathStrokeType(3.0f * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), 30.0f * scale);
    // The fill fades from half the colour's alpha at y = 0 to transparent at y = height: an alpha
    // of 200 starts at 100.
    const auto top = static_cast<juce::uint8>(std::min(255, juce::roundToInt(0.5f * colour.getAlpha())));
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(juce::uint8(0)), 0.0f, static_cast<float>(height),
                                           colour.withAlpha(top), 0.0f, 0.0f, false));
    g.fillPath(fill);
}

} // namespace Ondrel::JuceOndrelLib::PolylineCurve
