#pragma once

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

// Text drawn at a GUI scale under 1 stays readable: a font height that the scale took under this
// many pixels is raised to it, never above the height it has at scale 1.
constexpr float kSmallestScaledFontHeight = 9.0f;

inline float ReadableFontHeight(float scaledHeight, float scale)
{
    if (!(scale > 0.0f && scale < 1.0f) || !(scaledHeight < kSmallestScaledFontHeight))
        return scaledHeight;
    return std::max(scaledHeight, std::min(kSmallestScaledFontHeight, scaledHeight / scale));
}

} // namespace Ondrel::JuceOndrelLib
