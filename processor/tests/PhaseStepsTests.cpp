// A run of phase steps taken at once must give the bits of the steps taken
// one after another: for the increments the oscillators make at every rate,
// sub-sample resolution and pitch, from the phases an edge leaves (floats)
// and any others, over runs that cross zero, binade feet and tops, and for
// the increments that round as ties in some binade, that vanish in a binade
// and that reach the subnormals.
#include "modules/oscillators/PhaseSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Ondrel::Processor;

namespace {

double OneByOne(double x, double increment, int64_t count)
{
    for (int64_t k = 0; k < count; ++k) {
        volatile double y = x - increment; // no reassociation, whatever the flags
        x = y;
    }
    return x;
}

uint64_t Bits(double x)
{
    uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The increments an oscillator makes: d / P for d sub-samples per sample and
// P = round(rate x d / f).
std::vector<double> OscillatorIncrements()
{
    std::vector<double> out;
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const int64_t d : {512, 1024, 2048})
            for (double f = 8.0; f < 20000.0; f *= 1.0313) {
                const auto p = static_cast<int64_t>(std::llround(rate * static_cast<double>(d) / f));
                const double inverse = 1.0 / static_cast<double>(p);
                out.push_back(static_cast<double>(d) * inverse);
            }
    return out;
}

double OneByOneUp(double x, double increment, int64_t count)
{
    for (int64_t k = 0; k < count; ++k) {
        volatile double y = x + increment;
        x = y;
    }
    return x;
}

// Down from x, and up from -x (the steps back after an edge).
void ExpectSame(double x, double increment, int64_t count)
{
    const double expected = OneByOne(x, increment, count);
    const double got = PhaseSteps::Down(x, increment, count);
    ASSERT_EQ(Bits(got), Bits(expected)) << "down: x " << x << " increment " << increment << " count " << count;
    const double expectedUp = OneByOneUp(-x, increment, count);
    const double gotUp = PhaseSteps::Up(-x, increment, count);
    ASSERT_EQ(Bits(gotUp), Bits(expectedUp)) << "up: x " << -x << " increment " << increment << " count " << count;
}

TEST(PhaseSteps, OscillatorIncrementsFromAnyPhase)
{
    std::mt19937_64 random(255);
    std::uniform_real_distribution<double> phase(-0.7, 0.7);
    std::uniform_int_distribution<int64_t> count(0, 200);
    const std::vector<double> increments = OscillatorIncrements();
    for (const double increment : increments)
        for (int trial = 0; trial < 40; ++trial) {
            // Half from a float (as an edge leaves the phase), half any double.
            const double x = trial % 2 == 0 ? static_cast<double>(static_cast<float>(phase(random))) : phase(random);
            ExpectSame(x, increment, count(random));
        }
}

TEST(PhaseSteps, WholePeriodsAndLongRuns)
{
    // From +0.5 to past -100 (the runaway bound) and over many binades.
    const std::vector<double> increments = OscillatorIncrements();
    for (size_t i = 0; i < increments.size(); i += 7) {
        const double increment = increments[i];
        const auto period = static_cast<int64_t>(1.0 / increment);
        for (const int64_t count : {period, period + 1, 3 * period + 5, int64_t{44}, int64_t{512}, int64_t{20000}})
            ExpectSame(0.5, increment, count);
    }
}

TEST(PhaseSteps, BinadeEdges)
{
    const std::vector<double> increments = {0.01, 0.0059, 1.0 / 3.0, 0.125, 1e-3};
    for (const double increment : increments)
        for (const double edge : {0.5, 0.25, 0.125, 0.0625, -0.125, -0.25, -0.5, 1.0, 0.0})
            for (const double offset : {0.0, 1.0, -1.0, 2.0, -2.0})
                for (const int64_t count : {8, 9, 10, 17, 64, 300}) {
                    // The binade's edge itself and a unit or two either side, then
                    // runs that land on an edge.
                    const double x = edge + offset * std::ldexp(std::fabs(edge) > 0.0 ? std::fabs(edge) : 1.0, -52);
                    ExpectSame(x, increment, count);
                    ExpectSame(edge + static_cast<double>(count - 3) * increment, increment, count);
                }
}

TEST(PhaseSteps, TiesVanishingStepsAndTinyValues)
{
    // Increments halfway between two units of some binade the run crosses:
    // an odd multiple of half a unit of [1/4, 1/2), [1/8, 1/4), [1/2, 1).
    std::vector<double> increments;
    for (const int e : {-54, -55, -53, -56})
        for (const int64_t m : {int64_t{3}, int64_t{12345679}, (int64_t{1} << 40) + 1, (int64_t{1} << 45) - 1})
            increments.push_back(std::ldexp(static_cast<double>(2 * m + 1), e - 1));
    // Steps too small to move the value, and ones at the binade's unit.
    increments.push_back(1e-17);
    increments.push_back(std::ldexp(1.0, -54));
    increments.push_back(std::ldexp(1.0, -55));
    increments.push_back(std::ldexp(3.0, -56));
    for (const double increment : increments)
        for (const double x : {0.49, 0.3, -0.3, 0.7, -0.7, 0.2500000001, 0.26})
            for (const int64_t count : {8, 33, 100, 1000})
                ExpectSame(x, increment, count);
    // Runs that would land exactly on a binade's foot, from where the
    // increment's rounding below it (a unit's 3/8 past a multiple) differs.
    for (const int e : {-54, -55, -50})
        for (const int64_t m : {int64_t{1} << 40, (int64_t{1} << 44) + 7}) {
            const double unit = std::ldexp(1.0, e);
            const double increment = (static_cast<double>(m) + 0.375) * unit;
            for (const int64_t steps : {int64_t{14}, int64_t{20}, int64_t{31}}) {
                const double x = std::ldexp(1.0, e + 52) + static_cast<double>(steps * m) * unit;
                for (const int64_t extra : {int64_t{0}, int64_t{1}, int64_t{5}})
                    ExpectSame(x, increment, steps + extra);
            }
        }
    // Values and increments down at the subnormals, infinities and NaN.
    for (const double x : {1e-300, -1e-300, 1e-310, 5e-324, 1e300, -1e308})
        for (const double increment : {1e-305, 1e-311, 1e-320, 1e295})
            ExpectSame(x, increment, 50);
    ExpectSame(INFINITY, 0.01, 20);
    ExpectSame(-INFINITY, 0.01, 20);
    ExpectSame(0.5, INFINITY, 20);
    // Runs up that end on an exact zero (+0, as the steps give it).
    for (const int64_t count : {8, 12, 13, 40})
        for (const double increment : {0.125, 0.0625, 1.0 / 1024.0})
            ExpectSame(static_cast<double>(count) * increment, increment, count);
    const double nan = std::nan("");
    ASSERT_TRUE(std::isnan(PhaseSteps::Down(nan, 0.01, 20)));
    ASSERT_TRUE(std::isnan(PhaseSteps::Down(0.5, nan, 20)));
}

TEST(PhaseSteps, RandomBitsAnywhere)
{
    // Any sign, exponent and mantissa of value and increment near each other.
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> shift(-60, 8);
    std::uniform_int_distribution<int64_t> count(0, 400);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 200000; ++trial) {
        const double x = std::ldexp(unit(random), shift(random) / 4);
        const double increment = std::ldexp(std::fabs(unit(random)), shift(random));
        ExpectSame(x, increment, count(random));
    }
}

} // namespace
