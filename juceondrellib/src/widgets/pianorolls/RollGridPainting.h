#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib::RollGridPainting {

// The background of a roll of rows x steps over width x height pixels: one
// band every 4 steps (none below 4 steps), dark and light in turn, painted
// row by row so that rowColour (row, band colour) may shade a row.
void FillBands(juce::Graphics& g, int width, int height, int rows, int steps, juce::Colour dark, juce::Colour light,
               const std::function<juce::Colour(int, juce::Colour)>& rowColour);

// One-pixel lines at every step's left edge and every row's top edge.
void FillGridLines(juce::Graphics& g, int width, int height, int rows, int steps, juce::Colour colour);

// The shade of a black key's row: red, green and blue times 0.833333, truncated.
juce::Colour DarkenedForBlackKey(juce::Colour colour);

} // namespace Ondrel::JuceOndrelLib::RollGridPainting
