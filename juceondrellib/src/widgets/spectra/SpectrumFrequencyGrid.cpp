/*
 * Works out the x positions of vertical grid lines and the positioned texts of frequency labels
 * for a frequency range spread over a number of display points. Build empties both lists, turns
 * away unusable input and hands over to a logarithmic or a linear variant, each with its own
 * mapping from frequency to x. Both variants append to the shared lists, and their line counts are
 * worked out beforehand and capped.
 */
#include "widgets/spectra/SpectrumFrequencyGrid.h"

#include "widgets/spectra/SpectrumAnalysis.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Bounds the tables for absurd ranges (a line list of a few dozen is the norm).
constexpr long kMostLines = 256;

// A line count worked out in float, held within 0..kMostLines before it becomes an integer: the
// cast of a float beyond long's range (an absurd top frequency) is undefined.
long BoundedCount(float count)
{
    // Written as a negated comparison so that NaN also gives 0.
    if (!(count > 0.0f))
        return 0;
    return count >= static_cast<float>(kMostLines) ? kMostLines : static_cast<long>(count);
}

std::string FrequencyText(float frequency)
{
    const long hz = static_cast<long>(frequency);
    return hz < 1000 ? std::to_string(hz) + "Hz" : std::to_string(hz / 1000) + "kHz";
}

} // namespace

void SpectrumFrequencyGrid::Build(bool logAxis, float lowFrequency, float highFrequency, size_t pointCount)
{
    // Cleared before the checks, so rejected input leaves an empty grid and not the previous one.
    // The negated comparisons also reject NaN.
    mLines.clear();
    mLabels.clear();
    if (pointCount < 2 || !(highFrequency > lowFrequency) || !(lowFrequency > 0.0f))
        return;
    if (logAxis)
        BuildLog(lowFrequency, highFrequency, pointCount);
    else
        BuildLinear(lowFrequency, highFrequency, pointCount);
}

void SpectrumFrequencyGrid::BuildLog(float low, float high, size_t points)
{
    // With FastLog2 acting as a logarithm, adding the log of 1 / low subtracts the log of low: low
    // lands at x = 0 and high at points - 1.
    const float offset = SpectrumAnalysis::FastLog2(1.0f / low);
    const float span = SpectrumAnalysis::FastLog2(high / low);
    const auto x = [&](float f) {
        return (SpectrumAnalysis::FastLog2(f) + offset) * static_cast<float>(points - 1) / span;
    };
    const long count = BoundedCount(std::floor(high / 10000.0f - 1.0f) - std::ceil(low / 10.0f - 1.0f) + 27.0f);
    // The small addend moves a low edge lying exactly on a multiple of ten to the next one: 20 Hz
    // starts at 30.
    float frequency = 10.0f * std::ceil(low / 10.0f + 0.000001f);
    float decade = 100.0f;
    float step = 10.0f;
    for (long i = 0; i < count; ++i) {
        float line = frequency;
        // At a decade the line jumps to twice its value and the step grows tenfold: after 90 comes
        // 200, then 300, which leaves 100 to its label.
        if (frequency >= decade) {
            line = 2.0f * decade;
            decade *= 10.0f;
            step *= 10.0f;
        }
        const long multiple = static_cast<long>(line / step);
        mLines.push_back({x(line), multiple == 8 || multiple == 9});
        frequency = line + step;
    }
    for (float f : {100.0f, 1000.0f, 10000.0f})
        mLabels.push_back({x(f), FrequencyText(f)});
}

void SpectrumFrequencyGrid::BuildLinear(float low, float high, size_t points)
{
    const auto x = [&](float f) { return (f - low) * static_cast<float>(points) / (high - low); };
    const long k = BoundedCount(std::floor(high / 1000.0f) - std::floor(low / 1000.0f));
    // One kHz mark in five becomes a label: for 20 Hz to 20 kHz, k is 20, giving 4 labels and 16
    // lines.
    const long labels = static_cast<long>(std::floor(0.2f * static_cast<float>(k)));
    float frequency = 1000.0f;
    for (long i = 0; i < k - labels; ++i) {
        mLines.push_back({x(frequency), false});
        const float next = frequency + 1000.0f;
        // Skips multiples of 5 kHz: after 4000, next is 5000 with remainder 0, so 6000 follows.
        frequency = std::fmod(next / 1000.0f, 5.0f) < 0.5f ? next + 1000.0f : next;
    }
    for (long i = 1; i <= labels; ++i) {
        const float f = 5000.0f * static_cast<float>(i);
        mLabels.push_back({x(f), FrequencyText(f)});
    }
}

} // namespace Ondrel::JuceOndrelLib
