#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib::AngularGradientImage {

// A width x height ARGB image of the conic gradient about centre: a pixel's
// colour position is its angle about centre, clockwise on screen from the
// direction of towards, divided by a full turn. Images are cached by size,
// points and colours (a few recent ones), so repainting the same shape costs
// a lookup. Safe to call from the message thread and a render thread.
juce::Image Get(int width, int height, juce::Point<float> centre, juce::Point<float> towards,
                const juce::ColourGradient& colours);

// Drops every cached image.
void ClearCache();

} // namespace Ondrel::JuceOndrelLib::AngularGradientImage
