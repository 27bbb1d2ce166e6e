// The comb and formant screens: their responses against hand-computed
// values, the parameters that feed them (mappings, the feed-forward switch,
// "with-q", the unmapped vowel) and their drag targets.
#include "FilterScreenTestSupport.h"

#include "widgets/filterScreen/CombFilterScreen.h"
#include "widgets/filterScreen/FormantFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CombFilterScreen;
using Ondrel::JuceOndrelLib::FormantFilterScreen;

// Freq 1000 Hz (0.5 of 0 .. 2000), gain 0.99 (of 0 .. 1), feedback or feed-forward.
CombFilterScreen& BuildComb(FilterScreenBench& bench, float gain, int feedForwardIndex, const std::string& attributes = {})
{
    bench.Bind("Freq", 0.5f, Linear(0.0f, 2000.0f));
    bench.Bind("Freq_Cont", 0.5f, Linear(0.0f, 2000.0f));
    bench.Bind("Gain", gain);
    bench.Bind("Gain_Cont", gain);
    bench.Bind("FeedFwd", 0.0f, {}, feedForwardIndex, 3);
    EXPECT_TRUE(bench.BuildScreen("filterscreen_comb", attributes)) << bench.Error();
    auto& screen = bench.Screen_<CombFilterScreen>();
    for (const char* role : {"Freq", "Gain", "FeedFwd"})
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf(role)));
    return screen;
}

TEST(CombFilterScreen, FeedbackPeaksAtTheMultiplesOfItsFrequency)
{
    FilterScreenBench bench;
    CombFilterScreen& screen = BuildComb(bench, 0.99f, 0);
    EXPECT_FLOAT_EQ(screen.GetFreq(), 1000.0f);
    EXPECT_FLOAT_EQ(screen.GetGain(), 0.99f);
    EXPECT_FALSE(screen.IsFeedForward());
    const float peak = 10.0f * std::log10(1.0f / 0.0001f);   // 40 dB
    const float trough = 10.0f * std::log10(1.0f / 3.9601f); // -5.98 dB
    ExpectResponse(screen, {{1000.0f, peak, 0.05f}, {2000.0f, peak, 0.05f}, {3000.0f, peak, 0.05f},
                            {500.0f, trough}, {1500.0f, trough}, {2500.0f, trough},
                            // a quarter of the way: cos = 0, 1 / (1 + g^2)
                            {250.0f, 10.0f * std::log10(1.0f / 1.9801f)}},
                   "feedback");
}

TEST(CombFilterScreen, FeedForwardFollowsItsPowerResponse)
{
    // |1 + g e^(-j w T)|^2 = 1 + g^2 + 2 g cos(2 pi f / F): at g = 1 the
    // maxima of 4 (6.02 dB) lie on the multiples of F and the nulls halfway.
    FilterScreenBench bench;
    CombFilterScreen& screen = BuildComb(bench, 1.0f, 1);
    EXPECT_TRUE(screen.IsFeedForward());
    const float top = 10.0f * std::log10(4.0f);
    ExpectResponse(screen, {{1000.0f, top}, {2000.0f, top}, {500.0f, kMinusInfinity}, {1500.0f, kMinusInfinity},
                            {250.0f, 10.0f * std::log10(2.0f)}},
                   "feed-forward");
    // Index 2 and above count as feedback.
    bench.ChangeIndex(screen, "FeedFwd", 2);
    EXPECT_FALSE(screen.IsFeedForward());
    bench.ChangeIndex(screen, "FeedFwd", 1);
    EXPECT_TRUE(screen.IsFeedForward());
    EXPECT_TRUE(screen.NeedsUpdate());
}

