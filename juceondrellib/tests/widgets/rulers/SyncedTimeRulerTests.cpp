// The synced time rulers "syncedtimeruler": the three forms by binding,
// position texts and levels, the level choice by the space available, the
// grid and labels painted, the one-parameter form's resolution, the
// parameter-list form's switch, and an unsupported resolution.
#include "widgets/keyboards/NotifyingBench.h"

#include "widgets/rulers/SyncedTimeRuler.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SyncableTimeRuler;
using Ondrel::JuceOndrelLib::SyncedTimeRuler;
using Ondrel::JuceOndrelLib::SyncedTimeRulerControlled;

// The position in this list is the parameter's index: 0 selects 32, 2 selects 16 and 6, the last,
// selects 4. The tests below rely on this order.
const std::vector<std::string> kResolutionNames{"32", "24", "16", "12", "8", "6", "4"};

// P0 gets the resolution names for the one-parameter form and P1 an off/on pair for the switch of
// the list form. P2 stands by as a parameter the ruler has to ignore.
class SyncedBench : public NotifyingBench {
public:
    SyncedBench() : NotifyingBench(3, 8000, 300)
    {
        mParameters[0].items = kResolutionNames;
        mParameters[1].items = {"off", "on"};
    }
    // The ruler sits in a view of the same width, so at zoom 1 it fills the view exactly and can
    // grow wider than it when zoomed. The result is returned, not checked, so that each test can
    // assert on it and print the error.
    bool BuildSynced(const std::string& attributes, const std::string& children = "", int width = 300)
    {
        return Build("<smartcomponent title='view' x='0' y='0' w='" + std::to_string(width) +
                     "' h='60'><syncedtimeruler title='sr' x='0' y='0' w='" + std::to_string(width) +
                     "' h='60' ruler_height='20' " + attributes + ">" + children +
                     "</syncedtimeruler></smartcomponent>");
    }
    SyncedTimeRuler& Ruler() { return Get<SyncedTimeRuler>("sr"); }
};

