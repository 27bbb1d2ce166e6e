// The Surgeon (steep four-mode) and Cluster (filter bank) screens: responses
// against hand-computed values, widths through the mode's mapping, the
// "SetMode" slots, the drag target of the width, the bank's centres and the
// fixed vertical range of each cluster mode.
#include "FilterScreenTestSupport.h"

#include "widgets/filterScreen/ClusterFilterScreen.h"
#include "widgets/filterScreen/SurgeonFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ClusterFilterScreen;
using Ondrel::JuceOndrelLib::SurgeonFilterScreen;

// Cutoff 1000 Hz; a "Mode" parameter at an index (or none: the slot), a width position.
SurgeonFilterScreen& BuildSurgeon(FilterScreenBench& bench, int mode, float width)
{
    bench.Bind("Cutoff", 0.5f, Linear(0.0f, 2000.0f));
    // A negative mode leaves the parameter out altogether, which is how a test gets a screen with
    // the "SetMode" slot.
    if (mode >= 0)
        bench.Bind("Mode", 0.0f, {}, mode, 4);
    // The shown role supplies the width that is drawn, and the control role is the one a drag
    // writes to. Both start at the same position.
    bench.Bind("Width", width);
    bench.Bind("Width_Cont", width);
    EXPECT_TRUE(bench.BuildScreen("filterscreen_surgeon")) << bench.Error();
    auto& screen = bench.Screen_<SurgeonFilterScreen>();
    if (mode >= 0)
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf("Mode")));
    // The width is sent after the mode because the mode decides which mapping turns the knob
    // position into a width.
    screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf("Width")));
    return screen;
}

TEST(SurgeonFilterScreen, ResponsesOfTheFourModes)
{
    // At the cutoff a single slope passes half, and the screen scales by 100 log10, so the corner
    // reads -30.1 and not the usual -3.
    const float half = 100.0f * std::log10(0.5f); // -30.1
    struct Case {
        int mode;
        float width;      // knob position
        float mappedWidth; // through the mode's mapping
        std::vector<ResponseCase> points;
    };
    // Band-pass of width 100: m = 4, corners at 250 Hz (high-pass) and 4 kHz (low-pass).
    const double bandPassAtFc = 100.0 * std::log10((1.0 / (1.0 + 1.0 / 256.0)) * (1.0 / (1.0 + 1.0 / 256.0)));
    // The width is 5 + 45 x for the notch and 70 + 130 x for the other cases: 0.3 gives 109, 1
    // gives 50 in the notch, and 30 / 130 gives 100. The low-pass power is 1 / (1 + (f / fc)^4),
    // so ten times the cutoff gives 1 / 10001. The notch at its centre passes 1 / 17, the value of
    // such a slope one octave past its corner. At 250 Hz the band-pass is at half on one side,
    // while the other side costs only 1 / 65536.
    const Case cases[] = {
        {0, 0.3f, 109.0f, {{1000.0f, half}, {10000.0f, static_cast<float>(100.0 * std::log10(1.0 / 10001.0))}, {20.0f, 0.0f}}},
        {1, 0.3f, 109.0f, {{1000.0f, half}, {100.0f, static_cast<float>(100.0 * std::log10(1e-4 / (1e-4 + 1.0))), 0.05f}}},
        {2, 1.0f, 50.0f, {{1000.0f, 100.0f * std::log10(1.0f / 17.0f)}, {20.0f, 0.0f}, {20000.0f, 0.0f}}},
        {3, 30.0f / 130.0f, 100.0f, {{1000.0f, static_cast<float>(bandPassAtFc)}, {250.0f, half + static_cast<float>(100.0 * std::log10(1.0 / (1.0 + 1.0 / 65536.0))), 0.05f}}},
        {7, 0.5f, 135.0f, {{20.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 0.0f}}}, // no such mode: the flat zero line
    };
    for (const Case& c : cases) {
        // A fresh bench for each case, since roles pile up on a bench and a second build would
        // carry the bindings of the first.
        FilterScreenBench bench;
        SurgeonFilterScreen& screen = BuildSurgeon(bench, c.mode, c.width);
        EXPECT_EQ(screen.GetMode(), c.mode);
        EXPECT_NEAR(screen.GetWidth(), c.mappedWidth, 1e-3f) << c.mode;
        ExpectResponse(screen, c.points, "mode " + std::to_string(c.mode));
    }
    EXPECT_NEAR(half, -30.103f, 1e-3f);
    EXPECT_NEAR(100.0f * std::log10(1.0f / 17.0f), -123.045f, 1e-3f);
}

