/*
 * Turns a gradient description (stops, direction, size, mirror flag) into the colours and end
 * points of a fill, and handles its text forms. ToColourGradient picks the colours by the number
 * of stops: none, one or several. ColourStopsToString and PaintsOnlyTransparent split into the
 * same three cases, and SameStops also sets the single stop apart, so a change to the meaning of
 * one case has to reach all of them.
 */
#include "graphics/Gradient.h"

#include "ArithmeticExpression.h"
#include "CException.h"

#include <algorithm>
#include <map>

namespace Ondrel::JuceOndrelLib {
namespace {

bool SameStops(const std::vector<ColourStop>& a, const std::vector<ColourStop>& b)
{
    // A single stop is a colour alone: its position means nothing.
    if (a.size() == 1 && b.size() == 1)
        return a.front().colour == b.front().colour;
    return a == b;
}

// Rebuilds the colours so that they run from the start point outwards in
// both directions: position p lands at l(1 - p) and at 1 - l(1 - p).
void Mirror(juce::ColourGradient& gradient, float size)
{
    const juce::ColourGradient original = gradient;
    gradient.clearColours();
    const double half = static_cast<double>(size) * 0.5;
    // Runs from the last stop to the first because addColour overwrites entry 0 when the position
    // is 0 or less. With size 1 the stop p = 1 lands at 0 and 1, p = 0.5 at 0.25 and 0.75, and p =
    // 0 twice at 0.5. In rising order the entry at 0 would come last and replace the one at 0.25.
    for (int i = original.getNumColours(); --i >= 0;) {
        const double p = original.getColourPosition(i);
        const juce::Colour colour = original.getColour(i);
        gradient.addColour(half * (1.0 - p), colour);
        gradient.addColour(1.0 - half * (1.0 - p), colour);
    }
}

} // namespace

// A single stop is written as its colour alone, such as "FFFF0000". Several stops are written as
// "0.000000,FFFF0000;1.000000,FF0000FF", with alpha first in each colour.
std::string Gradient::ColourStopsToString(const std::vector<ColourStop>& stops)
{
    if (stops.empty())
        return {};
    if (stops.size() == 1)
        return stops.front().colour.toDisplayString(true).toStdString();
    std::string text;
    for (const ColourStop& stop : stops) {
        if (!text.empty())
            text += ';';
        text += std::to_string(stop.position);
        text += ',';
        text += stop.colour.toDisplayString(true).toStdString();
    }
    return text;
}

GradientDirection Gradient::ParseDirection(std::string_view text, const std::string& ownerName)
{
    if (text == "down")
        return {0, 0, 0, 1};
    if (text == "up")
        return {0, 1, 0, 0};
    if (text == "left")
        return {1, 0, 0, 0};
    if (text == "right")
        return {0, 0, 1, 0};

    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The bound is inclusive so that text ending in a comma, or empty text, still ends the loop
    // normally. Empty pieces are dropped, so "0,,0,1,1" also gives four; the views point into text
    // and are used only during this call.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (pieces.size() != 4)
        throw Ondrel::CException(
            "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component " + ownerName,
            __FILE__, __LINE__);
    const std::map<std::string, double> noConstants;
    float values[4];
    for (std::size_t i = 0; i < 4; ++i)
        values[i] = static_cast<float>(ArithmeticExpression(pieces[i]).Evaluate(noConstants));
    return {values[0], values[1], values[2], values[3]};
}

std::string Gradient::DirectionToString(const GradientDirection& d)
{
    return std::to_string(d.x0) + "," + std::to_string(d.y0) + "," + std::to_string(d.x1) + "," +
           std::to_string(d.y1);
}

// The header's operator== negates this result, so a new field has to be compared here to count in
// either. Floats are compared exactly.
bool Gradient::operator!=(const Gradient& other) const
{
    // Symmetric: an empty stop list differs from a non-empty one, so that a
    // re-read gradient with new stops is never taken for the old one.
    return direction.x0 != other.direction.x0 || direction.y0 != other.direction.y0 ||
           direction.x1 != other.direction.x1 || direction.y1 != other.direction.y1 || size != other.size ||
           mirror != other.mirror || type != other.type || !SameStops(colourStops, other.colourStops);
}

ColourGradientFill Gradient::ToColourGradient(const juce::Rectangle<float>& area, juce::Colour baseColour) const
{
    ColourGradientFill fill;
    fill.type = type;
    juce::ColourGradient& g = fill.colours;
    g.clearColours();

    // Without stops the base colour is shaded from 0.9 to 1.1 times its brightness, capped at 1:
    // 0.5 gives 0.45 to 0.55, and 1.0 gives 0.9 to 1.0. Hue, saturation and alpha stay.
    if (colourStops.empty()) {
        float hue = 0, saturation = 0, brightness = 0;
        baseColour.getHSB(hue, saturation, brightness);
        g.addColour(0.0, juce::Colour(hue, saturation, std::min(brightness * 0.9f, 1.0f), baseColour.getAlpha()));
        g.addColour(1.0, juce::Colour(hue, saturation, std::min(brightness * 1.1f, 1.0f), baseColour.getAlpha()));
    } else if (colourStops.size() == 1) {
        g.addColour(0.0, baseColour);
        g.addColour(1.0, colourStops.front().colour);
    } else {
        for (const ColourStop& stop : colourStops)
            g.addColour(static_cast<double>(stop.position), stop.colour);
    }

    const juce::Point<float> start(area.getX() + direction.x0 * area.getWidth(),
                                   area.getY() + direction.y0 * area.getHeight());
    const juce::Point<float> end(area.getX() + direction.x1 * area.getWidth(),
                                 area.getY() + direction.y1 * area.getHeight());
    g.point2 = end;
    if (mirror) {
        // Puts the first point as far before start as end lies after it, so start becomes the
        // middle: start 0 and end 100 give a line from -100 to 100. Mirror then applies size to
        // the stop positions, while the other branch shortens the line itself: size 0.5 starts it
        // at 50.
        g.point1 = start * 2.0f - end;
        Mirror(g, size);
    } else {
        g.point1 = end + (start - end) * size;
    }
    g.isRadial = type == GradientType::Radial;
    return fill;
}

// Must follow the colour choice of ToColourGradient: the base colour counts with no stop or one
// stop, and is ignored with several.
bool Gradient::PaintsOnlyTransparent(juce::Colour baseColour) const
{
    if (colourStops.empty())
        return baseColour.getAlpha() == 0;
    if (colourStops.size() == 1)
        return baseColour.getAlpha() == 0 && colourStops.front().colour.getAlpha() == 0;
    return std::all_of(colourStops.begin(), colourStops.end(),
                       [](const ColourStop& stop) { return stop.colour.getAlpha() == 0; });
}

} // namespace Ondrel::JuceOndrelLib
