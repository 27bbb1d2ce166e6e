// The multimode biquad and phaser screens: magnitudes and phases against
// hand-computed values, the mode table through "Type", "Family", "Slope",
// the "mode" attribute and the "SetMode" slot, and the phaser's order.
#include "FilterScreenTestSupport.h"

#include "LogLines.h"
#include "widgets/filterScreen/MultiModeBiquadScreen.h"
#include "widgets/filterScreen/PhaserFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MultiModeBiquadScreen;
using Ondrel::JuceOndrelLib::PhaserFilterScreen;

constexpr float kPi = 3.14159265f;

// Cutoff 1000 Hz (0.5 of 0 .. 2000); with "with-q" the resonance is Q itself (position q / 20).
struct BiquadBench : FilterScreenBench {
    MultiModeBiquadScreen& Make(float q, const std::string& attributes = "with-q='true'")
    {
        Bind("Cutoff", 0.5f, Linear(0.0f, 2000.0f));
        Bind("Resonance", q / 20.0f, Linear(0.0f, 20.0f));
        Bind("Type", 0.0f, {}, 1, 17);
        Bind("Family", 0.0f, {}, 0, 5);
        Bind("Slope", 0.0f, {}, 0, 3);
        EXPECT_TRUE(BuildScreen("filterscreen_multimode", attributes)) << Error();
        return Screen_<MultiModeBiquadScreen>();
    }
};

TEST(MultiModeBiquadScreen, MagnitudesOfTheSecondOrderFamiliesAndSlopes)
{
    struct Case {
        int type;
        float q;
        std::vector<ResponseCase> points;
    };
    const float butterworth = std::sqrt(0.5f);
    const float oneOver17 = 10.0f * std::log10(1.0f / 17.0f); // (1 - 4)^2 + 2 * 4 at B = 2 (and B = 1/2 high-pass)
    const Case cases[] = {
        {1, butterworth, {{1000.0f, -3.0103f}, {2000.0f, oneOver17}, {100.0f, 0.0f}}},           // eLP12
        {2, butterworth, {{1000.0f, -6.0206f}, {2000.0f, 2.0f * oneOver17}}},                    // eLP24
        {3, butterworth, {{2000.0f, 3.0f * oneOver17}}},                                         // eLP36
        {1, 4.0f, {{1000.0f, 20.0f * std::log10(4.0f)}}},                                        // the resonant peak, Q^2
        {5, butterworth, {{500.0f, oneOver17}, {1000.0f, -3.0103f}, {20000.0f, 0.0f}}},         // eHP12
        {8, 4.0f, {{1000.0f, 10.0f * std::log10(4.0f)}}},                                        // eBP12: 10 log10 Q
        {9, 4.0f, {{1000.0f, 20.0f * std::log10(4.0f)}}},                                        // eBP24
        {11, 1.0f, {{1000.0f, kMinusInfinity}, {618.034f, -3.0103f}, {1618.034f, -3.0103f}}},   // eNotch12
        {0, 1.0f, {{1000.0f, -3.0103f}, {10000.0f, 10.0f * std::log10(1.0f / 101.0f)}}},        // eLP6
        {4, 1.0f, {{1000.0f, -3.0103f}, {100.0f, 10.0f * std::log10(0.01f / 1.01f)}}},          // eHP6
    };
    for (const Case& c : cases) {
        BiquadBench bench;
        MultiModeBiquadScreen& screen = bench.Make(c.q);
        bench.ChangeIndex(screen, "Type", c.type);
        EXPECT_EQ(screen.GetMode(), c.type);
        EXPECT_FALSE(screen.IsShowingPhase());
        ExpectResponse(screen, c.points, "type " + std::to_string(c.type) + " Q " + std::to_string(c.q));
    }
}

TEST(MultiModeBiquadScreen, NotchIsDrawnBelowTheBottomEdge)
{
    BiquadBench bench;
    MultiModeBiquadScreen& screen = bench.Make(1.0f);
    bench.ChangeIndex(screen, "Type", 11);
    screen.setSize(500, 100); // 1000 points: point 500 is at 20 * 1000^0.5 = 632 Hz, near the notch
    screen.LayoutChildren();
    screen.RebuildCurve(1000.0f, 100.0f, 1.0f);
    const auto& grid = screen.GetFrequencies();
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (std::abs(grid[i] - 1000.0f) < std::abs(grid[nearest] - 1000.0f))
            nearest = i;
    EXPECT_LT(screen.GetResponse()[nearest], -20.0f);
    for (const auto& point : screen.GetCurvePoints())
        EXPECT_FALSE(std::isnan(point.y));
    EXPECT_FALSE(screen.GetCurveVertices().empty());
}

