// The pitch measure the bank's tests listen with, on tones whose pitch is known.
#include "AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Line {
    double frequency;
    double amplitude;
};

std::vector<float> Tone(const std::vector<Line>& lines, double rate, double seconds)
{
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        double sum = 0.0;
        for (const Line& line : lines)
            sum += line.amplitude * std::sin(2.0 * M_PI * line.frequency * static_cast<double>(i) / rate + line.frequency);
        samples[i] = static_cast<float>(sum);
    }
    return samples;
}

// A key's harmonics at 1/n: its first six.
std::vector<Line> Key(double f0, double level)
{
    std::vector<Line> lines;
    for (int n = 1; n <= 6; ++n)
        lines.push_back({f0 * n, level / n});
    return lines;
}

double WindowPitch(const std::vector<float>& samples, double rate, double expected)
{
    return AudioMeasures::Pitch(samples, static_cast<size_t>(0.1 * rate), static_cast<size_t>(0.02 * rate), rate, 0.03,
                                expected / 4.5, std::min(expected * 1.7, 0.4 * rate));
}

class PitchAtRate : public ::testing::TestWithParam<double> {};

// A bent key under a reverb that still rings the pitch before the bend (a line at two and a half
// times the key, 10 dB under it): the key's pitch, not the period the two share an octave down.
TEST_P(PitchAtRate, AKeyOverATailOfAnotherPitchReadsTheKey)
{
    const double rate = GetParam();
    std::vector<Line> lines = Key(235.0, 0.3);
    lines.push_back({587.5, 0.3 * std::pow(10.0, -10.0 / 20.0)});
    EXPECT_NEAR(WindowPitch(Tone(lines, rate, 0.5), rate, 235.0), 235.0, 1.0);
}

// A sound whose weight lies an octave under its key (a sub-oscillator) reads that octave.
TEST_P(PitchAtRate, ASubOctaveThatSoundsReadsTheSubOctave)
{
    const double rate = GetParam();
    std::vector<Line> lines = Key(235.0, 0.3);
    lines.push_back({117.5, 0.15});
    EXPECT_NEAR(WindowPitch(Tone(lines, rate, 0.5), rate, 235.0), 117.5, 1.0);
}

TEST_P(PitchAtRate, APlainKeyReadsItsPitch)
{
    const double rate = GetParam();
    for (const double f0 : {65.4, 261.6, 1046.5})
        EXPECT_NEAR(WindowPitch(Tone(Key(f0, 0.3), rate, 0.5), rate, f0), f0, f0 * 0.003) << f0;
}

INSTANTIATE_TEST_SUITE_P(Rates, PitchAtRate, ::testing::Values(44100.0, 48000.0, 96000.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

} // namespace
