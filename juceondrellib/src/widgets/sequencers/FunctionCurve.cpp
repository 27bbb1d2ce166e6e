/*
 * Turns an x position on a curve segment into a level and keeps no state between calls. A
 * zero-width segment gives its start level before the division by its width. Otherwise Evaluate
 * turns x into a fraction t and either hands it to the S-shaped helper or blends the two levels
 * itself, with straight lines and holds returning ahead of the exponential.
 */
#include "widgets/sequencers/FunctionCurve.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Scales the S-curve's exponent so that the largest curvature gives a steep but finite step.
constexpr float kSCurveSteepness = 0.28721693f;

float SCurve(float y0, float y1, float t, float curvature, float maxTension)
{
    const float magnitude = curvature >= 0.0f ? curvature : -curvature;
    // Without a positive limit every curvature is the plain half cosine.
    const float exponent =
        maxTension > 0.0f ? maxTension * kSCurveSteepness * (std::exp(1.5f * magnitude / maxTension) - 1.0f) + 1.0f
                          : 1.0f;
    const float shape = curvature >= 0.0f
                            ? 0.5f - 0.5f * static_cast<float>(std::cos(kPi * std::pow(t, exponent)))
                            : 0.5f + 0.5f * static_cast<float>(std::cos(kPi * std::pow(1.0f - t, exponent)));
    return y0 + (y1 - y0) * shape;
}

} // namespace

float FunctionCurve::Evaluate(float x0, float y0, float x1, float y1, float x, float curvature, bool sCurve,
                              float maxTension)
{
    if (x0 == x1)
        return y0;
    const float t = (x - x0) / (x1 - x0);
    if (sCurve)
        return SCurve(y0, y1, t, curvature, maxTension);
    if (curvature == 0.0f)
        return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    if (curvature >= kHoldCurvature)
        return y0;
    if (curvature <= -kHoldCurvature)
        return y1;
    // Both forms keep the exponent at or below zero for t in 0..1, so expm1 cannot overflow. With
    // levels 0 and 1, curvature 2 gives about 0.27 at t = 0.5.
    const float y = curvature < 0.0f
                        ? y0 + (y1 - y0) * std::expm1(curvature * t) / std::expm1(curvature)
                        : y1 + (y0 - y1) * std::expm1(-curvature * (1.0f - t)) / std::expm1(-curvature);
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

} // namespace Ondrel::JuceOndrelLib
