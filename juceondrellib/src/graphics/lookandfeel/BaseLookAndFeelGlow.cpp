// The glow painters and the tooltip of BaseLookAndFeel.
#include "BaseLookAndFeel.h"

#include "log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

juce::Colour WithAlphaScaled(juce::Colour colour, float factor)
{
    const float alpha = std::min(255.0f, std::round(colour.getAlpha() * factor));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

const juce::PathStrokeType kGlowStroke(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
const juce::PathStrokeType kLineStroke(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

juce::PathStrokeType Widened(const juce::PathStrokeType& stroke, float width)
{
    juce::PathStrokeType result(stroke);
    result.setStrokeThickness(width);
    return result;
}

} // namespace

void BaseLookAndFeel::DrawGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    const std::pair<float, float> passes[] = {{1.0f, 0.02f}, {0.8f, 0.04f}, {0.65f, 0.06f}, {0.4f, 0.1f}};
    for (const auto& [width, factor] : passes) {
        g.setColour(WithAlphaScaled(colour, factor));
        g.strokePath(path, Widened(kGlowStroke, thickness * width));
    }
}

void BaseLookAndFeel::DrawGradientGlow(juce::Graphics& g, const juce::Path& path, juce::ColourGradient& gradient,
                                       float thickness)
{
    const std::pair<float, float> passes[] = {{0.4f, 0.2f}, {0.65f, 0.5f}, {0.8f, 0.6f}, {1.0f, 0.8f}};
    for (const auto& [width, factor] : passes) {
        for (int i = 0; i < gradient.getNumColours(); ++i)
            gradient.setColour(i, WithAlphaScaled(gradient.getColour(i), factor));
        g.setGradientFill(gradient);
        g.strokePath(path, Widened(kGlowStroke, thickness * width));
    }
}

void BaseLookAndFeel::StrokePathWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                         float thickness)
{
    StrokePathTypeWithGlow(g, path, colour, Widened(kLineStroke, thickness), thickness);
}

void BaseLookAndFeel::StrokePathWithGradientGlow(juce::Graphics& g, const juce::Path& path,
                                                 const juce::ColourGradient& gradient, float thickness)
{
    juce::ColourGradient halo(gradient);
    DrawGradientGlow(g, path, halo, thickness);
    g.setGradientFill(gradient);
    g.strokePath(path, Widened(kLineStroke, thickness));
}

void BaseLookAndFeel::StrokePathTypeWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                             const juce::PathStrokeType& stroke, float glowThickness)
{
    DrawGlow(g, path, colour, glowThickness);
    g.setColour(colour);
    g.strokePath(path, stroke);
}

void BaseLookAndFeel::FillPathWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                       float thickness)
{
    DrawGlow(g, path, colour, thickness);
    g.setColour(colour);
    g.fillPath(path);
}

void BaseLookAndFeel::drawTooltip(juce::Graphics&, const juce::String&, int, int)
{
    OLOG("gui", CLog::kError, "A reactiver si c'est necessaire");
}

} // namespace Ondrel::JuceOndrelLib
