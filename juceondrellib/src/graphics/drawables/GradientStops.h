#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// Stop operations on a colour gradient (the knob lays gradients along its arcs with them).
// Every stop position p becomes 1 - p, the order of the stops reversed.
void ReverseColourStops(juce::ColourGradient& gradient);
// Every stop position multiplied by factor: below 1 the last colour is
// repeated at 1; above 1 the stops beyond 1 go and the colour there is kept at 1.
void StretchColourStops(juce::ColourGradient& gradient, float factor);

} // namespace Ondrel::JuceOndrelLib
