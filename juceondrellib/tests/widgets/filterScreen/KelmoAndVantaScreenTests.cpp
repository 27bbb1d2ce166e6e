// The Kelmo (state-variable morph) and Vanta (two-pole high- or low-pass)
// screens: responses against hand-computed values, the mode thresholds, the
// "SetMode" slot, the lowest cutoff and the resonance term's limit.
#include "FilterScreenTestSupport.h"

#include "widgets/filterScreen/KelmoFilterScreen.h"
#include "widgets/filterScreen/VantaFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::KelmoFilterScreen;
using Ondrel::JuceOndrelLib::VantaFilterScreen;

// Cutoff 1000 Hz (0.5 of 0 .. 2000), resonance R (0 .. 1).
KelmoFilterScreen& BuildKelmo(FilterScreenBench& bench, float resonance, bool withMode, float mode = 0.0f)
{
    bench.Bind("Cutoff", 0.5f, Linear(0.0f, 2000.0f));
    bench.Bind("Resonance", resonance);
    if (withMode)
        bench.Bind("Mode", mode);
    // A failed build is reported with EXPECT because the fatal ASSERT macros need a function that
    // returns void, and this one returns a reference. The screen belongs to the bench, so the
    // reference must not be used after the bench is gone.
    EXPECT_TRUE(bench.BuildScreen("filterscreen_kelmo")) << bench.Error();
    auto& screen = bench.Screen_<KelmoFilterScreen>();
    // The mode is delivered through the same call that follows a host change, so the tests start
    // from a screen that has read it.
    if (withMode)
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf("Mode")));
    return screen;
}

// Values below 0.175 select the band-pass, with the morph held at 0. From there on the morph is
// (value - 0.175) / 0.825: 0.5875 gives 0.4125 / 0.825 = 0.5 and 1 gives 1. The threshold itself
// already belongs to the morph, where it means pure low-pass. With a "Mode" parameter bound, the
// screen offers no "SetMode" slot.
TEST(KelmoFilterScreen, ModeValueSplitsBandPassFromTheMorph)
{
    struct Case {
        float value;
        bool bandPass;
        float morph;
    };
    for (const Case& c : {Case{0.0f, true, 0.0f}, Case{0.174f, true, 0.0f}, Case{0.175f, false, 0.0f},
                          Case{0.5875f, false, 0.5f}, Case{1.0f, false, 1.0f}}) {
        FilterScreenBench bench;
        KelmoFilterScreen& screen = BuildKelmo(bench, 0.0f, true, c.value);
        EXPECT_EQ(screen.IsBandPass(), c.bandPass) << c.value;
        EXPECT_NEAR(screen.GetMorph(), c.morph, 1e-6f) << c.value;
        EXPECT_FALSE(screen.HasSlot("SetMode"));
    }
}

