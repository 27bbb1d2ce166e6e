#pragma once

#include "graphics/ColourGradientFill.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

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
};

} // namespace Ondrel::JuceOndrelLib