TEST(MultiModeBiquadScreen, AllPassModesDrawThePhaseAndOthersTheMagnitude)
{
    BiquadBench bench;
    MultiModeBiquadScreen& screen = bench.Make(1.0f, "mode='eAllPass24'");
    EXPECT_EQ(screen.GetMode(), 15);
    EXPECT_EQ(screen.GetFamily(), 4);
    EXPECT_EQ(screen.GetSlope(), 1);
    bench.Change(screen, "Resonance", 0.0f); // knob at its minimum: Q 0.5 (the phase ignores "with-q")
    EXPECT_FLOAT_EQ(screen.GetKnobQ(), 0.5f);
    // tan(theta) = (B / Q) / (1 - B^2); one section gives -2 theta, two -4 theta, folded into (-pi, pi).
    const float b = 0.5f, theta = std::atan((b / 0.5f) / (1.0f - b * b));
    const float twoSections = -2.0f * std::atan(std::tan(2.0f * theta));
    ExpectResponse(screen, {{500.0f, twoSections, 1e-4f}, {100.0f, -4.0f * std::atan((0.1f / 0.5f) / 0.99f), 1e-4f}},
                   "eAllPass24");
    EXPECT_TRUE(screen.IsShowingPhase());
    EXPECT_NEAR(screen.GetPhaseMapping().GetMax(), 1.05f * kPi, 1e-5f);
    screen.SetMode("eAllPass12");
    ExpectResponse(screen, {{500.0f, -2.0f * theta, 1e-4f}, {1000.0f, -kPi, 1e-4f}}, "eAllPass12");
    screen.SetMode("eAllPass36");
    ExpectResponse(screen, {{500.0f, -2.0f * std::atan(std::tan(3.0f * theta)), 1e-3f}}, "eAllPass36");
    screen.SetMode("eLP24");
    ResponseAt(screen, {1000.0f});
    EXPECT_FALSE(screen.IsShowingPhase()) << "back on the dB axis";
    // A first-order mode keeps its magnitude formula whatever the family: on the phase axis after Family 4.
    screen.SetMode("eLP6");
    bench.ChangeIndex(screen, "Family", 4);
    ExpectResponse(screen, {{1000.0f, -3.0103f}}, "eLP6 with family 4");
    EXPECT_TRUE(screen.IsShowingPhase());
}

TEST(MultiModeBiquadScreen, ResonanceKnobGivesQFromHalfToFifteen)
{
    struct Case {
        float position, q;
    };
    for (const Case& c : {Case{0.0f, 0.5f}, Case{1.0f, 15.0f},
                          Case{0.5f, 0.5f + 14.5f * (std::exp(2.5f) - 1.0f) / (std::exp(5.0f) - 1.0f)}}) {
        BiquadBench bench;
        MultiModeBiquadScreen& screen = bench.Make(c.position * 20.0f, "");
        EXPECT_NEAR(screen.GetKnobQ(), c.q, 1e-4f) << c.position;
        // Without "with-q" the low-pass peak at the cutoff is Q^2.
        ExpectResponse(screen, {{1000.0f, 20.0f * std::log10(c.q), 1e-3f}}, "knob");
    }
}

TEST(MultiModeBiquadScreen, SlotModeOnlyIgnoresTypeAndTheSlotCatchesUnknownNames)
{
    BiquadBench bench;
    MultiModeBiquadScreen& screen = bench.Make(1.0f, "slotModeOnly='true'");
    bench.ChangeIndex(screen, "Type", 11);
    EXPECT_EQ(screen.GetMode(), 1) << "the type is ignored";
    bench.ChangeIndex(screen, "Family", 2);
    bench.ChangeIndex(screen, "Slope", 2);
    EXPECT_EQ(screen.GetFamily(), 2);
    EXPECT_EQ(screen.GetSlope(), 2);
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    CallSlot<void(const std::string&)>(screen, "SetMode", std::string("eNotch12"));
    EXPECT_EQ(screen.GetMode(), 11);
    EXPECT_EQ(screen.GetFamily(), 3);
    EXPECT_EQ(screen.GetSlope(), 0);
    EXPECT_TRUE(screen.NeedsUpdate());
    {
        LogLines log;
        CallSlot<void(const std::string&)>(screen, "SetMode", std::string("eBandStop"));
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().back().category, "gui");
        EXPECT_NE(log.Lines().back().message.find("Unknown filter mode eBandStop"), std::string::npos);
    }
    EXPECT_EQ(screen.GetMode(), 11) << "an unknown name changes nothing";

    // Without slotModeOnly the slot does nothing and the type rules.
    BiquadBench typed;
    MultiModeBiquadScreen& other = typed.Make(1.0f);
    CallSlot<void(const std::string&)>(other, "SetMode", std::string("eHP12"));
    EXPECT_EQ(other.GetMode(), 1);
    typed.ChangeIndex(other, "Type", 20);
    EXPECT_EQ(other.GetFamily(), 3) << "past the table: the notch family, slope kept";
}

