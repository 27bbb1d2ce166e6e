#include "ColourGradientFill.h"

#include "AngularGradientImage.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {
namespace {

// Conic images larger than this (in device pixels a side) are not made: the
// painted bounds of a GUI element never come near it.
constexpr int kLargestConicSide = 4096;

} // namespace

void SetGradientFill(juce::Graphics& g, const ColourGradientFill& fill, const juce::Rectangle<float>& paintedBounds)
{
    if (fill.type != GradientType::Angular) {
        g.setGradientFill(fill.colours);
        return;
    }
    // Drawn at the device's resolution, one pixel of margin around what is
    // painted, so that the image's own edge never shows.
    const float scale = std::max(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const juce::Rectangle<float> cover = paintedBounds.getSmallestIntegerContainer().expanded(1).toFloat();
    const int width = std::min(kLargestConicSide, static_cast<int>(std::ceil(cover.getWidth() * scale)));
    const int height = std::min(kLargestConicSide, static_cast<int>(std::ceil(cover.getHeight() * scale)));
    if (width <= 0 || height <= 0 || fill.colours.getNumColours() == 0) {
        g.setGradientFill(fill.colours);
        return;
    }
    const juce::Point<float> origin = cover.getTopLeft();
    const juce::Image image = AngularGradientImage::Get(width, height, (fill.colours.point1 - origin) * scale,
                                                        (fill.colours.point2 - origin) * scale, fill.colours);
    g.setFillType(juce::FillType(image, juce::AffineTransform::scale(1.0f / scale).translated(origin)));
}

} // namespace Ondrel::JuceOndrelLib
