/*
 * Plain integer and colour arithmetic without shared state: scaling a rectangle, insetting a hole
 * one axis at a time, and picking a readable text colour.
 */
#include "Tutorials/FocusGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib::Tutorials::FocusGeometry {

namespace {

// Converting an out-of-range double to an integer is undefined behaviour, so both limits are
// tested before the cast.
int32_t ClampToInt32(double value)
{
    constexpr double kLowest = std::numeric_limits<int32_t>::lowest();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    if (!(value > kLowest)) // NaN included
        return std::numeric_limits<int32_t>::lowest();
    if (value >= kHighest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// One axis of the inset: the new start and length.
std::pair<int, int> InsetAxis(int start, int length, int extent)
{
    // The start moves in and the length shrinks by the same shift, so the far edge stays put:
    // start 1, length 50 becomes start 4, length 47.
    const int shift = start <= kBorderMargin ? kBorderMargin - start : 0;
    const int shortened = length - shift;
    // An end on or past the margin loses a full margin: with extent 100, start 60 and length 40
    // give length 36, ending at 96.
    const int kept = start + shortened < extent - kBorderMargin ? shortened : shortened - kBorderMargin;
    return {start + shift, kept};
}

} // namespace

IntRect ScaleOutwards(int32_t x, int32_t y, int32_t w, int32_t h, float scale)
{
    // Doubles keep x + w from overflowing. With x = 3, w = 5 and scale 1.5 the edges 4.5 and 12
    // become 4 and 12, so the width is 8.
    const double s = scale;
    const int32_t left = ClampToInt32(std::floor(static_cast<double>(x) * s));
    const int32_t top = ClampToInt32(std::floor(static_cast<double>(y) * s));
    const int32_t right = ClampToInt32(std::ceil((static_cast<double>(x) + w) * s));
    const int32_t bottom = ClampToInt32(std::ceil((static_cast<double>(y) + h) * s));
    const auto span = [](int32_t from, int32_t to) {
        return ClampToInt32(static_cast<double>(to) - static_cast<double>(from));
    };
    return IntRect{left, top, span(left, right), span(top, bottom)};
}

juce::Rectangle<int> InsetHole(const juce::Rectangle<int>& hole, int overlayWidth, int overlayHeight)
{
    const auto [x, w] = InsetAxis(hole.getX(), hole.getWidth(), overlayWidth);
    const auto [y, h] = InsetAxis(hole.getY(), hole.getHeight(), overlayHeight);
    return {x, y, w, h};
}

juce::Colour TextColourFor(juce::Colour focusColour)
{
    const int brightest = std::max({focusColour.getRed(), focusColour.getGreen(), focusColour.getBlue()});
    // A brightest component of 229 gives about 0.898 and white text; 230 gives about 0.902 and
    // black.
    return brightest * (1.0f / 255.0f) > 0.9f ? juce::Colours::black : juce::Colours::white;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials::FocusGeometry
