/*
 * Turns gradient attributes from XML or text into a Gradient, and a Gradient into JUCE colours and
 * end points for a given area. ReadXmlAttributes relies on ParseColourStops and ParseDirection,
 * which the map setters in the header share; ToColourGradient then places the stops, shortens or
 * lengthens the line by size and mirrors it if asked. The number of stops decides the colours:
 * none derives them from the base colour, one runs from the base colour to that stop, and two or
 * more ignore the base colour. PaintsOnlyTransparent follows the same three cases and must change
 * together with ToColourGradient.
 */
#include "Gradient.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {
namespace {

bool SameStops(const std::vector<ColourStop>& a, const std::vector<ColourStop>& b)
{
    // A single stop is a colour alone: its position means nothing.
    if (a.size() == 1 && b.size() == 1)
        return a.front().colour == b.front().colour;
    // The vectors must match in count, order and exact float positions, so one stop never equals
    // none or two.
    return a == b;
}

// Rebuilds the colours so that they run from the start point outwards in
// both directions: position p lands at l(1 - p) and at 1 - l(1 - p).
void Mirror(juce::ColourGradient& gradient, float size)
{
    // The copy is needed because clearColours empties the gradient that the loop reads from.
    const juce::ColourGradient original = gradient;
    gradient.clearColours();
    const double half = static_cast<double>(size) * 0.5;
    // Runs from the last colour to the first because addColour at 0 replaces the first entry
    // instead of inserting one, so the colour that lands at 0 has to go in first. With size 0.5,
    // half is 0.25: the stop at 1 lands at 0 and 1, the stop at 0 lands at 0.25 and 0.75, and the
    // stretch between those two keeps the first colour.
    for (int i = original.getNumColours(); --i >= 0;) {
        const double p = original.getColourPosition(i);
        const juce::Colour colour = original.getColour(i);
        gradient.addColour(half * (1.0 - p), colour);
        gradient.addColour(1.0 - half * (1.0 - p), colour);
    }
}

// Has to list each name that ReadXmlAttributes reads; an element that sets only a name left out
// here would count as having no gradient.
const char* const kGradientAttributeNames[] = {"gradient-color", "gradient-direction", "gradient-size",
                                               "gradient-type",  "mirror-gradient",    "radial-gradient"};

} // namespace

void Gradient::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                 const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& ownerName,
                                 const std::string& prefix)
{
    // Members are assigned one by one, so when a later attribute throws, the ones read before it
    // already hold their new values.
    colourStops =
        ParseColourStops(XMLUtils::GetAttributeString(shared, prefix + "gradient-color", node, styleNode, ""), &shared);
    size = XMLUtils::GetFloatAttribute(prefix + "gradient-size", node, styleNode, shared.mNumericConstants, 1.0f,
                                       std::numeric_limits<float>::max());
    mirror = XMLUtils::GetOptionalBoolAttribute(prefix + "mirror-gradient", node, styleNode, shared.mNumericConstants)
                 .value_or(false);
    direction = ParseDirection(XMLUtils::GetAttributeString(shared, prefix + "gradient-direction", node, styleNode, "down"),
                               ownerName);

    // A non-empty gradient-type wins and radial-gradient is then not even read: "linear" together
    // with a true radial-gradient gives Linear. The match is exact, including case.
    const std::string typeText = XMLUtils::GetAttributeString(shared, prefix + "gradient-type", node, styleNode, "");
    if (typeText == "linear") {
        type = GradientType::Linear;
    } else if (typeText == "radial") {
        type = GradientType::Radial;
    } else if (typeText == "angular") {
        type = GradientType::Angular;
    } else if (typeText.empty()) {
        const bool radial =
            XMLUtils::GetOptionalBoolAttribute(prefix + "radial-gradient", node, styleNode, shared.mNumericConstants)
                .value_or(false);
        type = radial ? GradientType::Radial : GradientType::Linear;
    } else {
        throw Ondrel::CException("Unknown gradient-type value. Authorized values are: linear, radial & angular.",
                                 __FILE__, __LINE__);
    }
}

bool Gradient::HasXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                const std::string& prefix)
{
    for (const char* name : kGradientAttributeNames)
        if (XMLUtils::GetAttributeWithPrefix(name, prefix, node, styleNode) != nullptr)
            return true;
    return false;
}

