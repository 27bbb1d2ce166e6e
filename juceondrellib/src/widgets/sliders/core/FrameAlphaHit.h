#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// Whether a click at (x, y) on a width x height widget showing frame stretched
// over it lands on a pixel of alpha 64 or more (no frame or no size: a hit).
inline bool FrameAlphaHit(const juce::Image& frame, int x, int y, int width, int height)
{
    if (!frame.isValid() || width <= 0 || height <= 0)
        return true;
    const int px = static_cast<int>(static_cast<double>(x) * frame.getWidth() / width);
    const int py = static_cast<int>(static_cast<double>(y) * frame.getHeight() / height);
    return frame.getPixelAt(px, py).getARGB() >= 0x40000000u;
}

} // namespace Ondrel::JuceOndrelLib