TEST(SyncedTimeRuler, BuildErrorsAndFormsTable)
{
    // Each element leaves out exactly one of the three required attributes, so the reported
    // message can only come from that omission.
    const struct {
        std::string element, error;
    } errors[] = {
        {"<syncedtimeruler title='sr' x='0' y='0' w='10' h='10' length='4' resolution='4'/>",
         "Time Ruler - undefined ruler height"},
        {"<syncedtimeruler title='sr' x='0' y='0' w='10' h='10' ruler_height='5' resolution='4'/>",
         "Synced Time Ruler - undefined length"},
        {"<syncedtimeruler title='sr' x='0' y='0' w='10' h='10' ruler_height='5' length='4'/>",
         "Synced Time Ruler - undefined resolution"},
    };
    for (const auto& c : errors) {
        SyncedBench bench;
        EXPECT_FALSE(bench.Build(c.element));
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    // The binding alone decides the class: no parameter gives the plain ruler, 'param' the
    // controlled one and a list of multiple_params the syncable one. The plain ruler must fail
    // both casts.
    SyncedBench plain;
    ASSERT_TRUE(plain.BuildSynced("length='64' resolution='16'")) << plain.Error();
    EXPECT_EQ(dynamic_cast<SyncedTimeRulerControlled*>(&plain.Ruler()), nullptr);
    EXPECT_EQ(dynamic_cast<SyncableTimeRuler*>(&plain.Ruler()), nullptr);
    EXPECT_EQ(plain.Ruler().GetMaxTime(), 64.0f);
    EXPECT_EQ(plain.Ruler().GetMaxZoomFactor(), 64);
    SyncedBench controlled;
    // No resolution is given here and the build still succeeds, although the unbound form above
    // rejects the same omission. The parameter supplies it.
    ASSERT_TRUE(controlled.BuildSynced("length='64' param='P0'")) << controlled.Error();
    EXPECT_NE(dynamic_cast<SyncedTimeRulerControlled*>(&controlled.Ruler()), nullptr);
    SyncedBench syncable;
    ASSERT_TRUE(syncable.BuildSynced("length='64' resolution='16' max-synced-zoom='8'",
                                     "<multiple_params param='P1'/><multiple_params param='P2'/>"))
        << syncable.Error();
    EXPECT_NE(dynamic_cast<SyncableTimeRuler*>(&syncable.Ruler()), nullptr);
    EXPECT_EQ(syncable.Ruler().GetMaxZoomFactor(), 8);
}

TEST(SyncedTimeRuler, PositionTextsTable)
{
    // The resolution is the number of steps in a bar of four beats, and the parts count from 1. At
    // 16, step 5 is one beat of 4 steps plus one more, "1.2.2", and parts at the end that would be
    // 1 are dropped. At 32, step 10 is a beat of 8 plus 2 steps, one sixteenth, but step 11 falls
    // between sixteenths and has no text. Unsupported resolutions give no text even for step 0.
    const struct {
        int resolution, step;
        const char* text;
    } cases[] = {
        {16, 0, "1"},     {16, 4, "1.2"},   {16, 5, "1.2.2"}, {16, 16, "2"},  {32, 10, "1.2.2"}, {32, 11, ""},
        {32, 8, "1.2"},   {24, 8, "1.2.2"}, {24, 7, ""},      {12, 4, "1.2.2"}, {8, 3, ""},       {8, 2, "1.2"},
        {6, 1, ""},       {6, 6, "2"},      {4, 3, "1.4"},    {5, 0, ""},     {0, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SyncedTimeRuler::FormatPosition(c.resolution, c.step), c.text) << c.resolution << "/" << c.step;
    // The level is the index into the five flags used by the next test, with 0 for a bar and 1 for
    // a beat. It depends on the resolution as well as the step: step 1 has level 2 at resolution 8
    // but level 1 at resolution 6.
    const struct {
        int resolution, step, level;
    } levels[] = {{16, 0, 0}, {16, 4, 1}, {16, 5, 3}, {32, 10, 3}, {32, 11, 4}, {8, 1, 2}, {6, 1, 1}, {24, 9, 4}};
    for (const auto& c : levels)
        EXPECT_EQ(SyncedTimeRuler::LevelOf(c.resolution, c.step), c.level) << c.resolution << "/" << c.step;
}

TEST(SyncedTimeRuler, TheSpaceChoosesLinesAndLabels)
{
    SyncedBench bench;
    ASSERT_TRUE(bench.BuildSynced("length='128' resolution='16'")) << bench.Error(); // 8 bars, 32 beats
    SyncedTimeRuler& ruler = bench.Ruler();
    const auto lines = [&] { return ruler.GetLineLevels(); };
    // 32 beats at 30 pixels need 960 pixels, far more than 70 % of 300, which is 210. Bar lines
    // are drawn all the same, although 8 * 30 = 240 does not fit either.
    EXPECT_EQ(lines(), (std::array<bool, 5>{true, false, false, false, false})) << "bar lines only at 300";
    // The first argument is the visible share of the ruler, so 0.2 makes it 300 / 0.2 = 1500 wide.
    // 70 % of that is 1050, enough for the 960 of the beats but not for the 3840 of the steps.
    ruler.NewZoom(0.2, 0.0); // 1500 pixels: 32 beats x 30 fit into 70 %
    ruler.ChooseLevels();
    EXPECT_EQ(lines(), (std::array<bool, 5>{true, true, false, false, false}));
    // At 6000 pixels the limit is 4200, so the 3840 pixels of the steps fit. At resolution 16 they
    // switch on level 3, and level 2 stays off.
    ruler.NewZoom(1.0 / 20.0, 0.0); // 6000 pixels: 128 steps x 30 fit
    ruler.ChooseLevels();
    EXPECT_EQ(lines(), (std::array<bool, 5>{true, true, false, true, false}));

    const juce::Font font = ruler.GetCurrentDrawable()->Text().GetFont();
    const int w1 = static_cast<int>(std::ceil(font.getStringWidthFloat("XX.X")));
    SyncedBench narrow;
    // The width is derived from the font, so the test holds on machines with different fonts. If a
    // label were 30 wide, 8 * 30 * 100 / 85 = 282, less 2 gives 280, and 85 % of 280 is 238, just
    // short of the 240 needed.
    const int width = (8 * w1 * 100) / 85 - 2; // 8 bar labels do not fit into 85 %
    ASSERT_TRUE(narrow.BuildSynced("length='128' resolution='16'", "", width)) << narrow.Error();
    EXPECT_EQ(narrow.Ruler().GetLabelLevels(), (std::array<bool, 5>{false, false, false, false, false}));
    PaintProbe probe(width, 60);
    probe.Paint([&](juce::Graphics& g) { narrow.Ruler().PaintContent(g); });
    EXPECT_GT(probe.CountPainted(), 0) << "bars 1 and 5 are still labelled";
}

TEST(SyncedTimeRuler, LinesRunOverTheWholeHeight)
{
    SyncedBench bench;
    // Lines and texts get different pure colours so that the samples can tell them apart.
    ASSERT_TRUE(bench.BuildSynced("length='64' resolution='16' marker-line-color='FFFF0000' "
                                  "marker-text-color='FF00FF00'"))
        << bench.Error();
    SyncedTimeRuler& ruler = bench.Ruler();
    PaintProbe probe(300, 60);
    probe.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
    // The second bar starts at step 16 of 64, which is pixel 16 * 300 / 64 = 75.
    const int bar2 = static_cast<int>(16.0f * 300.0f / 64.0f);
    EXPECT_EQ(probe.At(bar2, 5), juce::Colours::red);
    EXPECT_TRUE(NearColour(probe.At(bar2, 55), juce::Colours::red)) << "below the band too";
    // Counts the pixels in the top ten rows that carry a noticeable amount of green. The low
    // threshold also catches the soft edges of the letters, and the pure red lines have no green
    // at all.
    const auto greenIn = [&](int x0, int x1) {
        int count = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 10; ++y)
                count += probe.At(x, y).getGreen() > 64 ? 1 : 0;
        return count;
    };
    EXPECT_GT(greenIn(10, 30), 0) << "the first label, 10 pixels right of its line";
    EXPECT_EQ(greenIn(0, 10), 0);
    EXPECT_EQ(probe.At(bar2 + 3, 55), juce::Colour()) << "no beat lines at this width";
}

TEST(SyncedTimeRuler, OneParameterChoosesTheResolution)
{
    SyncedBench bench;
    // The index is set before the build, so the resolution of 16 checked below has to be taken
    // over during construction, without an update.
    bench.mParameters[0].index = 2;
    ASSERT_TRUE(bench.BuildSynced("length='64' param='P0' max-synced-zoom='8'")) << bench.Error();
    // Casting a reference throws std::bad_cast when the ruler is of another form, so the test
    // stops there instead of going on with a null pointer.
    auto& ruler = dynamic_cast<SyncedTimeRulerControlled&>(bench.Ruler());
    EXPECT_EQ(ruler.GetResolution(), 16);
    // In this form the maximum time is two bars of the current resolution, 2 * 16 = 32, and the
    // given length of 64 does not count. After the change to 32 steps a bar it becomes 64.
    EXPECT_EQ(ruler.GetMaxTime(), 32.0f) << "two bars";
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 8);
    bench.Controller(ruler, 0).SetIndexFromHost(0);
    ruler.UpdateViewFromModel(0);
    EXPECT_EQ(ruler.GetResolution(), 32);
    EXPECT_EQ(ruler.GetMaxTime(), 64.0f);
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 32) << "a change sets the factor back to 32";
    bench.Controller(ruler, 0).SetIndexFromHost(9);
    ruler.UpdateViewFromModel(0);
    EXPECT_EQ(ruler.GetResolution(), 4) << "an index above 6 uses the last entry";
}

