#pragma once

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "ColourGradientFill.h"
#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// One colour of a gradient at a fraction of the gradient line.
struct ColourStop {
    float position = 0.0f;
    juce::Colour colour;

    bool operator==(const ColourStop& other) const
    {
        return position == other.position && colour == other.colour;
    }
};

// The gradient line as fractions of the painted area: (0, 0) its top-left
// corner, (1, 1) its bottom-right corner. The default runs "down".
struct GradientDirection {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 1.0f;
};

// The colour gradient of a fill or border part, in the coordinates of the
// area it paints: colour stops along a direction, a size (the share of the
// line over which the colours change), a mirror flag and a kind.
class Gradient {
public:
    GradientDirection direction;
    std::vector<ColourStop> colourStops;
    float size = 1.0f;
    bool mirror = false;
    GradientType type = GradientType::Linear;

    // Reads every gradient attribute (prefix + name, on the node, else on the
    // style node); an absent attribute resets its member. The owner name only
    // serves the error messages. Throws Ondrel::CException.
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& ownerName,
                           const std::string& prefix);
    static bool HasXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                 const std::string& prefix);

    // "rel_pos,color;rel_pos,color;..." (empty pieces dropped), a single colour
    // (one stop at 1) or nothing. Without a build context, positions are
    // evaluated without constants and colours must be plain colour texts.
    static std::vector<ColourStop> ParseColourStops(std::string_view text, const Ondrel::JuceOndrelLib::DeclarativeUI::SShared* shared);
    static std::string ColourStopsToString(const std::vector<ColourStop>& stops);
    // "up", "down", "left", "right" or four coordinates "x0,y0,x1,y1".
    static GradientDirection ParseDirection(std::string_view text, const std::string& ownerName);
    static std::string DirectionToString(const GradientDirection& direction);

    bool operator!=(const Gradient& other) const;
    bool operator==(const Gradient& other) const { return !(*this != other); }

    // The colours and end points of this gradient over area, a gradient
    // without stops being derived from the base colour.
    ColourGradientFill ToColourGradient(const juce::Rectangle<float>& area, juce::Colour baseColour) const;

    // Whether every colour that ToColourGradient would paint is transparent.
    bool PaintsOnlyTransparent(juce::Colour baseColour) const;

    // Adds prefix + "gradient-size", "gradient-type", "mirror-gradient",
    // "gradient-color" and "gradient-direction" to T's map. Getters read the
    // resolved gradient (read); setters convert or parse first, then edit T's
    // own gradient (edit, which copies the inherited one when T has none), and
    // ask T for a repaint when T can repaint.
    template <class T>
    static void AddAttributesToMap(AttributesMap& map, Gradient& (T::*edit)(), const Gradient& (T::*read)() const,
                                   const std::string& prefix);
};

namespace GradientDetail {
template <class T>
void AfterEdit(T& owner)
{
    if constexpr (requires { owner.RequestRepaint(); })
        owner.RequestRepaint();
}
} // namespace GradientDetail

template <class T>
void Gradient::AddAttributesToMap(AttributesMap& map, Gradient& (T::*edit)(), const Gradient& (T::*read)() const,
                                  const std::string& prefix)
{
    map.DefAccessors(
        prefix + "gradient-size", [read](const T& owner) { return (owner.*read)().size; },
        [edit](T& owner, float size) {
            (owner.*edit)().size = size;
            GradientDetail::AfterEdit(owner);
        },
        1.0f);
    map.DefAccessors(
        prefix + "gradient-type", [read](const T& owner) { return static_cast<unsigned>((owner.*read)().type); },
        [edit](T& owner, unsigned type) {
            (owner.*edit)().type = static_cast<GradientType>(type);
            GradientDetail::AfterEdit(owner);
        },
        0u);
    map.DefAccessors(
        prefix + "mirror-gradient", [read](const T& owner) { return (owner.*read)().mirror; },
        [edit](T& owner, bool mirror) {
            (owner.*edit)().mirror = mirror;
            GradientDetail::AfterEdit(owner);
        },
        false);
    map.DefAccessors(
        prefix + "gradient-color", [read](const T& owner) { return ColourStopsToString((owner.*read)().colourStops); },
        [edit](T& owner, std::string_view text) {
            std::vector<ColourStop> stops = ParseColourStops(text, nullptr);
            (owner.*edit)().colourStops = std::move(stops);
            GradientDetail::AfterEdit(owner);
        },
        std::string());
    map.DefAccessors(
        prefix + "gradient-direction", [read](const T& owner) { return DirectionToString((owner.*read)().direction); },
        [edit](T& owner, std::string_view text) {
            const GradientDirection direction = ParseDirection(text, std::string());
            (owner.*edit)().direction = direction;
            GradientDetail::AfterEdit(owner);
        },
        std::string("down"));
}

} // namespace Ondrel::JuceOndrelLib