std::vector<ColourStop> Gradient::ParseColourStops(std::string_view text, const Ondrel::JuceOndrelLib::DeclarativeUI::SShared* shared)
{
    const auto colourOf = [shared](const std::string& colourText) {
        return shared != nullptr ? AColour::ColourFromString(*shared, colourText) : AColour::GetColourOrThrow(colourText);
    };
    if (text.empty())
        return {};
    // Without a semicolon the whole text is taken as a colour, commas included. The position 1
    // matches where ToColourGradient puts a single stop.
    if (text.find(';') == std::string_view::npos)
        return {{1.0f, colourOf(std::string(text))}};

    const std::unordered_map<std::string, double> noConstants;
    const auto& constants = shared != nullptr ? shared->mNumericConstants : noConstants;
    std::vector<ColourStop> stops;
    std::size_t start = 0;
    // The bound includes text.size() because start moves one past each separator. For "0,A;1,B;"
    // start is 0, 4 and then 8, where the piece is empty and dropped; it then becomes 9 and the
    // loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        // Only the first comma separates, so any further comma belongs to the colour text.
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos)
            throw Ondrel::CException(
                "Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\"", __FILE__,
                __LINE__);
        const auto position = static_cast<float>(ArithmeticExpression(piece.substr(0, comma)).Evaluate(constants));
        stops.push_back({position, colourOf(std::string(piece.substr(comma + 1)))});
    }
    // Counts the stops that are left after empty pieces were dropped: "0,A;" has a single one and
    // throws, and so does ";" with none. The end positions are compared exactly, after rounding to
    // float.
    if (stops.size() < 2 || stops.front().position != 0.0f || stops.back().position != 1.0f)
        throw Ondrel::CException("gradient-color attribute malformed. You must define at least 2 positions & colors. "
                                 "First position must be 0.0 and last one must be 1.0.",
                                 __FILE__, __LINE__);
    return stops;
}

// Writes the same three forms that ParseColourStops tells apart: nothing, a bare colour, or
// position and colour pairs. Positions get six decimals, so 0.5 becomes "0.500000" and finer
// differences are lost.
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

    // Empty pieces are dropped before counting, so "0,0,,0,1" still gives four coordinates. The
    // values are not limited to 0 to 1; a point may lie outside the area.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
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
    // Named constants are not available to these expressions, even when the text comes from XML.
    const std::unordered_map<std::string, double> noConstants;
    float values[4];
    for (std::size_t i = 0; i < 4; ++i)
        values[i] = static_cast<float>(ArithmeticExpression(pieces[i]).Evaluate(noConstants));
    return {values[0], values[1], values[2], values[3]};
}

// A keyword is not restored: "down" comes back as "0.000000,0.000000,0.000000,1.000000", which
// ParseDirection reads as four coordinates.
std::string Gradient::DirectionToString(const GradientDirection& d)
{
    return std::to_string(d.x0) + "," + std::to_string(d.y0) + "," + std::to_string(d.x1) + "," +
           std::to_string(d.y1);
}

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

    // A brightness of 0.5 runs from 0.45 to 0.55, while 1.0 runs from 0.9 to 1.0 because of the
    // cap. Black has brightness 0 and stays plain black. Since getAlpha returns a byte, the
    // constructor taking alpha from 0 to 255 is chosen.
    if (colourStops.empty()) {
        float hue = 0, saturation = 0, brightness = 0;
        baseColour.getHSB(hue, saturation, brightness);
        g.addColour(0.0, juce::Colour(hue, saturation, std::min(brightness * 0.9f, 1.0f), baseColour.getAlpha()));
        g.addColour(1.0, juce::Colour(hue, saturation, std::min(brightness * 1.1f, 1.0f), baseColour.getAlpha()));
    } else if (colourStops.size() == 1) {
        // The stop's own position is not used, which is why SameStops ignores it for single stops.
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
        // Puts start in the middle of a line twice as long: from y 0 to y 100, point1 becomes -100
        // and the centre is 0. Mirror needs the stops already added, as it rearranges them to run
        // outwards from that centre.
        g.point1 = start * 2.0f - end;
        Mirror(g, size);
    } else {
        // The end stays fixed and size moves the first point: from y 0 to y 100 with size 0.5,
        // point1 is at 50, so the colours change only over the second half.
        g.point1 = end + (start - end) * size;
    }
    // An angular gradient leaves this false; its kind is carried by fill.type alone.
    g.isRadial = type == GradientType::Radial;
    return fill;
}

bool Gradient::PaintsOnlyTransparent(juce::Colour baseColour) const
{
    if (colourStops.empty())
        return baseColour.getAlpha() == 0;
    // Both ends count here, so a transparent base colour with a visible stop still paints.
    if (colourStops.size() == 1)
        return baseColour.getAlpha() == 0 && colourStops.front().colour.getAlpha() == 0;
    return std::all_of(colourStops.begin(), colourStops.end(),
                       [](const ColourStop& stop) { return stop.colour.getAlpha() == 0; });
}

} // namespace Ondrel::JuceOndrelLib
