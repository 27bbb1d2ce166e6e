#pragma once
// Drawing an opaque image unscaled by copying its rows straight into the
// software renderer's target, skipping the renderer's per-frame clip edge
// table and pixel-by-pixel start of every row.

namespace juce {
class Graphics;
class Image;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// Copies `image` (RGB) to (x, y) of the current origin when the target is a software
// image of the same format, the transform a whole-pixel translation, the clip a list of
// rectangles and the colour opaque; returns false (nothing drawn) otherwise, so the
// caller draws through juce::Graphics. The pixels are those of Graphics::drawImageAt.
bool BlitOpaqueImage(juce::Graphics& g, const juce::Image& image, int x, int y);

} // namespace Ondrel::JuceOndrelLib