TEST(SyncedTimeRuler, TheFirstOfAListSwitchesTheDrawing)
{
    SyncedBench bench;
    // The children's parameters have ids 1 and 2. P1 is listed first and so is the switch, off at
    // index 0 and on at index 1.
    ASSERT_TRUE(bench.BuildSynced("length='64' resolution='16' marker-line-color='FFFF0000'",
                                  "<multiple_params param='P1'/><multiple_params param='P2'/>"))
        << bench.Error();
    auto& ruler = dynamic_cast<SyncableTimeRuler&>(bench.Ruler());
    EXPECT_FALSE(ruler.IsSynced());
    // The later parameter is changed first, while the switch is still off. If any parameter of the
    // list could switch the drawing, it would show here.
    bench.Controller(ruler, 2).SetIndexFromHost(1);
    ruler.UpdateViewFromModel(2);
    EXPECT_FALSE(ruler.IsSynced()) << "the other parameters are ignored";
    PaintProbe plain(300, 60);
    plain.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
    EXPECT_EQ(plain.At(100, 55), juce::Colour()) << "the plain ruler paints only its band";
    bench.Controller(ruler, 1).SetIndexFromHost(1);
    ruler.UpdateViewFromModel(1);
    EXPECT_TRUE(ruler.IsSynced());
    PaintProbe synced(300, 60);
    synced.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
    EXPECT_TRUE(NearColour(synced.At(static_cast<int>(16.0f * 300.0f / 64.0f), 55), juce::Colours::red));
}

TEST(SyncedTimeRuler, AnUnsupportedResolutionPaintsOnlyTheBand)
{
    // Two routes lead to an unusable resolution: a value that is not supported, and none at all.
    // The second only builds with a parameter list, since the unbound form insists on the
    // attribute.
    for (const std::string& attributes : {std::string("length='64' resolution='5'"), std::string("length='64'")}) {
        SyncedBench bench;
        const std::string children =
            attributes.find("resolution") == std::string::npos ? "<multiple_params param='P1'/>" : "";
        ASSERT_TRUE(bench.BuildSynced(attributes + " bg-color='FF202020' marker-line-color='FFFF0000'", children))
            << bench.Error();
        SyncedTimeRuler& ruler = bench.Ruler();
        // The list form starts unsynced and would draw as a plain ruler with its ticks. It has to
        // be switched on before the missing resolution matters.
        if (auto* syncable = dynamic_cast<SyncableTimeRuler*>(&ruler)) {
            bench.Controller(*syncable, 1).SetIndexFromHost(1);
            syncable->UpdateViewFromModel(1);
        }
        ruler.ChooseLevels();
        // An empty initialiser stands for five false flags, so even the bar lines, which are
        // otherwise drawn at any width, are off.
        EXPECT_EQ(ruler.GetLineLevels(), (std::array<bool, 5>{})) << attributes;
        PaintProbe probe(300, 60);
        probe.Paint([&](juce::Graphics& g) { ruler.PaintContent(g); });
        // 300 * 20 = 6000 pixels is exactly the band. One line running on below it would raise the
        // count.
        EXPECT_EQ(probe.CountPainted(), 300 * 20) << attributes;
    }
}

} // namespace