TEST(SurgeonFilterScreen, WidthRedrawsOnlyInTheModesThatUseIt)
{
    FilterScreenBench bench;
    SurgeonFilterScreen& screen = BuildSurgeon(bench, 0, 0.5f);
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    // A width change is stored in the low-pass mode even though nothing is redrawn. The later
    // switch to the notch can therefore use the new position without another width event.
    bench.Change(screen, "Width", 1.0f);
    EXPECT_FLOAT_EQ(screen.GetWidth(), 200.0f) << "stored";
    EXPECT_FALSE(screen.NeedsUpdate()) << "not redrawn in the low-pass mode";
    bench.ChangeIndex(screen, "Mode", 2);
    // The knob stays at position 1, and only the mapping changes: 200 in the low-pass mode becomes
    // 50 in the notch.
    EXPECT_FLOAT_EQ(screen.GetWidth(), 50.0f) << "the notch mapping after the mode change";
    EXPECT_TRUE(screen.NeedsUpdate());
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    bench.Change(screen, "Width", 0.0f);
    // Position 0 is the low end of the notch mapping, 5 and not 0.
    EXPECT_FLOAT_EQ(screen.GetWidth(), 5.0f);
    EXPECT_TRUE(screen.NeedsUpdate());
    EXPECT_FALSE(screen.HasSlot("SetMode"));
}

TEST(SurgeonFilterScreen, SetModeAppliesKnownNamesOnlyAndRereadsTheWidth)
{
    FilterScreenBench bench;
    SurgeonFilterScreen& screen = BuildSurgeon(bench, -1, 0.5f);
    // The width at position 0.5 is 70 + 65 = 135 before any mode is set, and the notch turns the
    // same position into 5 + 22.5 = 27.5.
    EXPECT_FLOAT_EQ(screen.GetWidth(), 135.0f);
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    CallSlot<void(const std::string&)>(screen, "SetMode", std::string("eNotch"));
    EXPECT_EQ(screen.GetMode(), 2);
    EXPECT_FLOAT_EQ(screen.GetWidth(), 27.5f);
    EXPECT_TRUE(screen.NeedsUpdate());
    CallSlot<void(const std::string&)>(screen, "SetMode", std::string("eBP"));
    EXPECT_EQ(screen.GetMode(), 3);
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    // "eBP" is a known name but already the current mode, and the other two are unknown. None of
    // them may cost a redraw.
    for (const char* ignored : {"eBP", "bp", "eLowPass"}) {
        CallSlot<void(const std::string&)>(screen, "SetMode", std::string(ignored));
        EXPECT_EQ(screen.GetMode(), 3) << ignored;
        EXPECT_FALSE(screen.NeedsUpdate()) << ignored;
    }
}

