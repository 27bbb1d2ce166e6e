#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Test support: what a rendered tone contains.
namespace ToneAnalysis {

// The magnitude of one frequency in the samples (a single Hann-windowed DFT bin).
inline double Magnitude(const std::vector<float>& samples, double frequency, double rate)
{
    double re = 0.0;
    double im = 0.0;
    const double step = 2.0 * M_PI * frequency / rate;
    const double n = static_cast<double>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n);
        re += window * samples[i] * std::cos(step * static_cast<double>(i));
        im -= window * samples[i] * std::sin(step * static_cast<double>(i));
    }
    return std::hypot(re, im);
}

// The strongest frequency within two semitones of the expected one (0.25 Hz grid).
inline double StrongestNear(const std::vector<float>& samples, double expected, double rate)
{
    double best = 0.0;
    double bestMagnitude = -1.0;
    for (double f = expected / std::pow(2.0, 2.0 / 12.0); f <= expected * std::pow(2.0, 2.0 / 12.0); f += 0.25) {
        const double magnitude = Magnitude(samples, f, rate);
        if (magnitude > bestMagnitude) {
            bestMagnitude = magnitude;
            best = f;
        }
    }
    return best;
}

inline float PeakOf(const std::vector<float>& samples, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The instrument's default patch plays its oscillators one octave below the key
// ("1 Octave Below"): C4 sounds at C3.
inline constexpr double kC4Fundamental = 130.8128;

// The factory bank's "Default" preset, which a new instance of the plug-in starts
// from, plays every key at its own pitch: C4 sounds at C4.
inline constexpr double kDefaultPresetC4 = 261.6256;

} // namespace ToneAnalysis
