#pragma once

#include "Tutorials/TutorialRecords.h"

#include <juce_graphics/juce_graphics.h>

// Geometry rules of the tutorial focus overlay, kept apart from the component
// so they can be checked on their own.
namespace Ondrel::JuceOndrelLib::Tutorials::FocusGeometry {

// Pixels a hole keeps from the overlay's borders, so that its outline stays visible.
inline constexpr int kBorderMargin = 4;

// The smallest whole-pixel rectangle holding the design rectangle times
// scale (floor of the top-left, ceiling of the bottom-right), clamped to the
// int32 range.
IntRect ScaleOutwards(int32_t x, int32_t y, int32_t w, int32_t h, float scale);

// The hole kept kBorderMargin pixels from the left and top borders and
// pulled in by kBorderMargin near the right and bottom ones.
juce::Rectangle<int> InsetHole(const juce::Rectangle<int>& hole, int overlayWidth, int overlayHeight);

// Black on a bright focus colour (its brightest component above 0.9), else white.
juce::Colour TextColourFor(juce::Colour focusColour);

} // namespace Ondrel::JuceOndrelLib::Tutorials::FocusGeometry
