#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Ondrel::JuceOndrelLib {

enum class GradientType : std::int32_t { Linear = 0, Radial = 1, Angular = 2 };

// A JUCE colour gradient with the kind that JUCE itself does not know:
// angular gradients turn about point 1, position 0 lying towards point 2 and
// positions growing clockwise on screen to 1 after a full turn.
struct ColourGradientFill {
    juce::ColourGradient colours;
    GradientType type = GradientType::Linear;
};

// Sets the fill on g: linear and radial as JUCE gradients, angular as an image
// fill of a cached conic image covering paintedBounds (the user-space bounds
// of what the caller is about to fill or stroke).
void SetGradientFill(juce::Graphics& g, const ColourGradientFill& fill, const juce::Rectangle<float>& paintedBounds);

} // namespace Ondrel::JuceOndrelLib