TEST(SurgeonFilterScreen, VerticalDragsMoveTheWidthInNotchAndBandPassOnly)
{
    const juce::Point<float> down{100.0f, 50.0f};
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    for (const int mode : {0, 1, 2, 3}) {
        FilterScreenBench bench;
        SurgeonFilterScreen& screen = BuildSurgeon(bench, mode, 0.5f);
        screen.mouseDown(MouseAtFrom(screen, down.x, down.y, mods, down));
        // The first move only leaves the dead zone. The second, 10 pixels further up, is what the
        // expected 10 / 750 measures.
        screen.mouseDrag(MouseAtFrom(screen, 100.0f, 30.0f, mods, down));
        screen.mouseDrag(MouseAtFrom(screen, 100.0f, 20.0f, mods, down));
        if (mode >= 2) {
            ASSERT_FALSE(bench.Calls().values.empty()) << mode;
            EXPECT_EQ(bench.Calls().values.back().id, bench.IdOf("Width_Cont"));
            EXPECT_NEAR(bench.Calls().values.back().value, 0.5f + 10.0f / 750.0f, 1e-6f);
        } else {
            // In these modes the width has no effect on the curve, so the vertical drag has no
            // target, although "Width_Cont" is bound.
            EXPECT_TRUE(bench.Calls().values.empty()) << mode;
        }
    }
}

// Cutoff (0 .. 20000 Hz), resonance knob position, mode, spread and filter-count index.
ClusterFilterScreen& BuildCluster(FilterScreenBench& bench, float cutoff, float resonance, int mode, float spread,
                                  int countIndex, const std::string& attributes = {})
{
    bench.Bind("Cutoff", cutoff / 20000.0f, Linear(0.0f, 20000.0f));
    bench.Bind("Resonance", resonance);
    bench.Bind("Mode", 0.0f, {}, mode, 7);
    bench.Bind("Spread", spread);
    // The index counts from zero: 0 is a single filter and 4 is a bank of five.
    bench.Bind("NbFilters", 0.0f, {}, countIndex, 5);
    EXPECT_TRUE(bench.BuildScreen("filterscreen_cluster", attributes)) << bench.Error();
    auto& screen = bench.Screen_<ClusterFilterScreen>();
    // Each of these roles is sent once, so the screen holds the mode, spread and count before a
    // test asks for a response.
    for (const char* role : {"Mode", "Spread", "NbFilters"})
        screen.UpdateViewFromModel(static_cast<uint32_t>(bench.IdOf(role)));
    return screen;
}

TEST(ClusterFilterScreen, PeakAndBandPassValuesAtTheCentre)
{
    struct Case {
        int mode;
        float resonance;
        float atCentre;
        float farAway;
    };
    const float qLow = 1.5f, qHigh = 8.0f;
    // A farAway of 0 asks for a second check at 20 Hz, where a peak has died down to zero. The
    // value -1 is only a marker that skips it, because a band-pass keeps falling away from its
    // centre. The Q runs from 1.5 at knob 0 to 8 at knob 1, so mode 2 reads about 1.76 and 9.03 at
    // the centre, and mode 3 doubles the latter to about 18.06.
    const Case cases[] = {
        {0, 0.3f, (std::pow(10.0f, 0.45f) - 1.0f) * 1.05f, 0.0f},
        {1, 0.8f, (std::pow(10.0f, 0.9f) - 1.0f) * 0.6f, 0.0f},
        {2, 0.0f, 10.0f * std::log10(qLow), -1.0f},
        {2, 1.0f, 10.0f * std::log10(qHigh), -1.0f},
        {3, 1.0f, 20.0f * std::log10(qHigh), -1.0f},
    };
    for (const Case& c : cases) {
        FilterScreenBench bench;
        ClusterFilterScreen& screen = BuildCluster(bench, 1000.0f, c.resonance, c.mode, 0.0f, 0);
        std::vector<ResponseCase> points{{1000.0f, c.atCentre, 1e-3f}};
        if (c.farAway == 0.0f)
            points.push_back({20.0f, 0.0f, 0.01f});
        ExpectResponse(screen, points, "mode " + std::to_string(c.mode));
    }
    EXPECT_NEAR((std::pow(10.0f, 0.45f) - 1.0f) * 1.05f, 1.909f, 1e-3f);
    EXPECT_NEAR((std::pow(10.0f, 0.9f) - 1.0f) * 0.6f, 4.166f, 1e-3f);
}