TEST(KelmoFilterScreen, ResponsesOfTheTwoPoleStateVariableFilter)
{
    // R = 0: k = 2, D = 4 w^2 + (1 - w^2)^2 = (1 + w^2)^2.
    struct Case {
        float mode;
        std::vector<ResponseCase> points;
    };
    // With w = f / cutoff, the power is w^2 / D for the band-pass, 1 / D for the low-pass and w^4
    // / D for the high-pass. At 2000 Hz w is 2 and D is 25, hence 4 / 25, 1 / 25 and 16 / 25. At
    // morph 0.5 the two ends cancel: the numerator (0.5 w^2 - 0.5)^2 is zero at the cutoff and
    // 1.5^2 at 2000 Hz. The high-pass at 20 kHz is still about 0.02 dB short of zero, so its
    // tolerance is wider.
    const Case cases[] = {
        {0.1f, {{1000.0f, 10.0f * std::log10(0.25f)}, {2000.0f, 10.0f * std::log10(4.0f / 25.0f)}}}, // band-pass
        {0.175f, {{1000.0f, 10.0f * std::log10(0.25f)}, {2000.0f, 10.0f * std::log10(1.0f / 25.0f)},
                  {20.0f, 0.0f}}},                                                                       // low-pass
        {1.0f, {{1000.0f, 10.0f * std::log10(0.25f)}, {2000.0f, 10.0f * std::log10(16.0f / 25.0f)},
                {20000.0f, 0.0f, 0.05f}}},                                                               // high-pass
        {0.5875f, {{1000.0f, kMinusInfinity}, {2000.0f, 10.0f * std::log10(1.5f * 1.5f / 25.0f)}}},       // notch
    };
    for (const Case& c : cases) {
        FilterScreenBench bench;
        KelmoFilterScreen& screen = BuildKelmo(bench, 0.0f, true, c.mode);
        ExpectResponse(screen, c.points, "mode " + std::to_string(c.mode));
    }
    // Full resonance: k = 2 - 1.9636412, the low-pass peak 1 / k^2 at the cutoff.
    FilterScreenBench bench;
    KelmoFilterScreen& resonant = BuildKelmo(bench, 1.0f, true, 0.175f);
    // k shrinks to about 0.0364, which puts the peak near 28.8 dB. At so small a k the height is
    // very sensitive to rounding in the resonance term, so the tolerance is wider than the
    // default.
    const float k = 2.0f - 1.9636412f;
    ExpectResponse(resonant, {{1000.0f, 10.0f * std::log10(1.0f / (k * k)), 0.05f}}, "resonant");
}

TEST(KelmoFilterScreen, SetModeTakesLowerCaseNamesAndAlwaysRecomputes)
{
    FilterScreenBench bench;
    KelmoFilterScreen& screen = BuildKelmo(bench, 0.0f, false);
    struct Case {
        const char* text;
        bool bandPass;
        float morph;
    };
    // The cases run in order on one screen, so an ignored name must leave the state of the case
    // before it: "LP" keeps the high-pass and the empty string keeps the notch.
    for (const Case& c : {Case{"hp", false, 1.0f}, Case{"LP", false, 1.0f}, Case{"bp", true, 0.0f},
                          Case{"notch", false, 0.5f}, Case{"", false, 0.5f}, Case{"lp", false, 0.0f}}) {
        // Clears the flag, so the check below proves that this call raised it, even for a name
        // that changed nothing.
        screen.RebuildCurve(600.0f, 100.0f, 1.0f);
        CallSlot<void(const std::string&)>(screen, "SetMode", std::string(c.text));
        EXPECT_EQ(screen.IsBandPass(), c.bandPass) << c.text;
        EXPECT_FLOAT_EQ(screen.GetMorph(), c.morph) << c.text;
        EXPECT_TRUE(screen.NeedsUpdate()) << c.text;
    }
}

// Cutoff (0 .. 2000 Hz), resonance knob position, type index.
VantaFilterScreen& BuildVanta(FilterScreenBench& bench, float cutoff, float resonance, int type)
{
    // Callers give the cutoff in Hz. Dividing by the top of the linear mapping turns it into a
    // knob position: 1000 becomes 0.5.
    bench.Bind("Cutoff", cutoff / 2000.0f, Linear(0.0f, 2000.0f));
    bench.Bind("Resonance", resonance);
    // The type is chosen by the index of a three-item list and not by the parameter's value, which
    // stays at 0.
    bench.Bind("Type", 0.0f, {}, type, 3);
    EXPECT_TRUE(bench.BuildScreen("filterscreen_vanta")) << bench.Error();
    auto& screen = bench.Screen_<VantaFilterScreen>();
    screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf("Type")));
    return screen;
}