TEST(CombFilterScreen, WithQTheGainIsThePositionTimesPointNinetyNine)
{
    FilterScreenBench bench;
    bench.Bind("Freq", 0.5f, Linear(0.0f, 2000.0f));
    bench.Bind("Gain", 1.0f, Linear(0.0f, 5.0f));
    ASSERT_TRUE(bench.BuildScreen("filterscreen_comb", "with-q='true'")) << bench.Error();
    auto& screen = bench.Screen_<CombFilterScreen>();
    bench.Change(screen, "Gain", 1.0f);
    EXPECT_FLOAT_EQ(screen.GetGain(), 0.99f);
    FilterScreenBench mapped;
    mapped.Bind("Freq", 0.5f, Linear(0.0f, 2000.0f));
    mapped.Bind("Gain", 1.0f, Linear(0.0f, 5.0f));
    ASSERT_TRUE(mapped.BuildScreen("filterscreen_comb")) << mapped.Error();
    mapped.Change(mapped.Screen_(), "Gain", 0.5f);
    EXPECT_FLOAT_EQ(mapped.Screen_<CombFilterScreen>().GetGain(), 2.5f) << "through the gain's mapping";
}

TEST(CombFilterScreen, NeedsAFrequencyAndAGainParameter)
{
    FilterScreenBench bench;
    bench.Bind("Freq", 0.5f);
    EXPECT_FALSE(bench.BuildScreen("filterscreen_comb"));
    EXPECT_NE(bench.Error().find("f: no parameter"), std::string::npos) << bench.Error();
}

TEST(CombFilterScreen, DragsMoveTheFrequencyAndGainControls)
{
    FilterScreenBench bench;
    CombFilterScreen& screen = BuildComb(bench, 0.5f, 0);
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    screen.mouseDown(MouseAtFrom(screen, down.x, down.y, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 120.0f, 50.0f, mods, down));
    ASSERT_FALSE(bench.Calls().values.empty());
    EXPECT_EQ(bench.Calls().values.back().id, bench.IdOf("Freq_Cont"));
    screen.mouseUp(MouseAtFrom(screen, 120.0f, 50.0f, mods, down));
    screen.mouseDown(MouseAtFrom(screen, down.x, down.y, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 100.0f, 20.0f, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 100.0f, 10.0f, mods, down));
    EXPECT_EQ(bench.Calls().values.back().id, bench.IdOf("Gain_Cont"));
    EXPECT_NEAR(bench.Calls().values.back().value, 0.5f + 10.0f / 750.0f, 1e-6f);
}

// Shift 1 and Q 1 (of 0 .. 2), a vowel position.
FormantFilterScreen& BuildFormant(FilterScreenBench& bench, float vowel,
                                  std::shared_ptr<const PotardMappingVariant> vowelMapping = {})
{
    bench.Bind("FreqShift", 0.5f, Linear(0.0f, 2.0f));
    bench.Bind("Q", 0.5f, Linear(0.0f, 2.0f));
    bench.Bind("Vowel", vowel, std::move(vowelMapping));
    EXPECT_TRUE(bench.BuildScreen("filterscreen_formant")) << bench.Error();
    auto& screen = bench.Screen_<FormantFilterScreen>();
    for (const char* role : {"FreqShift", "Q", "Vowel"})
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf(role)));
    return screen;
}

// The summed levels of four band-passes in dB, plus 15: the formula done by hand.
float FormantLevelDb(float f, const float (&freqs)[4], const float (&gainsDb)[4], const float (&bandwidths)[4])
{
    double level = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double q = freqs[k] / bandwidths[k];
        const double u = f / freqs[k];
        level += std::pow(10.0, gainsDb[k] / 20.0) * (u / q) / std::sqrt(u * u / (q * q) + (1 - u * u) * (1 - u * u));
    }
    return static_cast<float>(20.0 * std::log10(level) + 15.0);
}

