#pragma once

#include "WaveReading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Measures of a rendered audition that stand in for listening: levels, the
// pitch of a stretch of sound and how it moves. The measures that go over
// every sample compile optimised (AudioMeasures.cpp, library orvex_test_audio)
// though the test programs do not: the bank's tests take them over every render.
namespace AudioMeasures {

inline double ToDecibels(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-12));
}

bool AllFinite(const std::vector<float>& samples);

// The channels' mean: what a mono speaker plays.
std::vector<float> Mid(const WaveChannels& wave);

// The samples of all channels whose magnitude reaches fullScale.
size_t Clipped(const WaveChannels& wave, float fullScale);

// The largest magnitude of all channels, and of a stretch of samples.
double Peak(const WaveChannels& wave);
double Peak(const std::vector<float>& samples, size_t begin, size_t end);

double Rms(const std::vector<float>& samples, size_t begin, size_t end);

// The magnitude of one frequency over a stretch (Hann window).
double LineLevel(const std::vector<float>& samples, size_t begin, size_t length, double frequency, double rate);

// The squared difference of a stretch against itself `lag` samples later, for every lag from 0 to
// maxLag (the stretch and maxLag samples after it must be there): the two energies from running sums,
// the cross term as one correlation through the FFT, which a window at a high rate needs (the direct
// sum costs length x maxLag products a window).
std::vector<double> LagDifferences(const std::vector<float>& samples, size_t begin, size_t length, size_t maxLag);

// The fundamental of a stretch by the cumulative-mean-normalised difference
// (the YIN method): the shortest lag whose dip comes within `margin` of the
// deepest one, at its own deepest point; 0 when no period stands out (noise,
// silence). A key with a tail that still rings an earlier pitch (a reverb
// after a bend) shares a longer period with it than its own: a period whose
// fundamental the stretch does not hold (a tenth of the line an octave up, or
// less) gives way to the half period, where the difference dips too.
double Pitch(const std::vector<float>& samples, size_t begin, size_t length, double rate, double margin = 0.03,
             double lowest = 25.0, double highest = 2500.0);

inline double MidiFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Distance in cents between two frequencies, folded into one octave (-600..600):
// a sound may sit an octave or two away from its key.
inline double PitchClassCents(double frequency, double reference)
{
    double cents = std::fmod(1200.0 * std::log2(frequency / reference), 1200.0);
    if (cents > 600.0)
        cents -= 1200.0;
    if (cents < -600.0)
        cents += 1200.0;
    return cents;
}

} // namespace AudioMeasures
