/*
 * Turns positions from 0 to 1 into parameter values through tables of evenly spaced points joined
 * by straight lines. The call operator goes from position to value and Inverse goes back over the
 * same points, so changing a point affects both directions.
 */
#include "ParameterCurves.h"

#include "TempoDivision.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

float ValueCurve::operator()(float x) const
{
    const int n = mCount - 1;
    if (!(x >= 0.0f)) // also a value that is not a number
        return mPoints[0];
    if (x >= 1.0f)
        return mPoints[n];
    // Cutoff has seven points, so n = 6: x = 0.25 scales to 1.5, and halfway between 30 and 100
    // lies 65. Below x = 1 the index is at most n - 1, so index + 1 exists.
    const float scaled = x * static_cast<float>(n);
    const int index = static_cast<int>(scaled);
    const float fraction = scaled - static_cast<float>(index);
    return mPoints[index] + fraction * (mPoints[index + 1] - mPoints[index]);
}

float ValueCurve::Inverse(float y) const
{
    const int n = mCount - 1;
    if (y >= mPoints[n])
        return 1.0f;
    // NaN fails both comparisons and ends here as 0.
    if (!(y >= mPoints[0]))
        return 0.0f;
    // Looks for the first point above y, which needs points that rise. On Cutoff, y = 65 stops at
    // d = 2 and gives 1/6 + 35 / (6 * 70) = 0.25.
    int d = 1;
    while (d < n && !(mPoints[d] > y))
        ++d;
    const float p = mPoints[d - 1];
    return static_cast<float>(d - 1) / static_cast<float>(n) + (y - p) / (static_cast<float>(n) * (mPoints[d] - p));
}

namespace Curves {
const ValueCurve Amount{0, 0.01f, 0.025f, 0.05f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.8f, 1};
const ValueCurve FineTune{0.9438743f, 0.9615f, 0.9804f, 0.9852f, 0.99f, 1, 1.01f, 1.015f, 1.02f, 1.04f, 1.0594631f};
const ValueCurve LowFrequency{0.03f, 0.05f, 0.1f, 0.3f, 0.5f, 1, 3, 5, 10, 20, 30};
const ValueCurve PulseWidth{0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.46f, 0.38f, 0.3f, 0.2f, 0.02f};
const ValueCurve Cutoff{10, 30, 100, 300, 1000, 3000, 20000};
const ValueCurve Notch{0.25f, 1.0f / 3.0f, 0.5f, 1, 2, 3, 4};
const ValueCurve Resonance{0, 0.1f, 0.2f, 0.5f, 1, 2, 3, 5, 10, 15, 20};
const ValueCurve SteepResonance{0, 1, 5, 12, 17, 19, 19.2f, 19.6f, 19.8f, 19.99f, 20};
const ValueCurve Attack{0.5f, 5, 10, 50, 100, 500, 1000, 5000, 10000};
const ValueCurve Decay{1, 7, 20, 50, 100, 500, 1000, 5000, 30000};
const ValueCurve Linear{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
const ValueCurve Lag{0.01f, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 5000};
const ValueCurve NoiseColour{0.99f, 0.98f, 0.95f, 0.9f, 0.85f, 0.8f, 0.7f, 0.6f, 0.5f, 0.3f, 0};
const ValueCurve Rate{0.001f, 0.1f, 0.5f, 1, 2, 5, 10, 12, 15, 20, 100};
// With 21 points, zero sits at index 10, so x = 0.5 gives exactly 0.
const ValueCurve Bipolar{-1, -0.8f, -0.7f, -0.5f, -0.3f, -0.2f, -0.1f, -0.05f, -0.025f, -0.01f, 0, 0.01f, 0.025f,
    0.05f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.8f, 1};
const ValueCurve DelayTime{1, 20, 50, 70, 100, 200, 500, 700, 1000, 2000, 3000};
const ValueCurve Mix{0, 0.01f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1};
const ValueCurve Volume{-200, -80, -60, -40, -30, -20, -10, 0, 5, 10, 20};
const ValueCurve SequencerWidth{0.001f, 0.01f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.99f};
} // namespace Curves

int64_t TempoDivision(float x)
{
    return TempoDivisions::OfKnob(x);
}

} // namespace Ondrel::Processor
