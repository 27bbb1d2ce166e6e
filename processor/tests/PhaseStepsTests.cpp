// A resting oscillator takes long stretches of its phase's run down at once:
// the result must be the steps' one by one, bit for bit, whatever the
// increment, the start and the count (ties, binade ends, zero crossings).
#include "modules/oscillators/PhaseSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

uint64_t Bits(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The increments the oscillators take: d / P for sub-samples d per sample and
// a period of P sub-samples, from a sub-audio note to the top of the range.
std::vector<double> Increments()
{
    std::vector<double> increments;
    for (const double d : {64.0, 512.0, 4096.0})
        for (const double period : {4410000.0, 44100.0, 2205.0, 134.0, 100.0, 17.0, 2.205})
            for (const double detune : {1.0, 1.0000037, 0.9999981})
                increments.push_back(d * (1.0 / std::round(period * detune * d)));
    // Increments at exactly half a unit of a binade the phase runs through
    // (ties, rounded to even) and just beside it.
    for (const int binade : {-2, -3, -5}) {
        const double half = std::ldexp(1.0, binade - 53);
        const double base = 0.0075;
        const double tie = std::floor(base / (2.0 * half)) * 2.0 * half + half;
        increments.push_back(tie);
        increments.push_back(std::nextafter(tie, 1.0));
        increments.push_back(std::nextafter(tie, 0.0));
    }
    increments.push_back(1e-300); // steps that leave the phase where it is
    return increments;
}

TEST(PhaseSteps, TakeTheStepsOneByOneBitForBit)
{
    std::mt19937_64 random(219);
    std::uniform_real_distribution<double> phases(-0.6, 0.6);
    const double starts[] = {0.5, 0.25, 0.125, std::nextafter(0.25, 1.0), std::nextafter(0.25, 0.0), -0.25,
        -std::nextafter(0.5, 0.0), 1e-9, -1e-9, 0.0, 3.0, -100.0};
    int64_t compared = 0;
    for (const double increment : Increments()) {
        // The steps per unit as the oscillator gives them (1 / increment to
        // within a rounding), and wrong ones: they must not change the result.
        for (const double steps : {1.0 / increment, 1.01 / increment, 0.5 / increment, 1e30, 0.0}) {
            std::vector<double> from(std::begin(starts), std::end(starts));
            for (int k = 0; k < 24; ++k)
                from.push_back(phases(random));
            for (const double x : from) {
                for (const int64_t count : {0, 1, 11, 12, 13, 44, 88, 200, 1000, 5000}) {
                    const double plain = PhaseSteps::Plain(x, increment, count);
                    ASSERT_EQ(Bits(PhaseSteps::Down(x, increment, count, steps)), Bits(plain))
                        << "from " << x << " by " << increment << " x " << count << " (steps " << steps << ")";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

} // namespace
} // namespace Ondrel::Processor::Testing