TEST(ClusterFilterScreen, NotchesInSeriesAddUp)
{
    FilterScreenBench one;
    ClusterFilterScreen& single = BuildCluster(one, 1000.0f, 0.5f, 6, 0.0f, 0);
    FilterScreenBench three;
    // With a spread of 0 the three centres coincide. Gains in series multiply, so their decibels
    // add and the depth is three times that of one notch.
    ClusterFilterScreen& stacked = BuildCluster(three, 1000.0f, 0.5f, 6, 0.0f, 2);
    EXPECT_EQ(stacked.GetFilterCount(), 3);
    for (const float f : {900.0f, 1100.0f, 3000.0f}) {
        const float depth = ResponseAt(single, {f})[0];
        // Makes sure that the single notch really cuts here. With a depth near zero the threefold
        // comparison would pass without proving anything.
        EXPECT_LT(depth, -0.1f) << f;
        EXPECT_NEAR(ResponseAt(stacked, {f})[0], 3.0f * depth, 1e-3f) << f;
    }
    ExpectResponse(stacked, {{1000.0f, kMinusInfinity}}, "three notches at the cutoff");
    for (int j = 0; j < 3; ++j)
        EXPECT_FLOAT_EQ(stacked.GetCentres()[static_cast<std::size_t>(j)], 1000.0f);
    // One notch by hand: 20 log10((g - 1)^2 / ((1 - g)^2 + g / Q^2)) at f = 2 fc.
    const float q = single.GetQ();
    ExpectResponse(single, {{2000.0f, 20.0f * std::log10(9.0f / (9.0f + 4.0f / (q * q)))}}, "one notch");
}

TEST(ClusterFilterScreen, CentresSpreadRoundTheCutoffWithinTheAudibleRange)
{
    FilterScreenBench bench;
    ClusterFilterScreen& screen = BuildCluster(bench, 15000.0f, 0.5f, 2, 1.0f, 4);
    // The result is dropped: the call is there so that the centres are read after a response has
    // been computed with these settings.
    ResponseAt(screen, {1000.0f});
    // At full spread the five centres are the cutoff times 5^-1, 5^-0.5, 1, 5^0.5 and 5. The last
    // two would be 33541 and 75000 Hz and are held at 20000.
    const std::array<float, 5> expected = {3000.0f, 15000.0f / std::sqrt(5.0f), 15000.0f, 20000.0f, 20000.0f};
    for (std::size_t j = 0; j < expected.size(); ++j)
        EXPECT_NEAR(screen.GetCentres()[j], expected[j], 0.5f) << j;
    // A count index past the table is a bank of five.
    bench.ChangeIndex(screen, "NbFilters", 7);
    EXPECT_EQ(screen.GetFilterCount(), 5);
    // Two filters at spread 1 sit at fc / 2 and 2 fc; the bank draws their envelope.
    FilterScreenBench pair;
    ClusterFilterScreen& two = BuildCluster(pair, 1000.0f, 1.0f, 2, 1.0f, 1);
    // Each centre shows the full peak of one filter, 10 log10(8) or about 9.03. The other filter
    // adds nothing, because the bank takes the larger response and not the sum.
    ExpectResponse(two, {{500.0f, 10.0f * std::log10(8.0f), 1e-3f}, {2000.0f, 10.0f * std::log10(8.0f), 1e-3f}},
                   "two band-passes");
}

