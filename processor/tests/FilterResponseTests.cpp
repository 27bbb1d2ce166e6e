// The filter's frequency response measured through the processor's own
// interface (see FilterBench): every type at 1 kHz against its design.
#include "FilterBench.h"

#include "../../basictools/tests/support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Ondrel::Processor::Testing {
namespace {

constexpr double kRate = MeasurementBench::kRate;
constexpr double kCutoff = 1000.0;
using Type = FilterBench::Type;
constexpr Type kNotchType = FilterBench::kNotchType;
constexpr Type kBandPass = FilterBench::kBandPass;
constexpr Type kHighPass = FilterBench::kHighPass;
constexpr Type kLowPass = FilterBench::kLowPass;
constexpr Type kLadder = FilterBench::kLadder;

double Db(double gain) { return 20.0 * std::log10(gain); }

// The designed responses at the cutoff, from the knob values.
double GainAtCutoff(const Type& type, float resonance, float notch)
{
    const double r = Curves::Resonance(resonance);
    const double rho = Curves::Notch(notch);
    if (type.knob == kLadder.knob) {
        const double k = std::min(0.2 * Curves::SteepResonance(resonance), 4.0);
        return 2.0 / std::fabs(4.0 - k); // 1/((1 + s/wc)^4 + k) at s = j wc, doubled at the output
    }
    if (type.knob == kBandPass.knob)
        return 1.0;
    if (type.knob == kNotchType.knob)
        return (r + 0.01) * std::fabs(rho * rho - 1.0) / rho;
    return 4.0 * r + 0.707; // low- and high-pass: Q
}

// Where the notch's zero falls after the bilinear transform prewarped at the cutoff.
double NotchFrequency(float notch)
{
    return kRate / M_PI * std::atan(Curves::Notch(notch) * std::tan(M_PI * kCutoff / kRate));
}

TEST(FilterResponse, EveryTypeMatchesItsDesignAtTheCutoffAndTheNotch)
{
    const std::vector<float> noise = FilterBench::PeriodicNoise();
    struct Knobs {
        float resonance;
        float notch;
    };
    const Knobs knobs[] = {{0.0f, 0.5f}, {0.4f, 0.5f}, {0.8f, 0.5f}, {0.4f, 0.25f}, {0.4f, 0.75f}, {0.8f, 0.25f}};
    for (const Type& type : {kNotchType, kBandPass, kHighPass, kLowPass, kLadder}) {
        for (const Knobs& k : knobs) {
            const std::string where = std::string(type.name) + " resonance " + std::to_string(k.resonance) +
                                      " notch " + std::to_string(k.notch);
            FilterBench bench(type, k.resonance, k.notch);
            bench.Run(noise);
            const double expected = GainAtCutoff(type, k.resonance, k.notch);
            if (expected > 0.001)
                EXPECT_NEAR(Db(bench.Gain(static_cast<int>(kCutoff))), Db(expected), 0.5) << where;
            else
                EXPECT_LT(Db(bench.Gain(static_cast<int>(kCutoff))), -40.0) << where;
            if (type.knob == kNotchType.knob && k.notch != 0.5f) {
                const double f = NotchFrequency(k.notch);
                EXPECT_NEAR(bench.NullNear(f), f, 0.02 * f) << where;
            }
        }
    }
}

// Moving the notch knob leaves every other type's output untouched, sample
// for sample; moving the resonance knob leaves the notch where it was.
TEST(FilterResponse, EachKnobDrivesOnlyItsOwnTarget)
{
    const std::vector<float> noise = FilterBench::PeriodicNoise();
    for (const Type& type : {kBandPass, kHighPass, kLowPass, kLadder}) {
        FilterBench low(type, 0.4f, 0.25f);
        FilterBench high(type, 0.4f, 0.75f);
        low.Run(noise);
        high.Run(noise);
        EXPECT_EQ(low.Left(), high.Left()) << type.name;
    }
    const double f = NotchFrequency(0.25f);
    double nulls[2] = {};
    for (int i = 0; i < 2; ++i) {
        FilterBench bench(kNotchType, i == 0 ? 0.2f : 0.9f, 0.25f);
        bench.Run(noise);
        nulls[i] = bench.NullNear(f);
    }
    EXPECT_EQ(nulls[0], nulls[1]);
}

TEST(FilterResponse, LadderAtFullResonanceSelfOscillatesAtTheCutoffWithNoInput)
{
    FilterBench bench(kLadder, 1.0f, 0.5f, 0.0f);
    bench.Run({0.0f});
    const std::vector<float>& out = bench.Left();
    EXPECT_GT(PatchedProcessor::Rms(out), 0.1);
    EXPECT_NEAR(ToneAnalysis::StrongestNear(std::vector<float>(out.begin(), out.begin() + 8192), kCutoff, kRate),
                kCutoff, 0.02 * kCutoff);
}

} // namespace
} // namespace Ondrel::Processor::Testing
