#pragma once

#include <cstddef>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The magnitude responses the EQ spectrum draws, one dB value per pixel
// column evaluated at the column's frequency (0 Hz past the end of the
// frequency table): products of analogue second-order sections (the Audio EQ
// Cookbook's shelves, peak, low-pass and high-pass prototypes), summed as
// logarithms. Pure and single precision.
namespace EQResponseCurves {

// Squared magnitudes at x = (f / f0)^2; a = 10^(gain / 40), invQ2 = 1 / Q^2.
float LowShelf(float x, float a, float invQ2);
float HighShelf(float x, float a, float invQ2);
float Peak(float x, float a, float invQ2);
float LowPass(float x, float invQ2);
float HighPass(float x, float invQ2);

// The three-band EQ: frequencies in Hz, gains in dB, shelf curves 0 .. 1
// (0: plain shelf, 1: corner dip of 90 % of the gain), bell Q as is.
struct EqBands {
    float lowFrequency = 100.0f;
    float lowGain = 0.0f;
    float lowCurve = 0.0f;
    float bellFrequency = 1000.0f;
    float bellGain = 0.0f;
    float bellQ = 1.0f;
    float highFrequency = 10000.0f;
    float highGain = 0.0f;
    float highCurve = 0.0f;
};

// A low-pass and a high-pass section; an absent one passes everything.
struct PassFilters {
    bool lowPassOn = true;
    float lowPassFrequency = 20000.0f;
    float lowPassQ = 0.5f;
    bool highPassOn = true;
    float highPassFrequency = 20.0f;
    float highPassQ = 0.5f;
};

// The bell's Q of a normalised value n (clamped to 0 .. 1): 0.1 .. 12 on an exponential curve.
float BellQ(float normalised);
// A filter's Q of a normalised resonance (clamped to 0 .. 1): 0.5 .. about 27.5.
float ResonanceQ(float normalised);

// out gets columns values; column j at frequencies[j], 0 Hz past its end.
void ComputeEq(const EqBands& bands, const std::vector<float>& frequencies, size_t columns, std::vector<float>& out);
void ComputeFilters(const PassFilters& filters, const std::vector<float>& frequencies, size_t columns,
                    std::vector<float>& out);

} // namespace EQResponseCurves

} // namespace Ondrel::JuceOndrelLib
