// The EQ spectrum's response formulas against hand-computed values: shelves,
// bell, corner peaks, low-pass and high-pass, and the Q curves.
#include "widgets/spectra/EQResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace R = Ondrel::JuceOndrelLib::EQResponseCurves;

// The response at the given frequencies.
std::vector<float> Eq(const R::EqBands& bands, std::vector<float> frequencies)
{
    std::vector<float> out;
    R::ComputeEq(bands, frequencies, frequencies.size(), out);
    return out;
}

TEST(EQResponseCurves, FlatGainsGiveZeroEverywhere)
{
    R::EqBands bands{37.0f, 0.0f, 1.0f, 850.0f, 0.0f, 7.0f, 9000.0f, 0.0f, 0.3f};
    for (float db : Eq(bands, {5.0f, 37.0f, 100.0f, 850.0f, 9000.0f, 20000.0f}))
        EXPECT_NEAR(db, 0.0f, 1e-5f);
}

TEST(EQResponseCurves, LowShelfWithAndWithoutItsCornerCurve)
{
    R::EqBands plain;
    plain.lowFrequency = 200.0f;
    plain.lowGain = 6.0f;
    const auto a = Eq(plain, {0.2f, 200.0f, 200000.0f});
    EXPECT_NEAR(a[0], 6.0f, 0.01f);
    EXPECT_NEAR(a[1], 3.0f, 0.01f);
    EXPECT_NEAR(a[2], 0.0f, 0.01f);

    // Curve 1: Q 0.707 and a corner peak of -5.4 dB: 3 - 5.4 at the corner.
    R::EqBands curved = plain;
    curved.lowCurve = 1.0f;
    const auto b = Eq(curved, {200.0f, 100.0f});
    EXPECT_NEAR(b[0], -2.4f, 0.01f);
    EXPECT_NEAR(b[1], 3.08f, 0.02f);
}

TEST(EQResponseCurves, BellGivesItsGainAtItsCentreWhateverItsQ)
{
    EXPECT_NEAR(R::BellQ(0.5f), 1.003f, 0.001f);
    EXPECT_NEAR(R::BellQ(0.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(R::BellQ(1.0f), 12.0f, 1e-4f);
    EXPECT_NEAR(R::BellQ(2.0f), 12.0f, 1e-4f) << "clamped";
    for (float q : {R::BellQ(0.5f), 0.3f, 9.0f}) {
        R::EqBands bell;
        bell.bellFrequency = 1500.0f;
        bell.bellGain = 6.0f;
        bell.bellQ = q;
        EXPECT_NEAR(Eq(bell, {1500.0f})[0], 6.0f, 1e-4f) << q;
    }
    // The high shelf mirrors the low one.
    R::EqBands high;
    high.highFrequency = 5000.0f;
    high.highGain = -6.0f;
    const auto h = Eq(high, {5.0f, 5000.0f, 5000000.0f});
    EXPECT_NEAR(h[0], 0.0f, 0.01f);
    EXPECT_NEAR(h[1], -3.0f, 0.01f);
    EXPECT_NEAR(h[2], -6.0f, 0.01f);
}

TEST(EQResponseCurves, PassFilters)
{
    EXPECT_FLOAT_EQ(R::ResonanceQ(0.0f), 0.5f);
    EXPECT_NEAR(R::ResonanceQ(1.0f), 27.5f, 0.1f);
    R::PassFilters lowOnly;
    lowOnly.highPassOn = false;
    lowOnly.lowPassFrequency = 1000.0f;
    lowOnly.lowPassQ = R::ResonanceQ(0.0f);
    std::vector<float> out;
    R::ComputeFilters(lowOnly, {1000.0f, 10.0f}, 2, out);
    EXPECT_NEAR(out[0], -6.02f, 0.01f);
    EXPECT_NEAR(out[1], 0.0f, 0.01f);

    R::PassFilters off;
    off.lowPassOn = off.highPassOn = false;
    R::ComputeFilters(off, {10.0f, 1000.0f}, 3, out);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, 0.0f})) << "columns past the table are 0 Hz, still flat";

    // A column past the table is 0 Hz: the high-pass gives -infinity there, shelves their low gain.
    R::PassFilters highOnly;
    highOnly.lowPassOn = false;
    R::ComputeFilters(highOnly, {}, 1, out);
    EXPECT_TRUE(std::isinf(out[0]) && out[0] < 0.0f);
}

} // namespace