TEST(VantaFilterScreen, HalfDecibelResponsesOfBothTypes)
{
    // Knob 0: y = 0.1, k = 0.05 (low-pass) or 0.075 (high-pass). At f = G: |H| = 1 / (2 - k)
    // for the low-pass and sqrt(2) / (2 - k) for the high-pass.
    FilterScreenBench low;
    VantaFilterScreen& lowPass = BuildVanta(low, 1000.0f, 0.0f, 1);
    EXPECT_EQ(lowPass.GetType(), 1);
    EXPECT_NEAR(lowPass.GetK(), 0.05f, 1e-6f);
    // The screen takes 10 log10 of the magnitude and not 20, so the corner reads about -2.9 here
    // and about -1.34 for the high-pass below.
    ExpectResponse(lowPass, {{1000.0f, 10.0f * std::log10(1.0f / 1.95f)}, {20.0f, 0.0f, 0.01f}}, "low-pass");
    const auto decade = ResponseAt(lowPass, {10000.0f, 100000.0f});
    // A two-pole slope of 40 dB per decade shows as 20 units on this halved scale.
    EXPECT_NEAR(decade[1] - decade[0], -20.0f, 0.05f) << "20 units per decade far above";

    FilterScreenBench high;
    VantaFilterScreen& highPass = BuildVanta(high, 1000.0f, 0.0f, 0);
    EXPECT_NEAR(highPass.GetK(), 0.075f, 1e-6f);
    ExpectResponse(highPass, {{1000.0f, 10.0f * std::log10(std::sqrt(2.0f) / 1.925f)}, {19000.0f, 0.0f, 0.05f}},
                   "high-pass");

    FilterScreenBench other;
    // Index 2 is neither of the two types. The response is then minus infinity at each frequency,
    // with no fallback to one of the filters.
    VantaFilterScreen& none = BuildVanta(other, 1000.0f, 0.0f, 2);
    for (const float value : ResponseAt(none, {20.0f, 1000.0f, 20000.0f}))
        EXPECT_EQ(value, kMinusInfinity);
}

TEST(VantaFilterScreen, CutoffBelowItsFloorComputesAtTheFloor)
{
    FilterScreenBench bench;
    VantaFilterScreen& screen = BuildVanta(bench, 0.0f, 0.0f, 1);
    // The stored cutoff stays at 0. The floor applies only where the response is computed, so the
    // getter still shows what the knob says.
    EXPECT_FLOAT_EQ(screen.GetCutoff(), 0.0f);
    // At f = 20.001 Hz the curve is at the corner's value, as if the cutoff were there.
    ExpectResponse(screen, {{20.001f, 10.0f * std::log10(1.0f / 1.95f), 1e-3f}}, "floor");
}

TEST(VantaFilterScreen, ResonanceTermReachesTwoAtItsThresholds)
{
    // y = 0.1 + 14.9 (e^(5x) - 1) / (e^5 - 1): y = 4 at x = 0.7365, y = 2.6667 at x = 0.6546.
    struct Case {
        int type;
        float position;
        bool atTwo;
    };
    // The term is y / 2 for the low-pass and 0.75 y for the high-pass, limited to 2. For the
    // low-pass, 0.72 gives y = 3.70 and k = 1.85, while 0.75 gives y = 4.30, whose 2.15 is cut to
    // 2. For the high-pass, 0.64 gives 1.86 and 0.66 would give 2.05. At k = 2 the divisor 2 - k
    // is zero, so the peak at the corner has no finite height.
    for (const Case& c : {Case{1, 0.72f, false}, Case{1, 0.75f, true}, Case{1, 1.0f, true}, Case{0, 0.64f, false},
                          Case{0, 0.66f, true}}) {
        FilterScreenBench bench;
        VantaFilterScreen& screen = BuildVanta(bench, 1000.0f, c.position, c.type);
        if (c.atTwo)
            EXPECT_FLOAT_EQ(screen.GetK(), 2.0f) << c.type << " " << c.position;
        else
            EXPECT_LT(screen.GetK(), 2.0f) << c.type << " " << c.position;
    }
}

} // namespace
