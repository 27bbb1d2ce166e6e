/*
 * Turns EQ and filter settings into dB curves, one value per pixel column. The section functions
 * take squared frequency ratios and return squared magnitudes, so 10 * log10 gives dB without a
 * square root and sections in series add up as logarithms. ComputeEq and ComputeFilters work out
 * what is constant for the curve once, then loop over the columns.
 */
#include "widgets/spectra/EQResponseCurves.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::EQResponseCurves {

namespace {

// log2(10) / 40: a = 2^(kGainToExponent * gain) = 10^(gain / 40).
constexpr float kGainToExponent = 0.0830482f;
// The corner peaks dip by 90 % of the shelf gain.
constexpr float kCornerGainToExponent = -0.07474338f;
// 1 / Q^2 of Q = 1 / sqrt(2).
constexpr float kCornerInvQ2 = 1.9999999f;

float Square(float v)
{
    return v * v;
}

float FrequencyAt(const std::vector<float>& frequencies, size_t column)
{
    return column < frequencies.size() ? frequencies[column] : 0.0f;
}

float Ratio2(float f, float f0)
{
    return Square(f / f0);
}

} // namespace

float LowShelf(float x, float a, float invQ2)
{
    // At x = 0 this is a^4, and 10 * log10(a^4) = 40 * log10(a) is the full gain; far above the
    // corner it falls to 1, which is 0 dB.
    return a * a * (Square(a - x) + a * x * invQ2) / (Square(1.0f - a * x) + a * x * invQ2);
}

float HighShelf(float x, float a, float invQ2)
{
    return a * a * (Square(1.0f - a * x) + a * x * invQ2) / (Square(a - x) + a * x * invQ2);
}

float Peak(float x, float a, float invQ2)
{
    return (Square(1.0f - x) + x * a * a * invQ2) / (Square(1.0f - x) + x * invQ2 / (a * a));
}

float LowPass(float x, float invQ2)
{
    return 1.0f / (Square(1.0f - x) + x * invQ2);
}

float HighPass(float x, float invQ2)
{
    return x * x / (Square(1.0f - x) + x * invQ2);
}

float BellQ(float normalised)
{
    const float n = std::clamp(normalised, 0.0f, 1.0f);
    // n = 0.5 gives a Q of about 1.0, so half of the range serves wide bells.
    return 0.1f + 11.9f * (std::exp(5.0f * n) - 1.0f) / (std::exp(5.0f) - 1.0f);
}

float ResonanceQ(float normalised)
{
    const float n = std::clamp(normalised, 0.0f, 1.0f);
    // r runs from 0 to 1 and rises fastest at the start: n = 0.5 gives about 0.756 and a Q of
    // about 1.94.
    const float r = (std::exp(-2.26f * n) - 1.0f) / (std::exp(-2.26f) - 1.0f);
    return 1.0f / (2.0f - 1.9636412f * r);
}

void ComputeEq(const EqBands& b, const std::vector<float>& frequencies, size_t columns, std::vector<float>& out)
{
    out.resize(columns);
    // Curve 0 gives a Q of 0.4, curve 1 gives 0.707.
    const float lowQ = 0.4f + 0.307f * b.lowCurve;
    const float highQ = 0.4f + 0.307f * b.highCurve;
    const float lowInvQ2 = 1.0f / (lowQ * lowQ);
    const float highInvQ2 = 1.0f / (highQ * highQ);
    const float bellInvQ2 = 1.0f / (b.bellQ * b.bellQ);
    const float lowA = std::exp2(kGainToExponent * b.lowGain);
    const float highA = std::exp2(kGainToExponent * b.highGain);
    const float bellA = std::exp2(kGainToExponent * b.bellGain);
    // The sign is opposite to the shelf's: curve 1 with +10 dB puts a -9 dB peak on the corner
    // frequency, and curve 0 gives a = 1, a flat peak.
    const float lowCornerA = std::exp2(kCornerGainToExponent * b.lowCurve * b.lowGain);
    const float highCornerA = std::exp2(kCornerGainToExponent * b.highCurve * b.highGain);
    for (size_t j = 0; j < columns; ++j) {
        const float f = FrequencyAt(frequencies, j);
        const float xL = Ratio2(f, b.lowFrequency);
        const float xH = Ratio2(f, b.highFrequency);
        const float xB = Ratio2(f, b.bellFrequency);
        out[j] = 10.0f * (std::log10(LowShelf(xL, lowA, lowInvQ2)) + std::log10(HighShelf(xH, highA, highInvQ2)) +
                          std::log10(Peak(xB, bellA, bellInvQ2)) + std::log10(Peak(xL, lowCornerA, kCornerInvQ2)) +
                          std::log10(Peak(xH, highCornerA, kCornerInvQ2)));
    }
}

void ComputeFilters(const PassFilters& p, const std::vector<float>& frequencies, size_t columns,
                    std::vector<float>& out)
{
    out.resize(columns);
    const float lowInvQ2 = 1.0f / (p.lowPassQ * p.lowPassQ);
    const float highInvQ2 = 1.0f / (p.highPassQ * p.highPassQ);
    for (size_t j = 0; j < columns; ++j) {
        const float f = FrequencyAt(frequencies, j);
        // With both sections off the sum stays 0, a line at 0 dB.
        float value = 0.0f;
        if (p.lowPassOn)
            value += std::log10(LowPass(Ratio2(f, p.lowPassFrequency), lowInvQ2));
        if (p.highPassOn)
            value += std::log10(HighPass(Ratio2(f, p.highPassFrequency), highInvQ2));
        out[j] = 10.0f * value;
    }
}

} // namespace Ondrel::JuceOndrelLib::EQResponseCurves
