#pragma once
// Filling rectangles with the current colour by blending rows straight into the
// software renderer's target, several channels at a time, instead of pixel by pixel.

namespace juce {
class Graphics;
template <typename> class RectangleList;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// Fills `area` with g's current colour, with exactly the pixels of g.fillRectList (area),
// when the target is a software RGB or ARGB image, the transform a whole-pixel
// translation, the fill a colour and the clip a list of rectangles; returns false
// (nothing drawn) otherwise, so the caller fills through juce::Graphics.
bool FillRectanglesDirect(juce::Graphics& g, const juce::RectangleList<int>& area);

} // namespace Ondrel::JuceOndrelLib