TEST(FormantFilterScreen, FirstVowelPeaksAtItsFourFormants)
{
    FilterScreenBench bench;
    FormantFilterScreen& screen = BuildFormant(bench, 0.0f);
    EXPECT_FLOAT_EQ(screen.GetFreqShift(), 1.0f);
    EXPECT_FLOAT_EQ(screen.GetQ(), 1.0f);
    const float freqs[4] = {650, 1080, 2650, 2900}, gains[4] = {0, -6, -7, -8}, widths[4] = {80, 90, 120, 130};
    std::vector<ResponseCase> cases;
    for (const float f : {100.0f, 650.0f, 800.0f, 1080.0f, 2000.0f, 2650.0f, 2900.0f, 8000.0f})
        cases.push_back({f, FormantLevelDb(f, freqs, gains, widths), 0.01f});
    ExpectResponse(screen, cases, "vowel 0");
    EXPECT_GE(ResponseAt(screen, {650.0f})[0], 15.0f);
    // Each formant is a local maximum of the curve.
    for (const float f : freqs) {
        const auto around = ResponseAt(screen, {f * 0.97f, f, f * 1.03f});
        EXPECT_GT(around[1], around[0]) << f;
        EXPECT_GT(around[1], around[2]) << f;
    }
    EXPECT_FLOAT_EQ(screen.GetFormantQs()[0], 650.0f / 80.0f);
    EXPECT_NEAR(screen.GetFormantGains()[1], std::pow(10.0f, -6.0f / 20.0f), 1e-5f);
}

TEST(FormantFilterScreen, VowelPositionsInterpolateTheRows)
{
    struct Case {
        float position;
        float formant1;
        float q1;
    };
    // 2.5: halfway between rows 2 and 3 (290 and 400 Hz, both 40 Hz wide); 1: row 4 alone.
    for (const Case& c : {Case{2.5f / 4.0f, 345.0f, 345.0f / 40.0f}, Case{1.0f, 202.0f, 202.0f / 40.0f},
                          Case{0.25f, 400.0f, 10.0f}, Case{0.125f, 525.0f, 525.0f / 60.0f}}) {
        FilterScreenBench bench;
        FormantFilterScreen& screen = BuildFormant(bench, c.position);
        ResponseAt(screen, {1000.0f});
        EXPECT_NEAR(screen.GetFormantFreqs()[0], c.formant1, 1e-3f) << c.position;
        EXPECT_NEAR(screen.GetFormantQs()[0], c.q1, 1e-4f) << c.position;
    }
    FilterScreenBench bench;
    FormantFilterScreen& last = BuildFormant(bench, 1.0f);
    const float freqs[4] = {202, 1400, 2200, 3800}, gains[4] = {0, -12, -19, -20}, widths[4] = {40, 60, 100, 120};
    ExpectResponse(last, {{202.0f, FormantLevelDb(202.0f, freqs, gains, widths)},
                          {3000.0f, FormantLevelDb(3000.0f, freqs, gains, widths)}},
                   "row 4");
}

TEST(FormantFilterScreen, VowelIsNeitherReversedNorMappedAndShiftMovesTheFormants)
{
    FilterScreenBench bench;
    FormantFilterScreen& screen = BuildFormant(bench, 0.25f, Reversed(0.0f, 10.0f));
    EXPECT_FLOAT_EQ(screen.GetVowel(), 1.0f);
    bench.Change(screen, "FreqShift", 1.0f); // shift 2
    EXPECT_TRUE(screen.NeedsUpdate());
    ResponseAt(screen, {1000.0f});
    EXPECT_NEAR(screen.GetFormantFreqs()[0], 800.0f, 1e-3f);
    EXPECT_NEAR(screen.GetFormantQs()[0], 10.0f, 1e-4f) << "the quality factor uses the unshifted frequency";
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    screen.mouseDown(MouseAtFrom(screen, down.x, down.y, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 100.0f, 20.0f, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 80.0f, 20.0f, mods, down));
    EXPECT_TRUE(bench.Calls().values.empty()) << "no control roles bound: no drag target";
}

} // namespace