TEST(MultiModeBiquadScreen, UnknownModeAttributeFailsTheBuild)
{
    BiquadBench bench;
    bench.Bind("Cutoff", 0.5f);
    EXPECT_FALSE(bench.BuildScreen("filterscreen_multimode", "mode='eLP48'"));
    EXPECT_NE(bench.Error().find("Unknown filter mode eLP48"), std::string::npos) << bench.Error();
}

// Frequency 1000 Hz (0.5 of 0 .. 2000).
PhaserFilterScreen& BuildPhaser(FilterScreenBench& bench, bool withOrder, int index = 0)
{
    bench.Bind("Cutoff", 0.5f, Linear(0.0f, 2000.0f));
    if (withOrder)
        bench.Bind("Order", 0.0f, {}, index, 4);
    EXPECT_TRUE(bench.BuildScreen("filterscreen_phaser")) << bench.Error();
    auto& screen = bench.Screen_<PhaserFilterScreen>();
    if (withOrder)
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf("Order")));
    return screen;
}

TEST(PhaserFilterScreen, NotchesFollowTheStageCount)
{
    const float top = 10.0f * std::log10(2.0f) - 2.9896998f; // +0.0206 dB
    FilterScreenBench bench;
    PhaserFilterScreen& screen = BuildPhaser(bench, true, 0);
    EXPECT_EQ(screen.GetOrder(), 2);
    const float tan8 = std::tan(kPi / 8.0f), tan38 = std::tan(3.0f * kPi / 8.0f);
    ExpectResponse(screen, {{1000.0f, kMinusInfinity}, {20.0f, top, 0.01f}, {1000.0f * tan8, -2.9897f}},
                   "two stages");
    bench.ChangeIndex(screen, "Order", 1);
    EXPECT_EQ(screen.GetOrder(), 4);
    ExpectResponse(screen, {{1000.0f * tan8, kMinusInfinity}, {1000.0f * tan38, kMinusInfinity}, {1000.0f, top}},
                   "four stages");
    EXPECT_NEAR(1000.0f * tan8, 414.2f, 0.1f);
    EXPECT_NEAR(1000.0f * tan38, 2414.2f, 0.1f);
    EXPECT_FALSE(screen.HasSlot("SetOrder"));
    // A vertical drag steps the order's value by 1/750 per pixel.
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    screen.mouseDown(MouseAtFrom(screen, down.x, down.y, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 100.0f, 30.0f, mods, down));
    screen.mouseDrag(MouseAtFrom(screen, 100.0f, 15.0f, mods, down));
    ASSERT_FALSE(bench.Calls().values.empty());
    EXPECT_EQ(bench.Calls().values.back().id, bench.IdOf("Order"));
    EXPECT_NEAR(bench.Calls().values.back().value, 15.0f / 750.0f, 1e-6f);
}

TEST(PhaserFilterScreen, NoStagesDrawAFlatLineAndTheSlotSetsTheCount)
{
    const float top = 10.0f * std::log10(2.0f) - 2.9896998f;
    EXPECT_NEAR(top, 0.0206f, 1e-4f);
    FilterScreenBench bench;
    PhaserFilterScreen& screen = BuildPhaser(bench, false);
    EXPECT_EQ(screen.GetOrder(), 0);
    ExpectResponse(screen, {{20.0f, top, 1e-5f}, {1000.0f, top, 1e-5f}, {19000.0f, top, 1e-5f}}, "no stage");
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    CallSlot<void(int)>(screen, "SetOrder", 6);
    EXPECT_EQ(screen.GetOrder(), 6);
    EXPECT_TRUE(screen.NeedsUpdate());
    // Six stages: notches where theta = pi / 6, pi / 2 and 5 pi / 6, i.e. at fc tan(theta / 2).
    ExpectResponse(screen, {{1000.0f, kMinusInfinity}, {1000.0f * std::tan(kPi / 12.0f), kMinusInfinity}},
                   "six stages");
}

} // namespace