TEST(ClusterFilterScreen, LowPassPlusHighPassPairRejectsTheBandBetween)
{
    FilterScreenBench bench;
    ClusterFilterScreen& screen = BuildCluster(bench, 1000.0f, 0.0f, 5, 0.5f, 0);
    // At spread 0.5 the exponent d is 0.807 and 5^d is about 3.67, so the low-pass corner falls
    // near 273 Hz and the high-pass corner near 3665 Hz. The count index is 0, yet this mode still
    // works with a pair.
    const double d = 0.5 * 1.586 + 0.014;
    const double low = 1000.0 * std::pow(5.0, -d), high = 1000.0 * std::pow(5.0, d);
    const double q = 1.5;
    const auto expected = [&](double f) {
        const double gl = (f / low) * (f / low), gh = (f / high) * (f / high);
        const double lp = 20.0 * std::log10(1.0 / ((1 - gl) * (1 - gl) + gl / (q * q)));
        const double hp = 20.0 * std::log10(gh * gh / ((1 - gh) * (1 - gh) + gh / (q * q)));
        // The louder of the two filters is drawn. At 1000 Hz, midway between the corners on a
        // logarithmic axis, both are near -44, well under the limit checked below.
        return static_cast<float>(std::max(lp, hp));
    };
    std::vector<ResponseCase> cases;
    for (const float f : {50.0f, 300.0f, 1000.0f, 3000.0f, 15000.0f})
        cases.push_back({f, expected(f), 0.01f});
    ExpectResponse(screen, cases, "eLPHP24");
    EXPECT_LT(ResponseAt(screen, {1000.0f})[0], -20.0f) << "the band between is rejected";
}

TEST(ClusterFilterScreen, EachRecomputeSetsTheRangeOfTheModeAndTheAxisNeverAdapts)
{
    FilterScreenBench bench;
    ClusterFilterScreen& screen =
        BuildCluster(bench, 1000.0f, 0.5f, 0, 0.0f, 0, "adaptative-y-axis='true' dB-scale-max='40'");
    EXPECT_FALSE(screen.IsAdaptiveYAxis());
    struct Range {
        int mode;
        float lo, hi;
    };
    // Each mode brings its own range, which replaces the top of 40 from the XML. Mode 9 does not
    // exist and gets the same range as modes 4 and 5.
    for (const Range& r : {Range{0, -1, 5}, Range{1, -1, 5}, Range{2, -20, 20}, Range{3, -20, 20}, Range{4, -40, 30},
                           Range{5, -40, 30}, Range{6, -60, 10}, Range{9, -40, 30}}) {
        bench.ChangeIndex(screen, "Mode", r.mode);
        // The range is set while the curve is recomputed, so without this call the axis would
        // still be that of the previous mode.
        screen.RebuildCurve(600.0f, 100.0f, 1.0f);
        EXPECT_FLOAT_EQ(screen.GetDbMapping().GetMin(), r.lo) << r.mode;
        EXPECT_FLOAT_EQ(screen.GetDbMapping().GetMax(), r.hi) << r.mode;
    }
}

TEST(ClusterFilterScreen, SetModeSlotWithoutAModeParameter)
{
    FilterScreenBench bench;
    bench.Bind("Cutoff", 0.05f, Linear(0.0f, 20000.0f));
    ASSERT_TRUE(bench.BuildScreen("filterscreen_cluster")) << bench.Error();
    auto& screen = bench.Screen_<ClusterFilterScreen>();
    // With no "Mode" parameter bound the screen starts in mode 6, the one the notch test uses.
    EXPECT_EQ(screen.GetMode(), 6);
    screen.RebuildCurve(600.0f, 100.0f, 1.0f);
    // Names are matched with their case: "epeak9" is ignored and causes no redraw, while "ePeak18"
    // below is accepted.
    CallSlot<void(const std::string&)>(screen, "SetMode", std::string("epeak9"));
    EXPECT_EQ(screen.GetMode(), 6);
    EXPECT_FALSE(screen.NeedsUpdate());
    CallSlot<void(const std::string&)>(screen, "SetMode", std::string("ePeak18"));
    EXPECT_EQ(screen.GetMode(), 1);
    EXPECT_TRUE(screen.NeedsUpdate());
}

} // namespace
