#pragma once

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::EnvelopeShape {

// Tensions this close to 0 draw a straight line; from kStepTension on a step.
inline constexpr float kStraightTension = 0.0001f;
inline constexpr float kStepTension = 1000.0f;

// The height at x of the segment from (x0, y0) to (x1, y1) bent by tension t: two exponential
// curves, point-symmetric for t and -t, kept between y0 and y1. Callers handle x0 == x1 and steps.
inline float SegmentY(float x, float x0, float y0, float x1, float y1, float t)
{
    if (std::abs(t) < kStraightTension || x1 == x0)
        return y0 + (y1 - y0) * (x1 == x0 ? 1.0f : (x - x0) / (x1 - x0));
    const float u = (x - x0) / (x1 - x0);
    const float y = t < 0.0f ? y0 + (y1 - y0) * std::expm1(t * u) / std::expm1(t)
                             : y1 + (y0 - y1) * std::expm1(-t * (1.0f - u)) / std::expm1(-t);
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

// SegmentY over every case: a vertical segment gives its middle, a tension of kStepTension or
// more a step (y0 when positive, y1 when negative).
inline float SegmentYOrStep(float x, float x0, float y0, float x1, float y1, float t)
{
    if (x1 == x0)
        return (y0 + y1) / 2.0f;
    if (t >= kStepTension)
        return y0;
    if (t <= -kStepTension)
        return y1;
    return SegmentY(x, x0, y0, x1, y1, t);
}

// One step of the exponential bend law of the segment handles: a positive step always lowers the
// bend, by more the more the segment is already bent, and both branches meet at 0.
inline float Bend(float bend, float step, float limit)
{
    const float next = bend < 0.0f ? -std::expm1(std::log(1.0f - bend) + step) : std::expm1(std::log(1.0f + bend) - step);
    return std::clamp(next, -limit, limit);
}

// A colour channel made brighter by 0.4 the way JUCE does it.
inline int Brighter(int channel) { return static_cast<int>(255.0f - static_cast<float>(255 - channel) / 1.4f); }

} // namespace Ondrel::JuceOndrelLib::EnvelopeShape
