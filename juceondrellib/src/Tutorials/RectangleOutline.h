#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Ondrel::JuceOndrelLib::Tutorials {

// The outline of a list of disjoint rectangles with positive sizes: one
// closed, clockwise (on screen) sub-path of straight lines around each group
// of rectangles that touch along an edge or at a corner. Rectangles join the
// first group they touch, in list order; groups are never merged.
// naturallyClosed, when given, tells whether every walk came back to its
// start; a walk that does not within its step bound is closed where it is.
juce::Path toOutlinePath(const std::vector<juce::Rectangle<int>>& rectangles, bool* naturallyClosed = nullptr);

} // namespace Ondrel::JuceOndrelLib::Tutorials
