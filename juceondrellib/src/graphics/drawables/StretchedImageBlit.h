#pragma once
// Drawing an opaque image stretched into a rectangle by writing the software
// renderer's target directly: the bilinear weights of each column are worked
// out once per span instead of once per pixel.

namespace juce {
class Graphics;
class Image;
template <typename> class Rectangle;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// Draws `image` (RGB) stretched over `target` with exactly the pixels of
// g.drawImage (image, target..., 0, 0, image width, image height, false) when the target
// is a software RGB image, the transform a translation or an axis-aligned scale, the
// colour opaque and the resampling not low; returns false (nothing drawn) otherwise,
// so the caller draws through juce::Graphics.
bool DrawStretchedOpaqueImage(juce::Graphics& g, const juce::Image& image, const juce::Rectangle<int>& target);

} // namespace Ondrel::JuceOndrelLib
