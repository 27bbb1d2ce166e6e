// The image-strip VU meter: the go-back-to-zero fall, the peak hold and fall,
// the plain-colour bar with its edge, and the default peak paths.
#include "MeterImageBench.h"
#include "PaintProbe.h"

#include "widgets/meters/VuMeter.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VuMeter;

// Positions follow the parameter's own (linear) scale.
class VuBench : public MeterImageBench<VuMeter> {
public:
    // Both arguments hold for the whole file: the element to build and an attribute that goes into
    // each meter, ahead of what a test passes to Build.
    VuBench() : MeterImageBench<VuMeter>("vumeter", "use-param-mapping='true'") {}
};

// The tests call timerCallback themselves, so one call is one tick and no real time has to pass. A
// rise fixes the step of the fall at a tenth of the new value, as there are 10 ticks to zero, and
// the first step is taken off at once.
TEST(VuMeter, RiseIsShownOneStepBelowAndFallsToZeroOverTheTimeToZero)
{
    VuBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    VuMeter& meter = bench.Meter();
    EXPECT_TRUE(meter.isTimerRunning()) << "going back to zero by default";
    EXPECT_EQ(meter.GetTimeToZeroTicks(), 10);
    bench.Set(0.8f);
    // The step is 0.8 / 10 = 0.08, so the rise already shows as 0.8 - 0.08 = 0.72.
    EXPECT_NEAR(meter.GetDisplayedLevel(), 0.72f, 1e-6f);
    // Lower values meanwhile do not stop the fall.
    const float parameter[] = {0.7f, 0.5f, 0.0f, 0.3f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f};
    // Nine more steps of 0.08 use up the 0.72. At ticks 4 and 6 the parameter rises from 0, but
    // only to 0.3 and 0.1 while 0.48 and 0.32 are still shown, so neither starts a new fall.
    for (int tick = 1; tick <= 9; ++tick) {
        bench.Move(parameter[tick - 1]);
        const int before = meter.GetRepaintRequests();
        meter.timerCallback();
        EXPECT_NEAR(meter.GetDisplayedLevel(), 0.72f - 0.08f * static_cast<float>(tick), 1e-5f) << tick;
        EXPECT_EQ(meter.GetRepaintRequests(), before + 1) << tick;
    }
    // Repeated float subtraction can leave a tiny remainder, so exactly 0 is expected only from
    // the tick after the nine.
    meter.timerCallback();
    EXPECT_EQ(meter.GetDisplayedLevel(), 0.0f);
    const int resting = meter.GetRepaintRequests();
    for (int tick = 0; tick < 5; ++tick)
        meter.timerCallback();
    EXPECT_EQ(meter.GetDisplayedLevel(), 0.0f);
    EXPECT_EQ(meter.GetRepaintRequests(), resting) << "at rest nothing changes";

    // A rise above the displayed level starts a new fall, from its own value.
    bench.Set(0.5f);
    // 0.5 shows as 0.45 and this tick takes it to 0.40. The rise to 0.6 then has a step of 0.06
    // and shows as 0.54.
    bench.Move(0.0f);
    meter.timerCallback();
    bench.Move(0.6f);
    meter.timerCallback();
    EXPECT_NEAR(meter.GetDisplayedLevel(), 0.54f, 1e-6f);
}

TEST(VuMeter, TimeToZeroAndGoBackToZeroChooseTheBallistics)
{
    struct Case {
        std::string attributes;
        int ticks;
        float shown; // of a rise to 0.8
    };
    // The counts fit a tick of 40 ms with the remainder dropped: 30 and 39 give 0, 200 gives 5,
    // and a negative time gives 0. With 5 ticks the step of 0.8 is 0.16, which shows 0.64; with 0
    // ticks the rise is gone at once. Without going back to zero the count is still 10, but no
    // step is taken off.
    for (const Case& c : {Case{"time-to-zero='30'", 0, 0.0f}, Case{"time-to-zero='39'", 0, 0.0f},
                          Case{"time-to-zero='200'", 5, 0.64f}, Case{"time-to-zero='-100'", 0, 0.0f},
                          Case{"go-back-to-zero='false'", 10, 0.8f}}) {
        VuBench bench;
        ASSERT_TRUE(bench.Build(c.attributes)) << bench.Error();
        VuMeter& meter = bench.Meter();
        EXPECT_EQ(meter.GetTimeToZeroTicks(), c.ticks) << c.attributes;
        bench.Set(0.8f);
        EXPECT_NEAR(meter.GetDisplayedLevel(), c.shown, 1e-6f) << c.attributes;
    }

    VuBench plain;
    ASSERT_TRUE(plain.Build("go-back-to-zero='false'")) << plain.Error();
    VuMeter& meter = plain.Meter();
    EXPECT_FALSE(meter.isTimerRunning()) << "no fall and no peak";
    for (const float value : {0.3f, 0.9f, 0.1f, 0.1f, 0.0f}) {
        plain.Set(value);
        EXPECT_EQ(meter.GetDisplayedLevel(), value);
    }
    // The loop above ended on 0, so setting 0 again is no change and must not ask for a repaint.
    const int before = meter.GetRepaintRequests();
    plain.Set(0.0f);
    EXPECT_EQ(meter.GetRepaintRequests(), before) << "unchanged";
    plain.Set(0.5f);
    EXPECT_EQ(meter.GetRepaintRequests(), before + 1);
}

TEST(VuMeter, StripFrameFollowsTheLastValueWithoutATimer)
{
    VuBench bench;
    // Each frame gets its own red, 20 times its number, so one painted pixel tells which frame was
    // drawn. Frame 10 gives 200, which still fits a uint8.
    bench.Strip("vu", 10, 20, 100, [](int n) { return juce::Colour(static_cast<juce::uint8>(n * 20), 0, 0); });
    // No strip frame is white, so this image would stand out at the probe below if it were
    // painted.
    bench.Write("vu10.png", EncodePng(20, 100, juce::Colours::white));
    ASSERT_TRUE(bench.Build("image-nb='10' fg-image='vu.png' go-back-to-zero='false'")) << bench.Error();
    VuMeter& meter = bench.Meter();
    EXPECT_EQ(meter.GetFrameCount(), 10);
    EXPECT_FALSE(meter.isTimerRunning());
    struct Case {
        float position;
        int frame;
    };
    // The expected frames agree with floor(position x 10) + 1, held at the last frame: 0.5 gives
    // 6, and 1.2 would give 13 but stays at 10.
    for (const Case& c : {Case{0.05f, 1}, Case{0.15f, 2}, Case{0.5f, 6}, Case{0.95f, 10}, Case{1.2f, 10}}) {
        bench.Set(c.position);
        EXPECT_EQ(meter.GetLevelFrame(), c.frame) << c.position;
    }
    bench.Set(0.75f);
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "strip");
    probe.PaintComponent(meter);
    // Row 5 lies above the height of a bar at 0.75, which would start at row 25. Finding 8 x 20 =
    // 160 there shows that the frame is drawn whole and not cut at the level.
    EXPECT_EQ(probe.At(10, 5), juce::Colour(160, 0, 0)) << "frame 8 fills the meter";
}

TEST(VuMeter, PeakOfThreePixelsHoldsThenFallsDuringTheTimeToZero)
{
    VuBench bench;
    bench.Write("bar.png", EncodePng(20, 100, juce::Colours::blue));
    bench.Write("peak.png", EncodePng(20, 100, juce::Colours::red));
    ASSERT_TRUE(bench.Build("fg-image='bar.png' peak-image='peak.png' show-peak='true' time-show-peak='200'"))
        << bench.Error();
    VuMeter& meter = bench.Meter();
    EXPECT_TRUE(meter.IsShowingPeak());
    EXPECT_EQ(meter.GetTimeShowPeakTicks(), 5);
    EXPECT_TRUE(meter.GetPeakFrames().empty()) << "a single peak image";

    bench.Set(0.75f);
    // The peak takes the full value, while the displayed level is already one step lower.
    EXPECT_EQ(meter.GetPeakLevel(), 0.75f);
    bench.Set(0.0f);
    // Needed by the probe of row 30: below 0.7 the lit bar starts under (1 - 0.7) x 100 = 30,
    // which leaves a gap between it and the peak.
    EXPECT_LT(meter.GetDisplayedLevel(), 0.7f);
    EXPECT_EQ(meter.PeakBand(), juce::Rectangle<int>(0, 25, 20, 3)) << "3 pixels from (1 - 0.75) x 100";
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "peak");
    probe.PaintComponent(meter);
    for (const int row : {25, 26, 27})
        EXPECT_EQ(probe.At(10, row), juce::Colours::red) << row;
    EXPECT_EQ(probe.At(10, 24).getAlpha(), 0);
    EXPECT_EQ(probe.At(10, 30).getAlpha(), 0);
    EXPECT_EQ(probe.At(10, 99), juce::Colours::blue) << "the lit bar";

    // The hold counts from the rise: four ticks keep the peak, the fifth (200 ms) starts its fall.
    for (int tick = 1; tick <= 4; ++tick) {
        meter.timerCallback();
        EXPECT_EQ(meter.GetPeakLevel(), 0.75f) << "held at tick " << tick;
    }
    // Then it falls every tick and has come down to the level at the end of the time to zero
    // (200 + 400 ms after the rise), which it follows from there.
    float last = meter.GetPeakLevel();
    // Tick 15 is 600 ms at 40 ms a tick. The level, falling by 0.075 a tick, has reached 0 well
    // before that, so the peak has to come down the whole way.
    for (int tick = 5; tick <= 15; ++tick) {
        meter.timerCallback();
        EXPECT_LT(meter.GetPeakLevel(), last) << "falling at tick " << tick;
        last = meter.GetPeakLevel();
    }
    EXPECT_NEAR(meter.GetPeakLevel(), meter.GetDisplayedLevel(), 1e-6f);
    // The limit of 60 ticks keeps the loop finite if a small remainder of the peak never becomes
    // exactly 0.
    for (int tick = 16; tick <= 60 && meter.GetPeakLevel() > 0.0f; ++tick)
        meter.timerCallback();
    EXPECT_LT(meter.GetPeakLevel(), 1e-3f);
}

TEST(VuMeter, WithoutAnImageTheBarIsPaintedInTheBackgroundColourWithItsEdge)
{
    struct Case {
        std::string attributes;
        // The whole lit area, with the edge inside it at the end that moves with the level.
        juce::Rectangle<int> lit;
        juce::Rectangle<int> edge;
    };
    // 20 x 100 (vertical) or 100 x 20 (horizontal) at level 0.5.
    for (const Case& c :
         {Case{"", {0, 50, 20, 50}, {0, 50, 20, 4}}, Case{"invert='true'", {0, 0, 20, 50}, {0, 46, 20, 4}},
          Case{"horizontal='true'", {0, 0, 50, 20}, {46, 0, 4, 20}},
          Case{"horizontal='true' invert='true'", {50, 0, 50, 20}, {50, 0, 4, 20}},
          Case{"edge-size='0'", {0, 50, 20, 50}, {0, 50, 20, 1}}}) {
        VuBench bench;
        // The bench has to be built as 100 x 20 for a horizontal meter, so that the rectangles of
        // the case fit.
        const bool horizontal = c.attributes.find("horizontal") != std::string::npos;
        const int w = horizontal ? 100 : 20;
        const int h = horizontal ? 20 : 100;
        ASSERT_TRUE(bench.Build("go-back-to-zero='false' bg-color='ff0000ff' edge-color='ff00ff00' " + c.attributes, w,
                                h))
            << bench.Error();
        VuMeter& meter = bench.Meter();
        // An edge-size of 0 still gives a thickness of 1, which is why that case expects a line
        // one pixel high.
        EXPECT_GE(meter.GetEdgeThickness(), 1) << c.attributes;
        bench.Set(0.5f);
        PaintProbe probe(w, h, juce::Colours::transparentBlack, "edge");
        probe.PaintComponent(meter);
        const juce::Colour blue = juce::Colours::blue;
        // Written as a number because juce::Colours::green is the darker ff008000.
        const juce::Colour green(0xff00ff00);
        int lit = 0;
        int edge = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const juce::Colour colour = probe.At(x, y);
                const bool inEdge = c.edge.contains(x, y);
                const bool inLit = c.lit.contains(x, y);
                // The edge lies inside the lit area, so it has to be tested first or its pixels
                // would be counted as bar.
                if (inEdge)
                    edge += colour == green ? 1 : 0;
                else if (inLit)
                    lit += colour == blue ? 1 : 0;
                else
                    EXPECT_EQ(colour.getAlpha(), 0) << c.attributes << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(edge, c.edge.getWidth() * c.edge.getHeight()) << c.attributes;
        // In the first case 20 x 50 = 1000 pixels are lit and 20 x 4 = 80 of them are edge, which
        // leaves 920 in blue.
        EXPECT_EQ(lit, c.lit.getWidth() * c.lit.getHeight() - edge) << c.attributes;
    }

    // A transparent edge colour draws no edge.
    VuBench bench;
    ASSERT_TRUE(bench.Build("go-back-to-zero='false' bg-color='ff0000ff'")) << bench.Error();
    bench.Set(0.5f);
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "noedge");
    probe.PaintComponent(bench.Meter());
    // Row 50 is the first lit row, where an edge would have covered the bar.
    EXPECT_EQ(probe.At(10, 50), juce::Colours::blue);
}

TEST(VuMeter, DefaultPeakPathsAndLoadErrors)
{
    struct Case {
        std::string attributes;
        std::string message;
    };
    for (const Case& c :
         {Case{"image-nb='4' fg-image='none.astr'", "Can't find image strip none.astr for vumeter m"},
          Case{"fg-image='none.png'", "Can't find image none.png for vumeter m"},
          Case{"fg-image='vu.png' peak-image='nopeak.png'", "Can't find image nopeak.png for vumeter m"}}) {
        VuBench bench;
        // With this image present the third case can fail only on its peak image.
        bench.Write("vu.png", EncodePng(20, 100, juce::Colours::green));
        EXPECT_FALSE(bench.Build(c.attributes)) << c.attributes;
        EXPECT_NE(bench.Error().find(c.message), std::string::npos) << bench.Error();
    }

    // A strip file's default peak is its frame in brackets: its last frame as a single image.
    VuBench bench;
    bench.Strip("vu", 4, 20, 100, [](int n) { return juce::Colour(static_cast<juce::uint8>(n * 50), 0, 0); });
    ASSERT_TRUE(bench.Build("image-nb='4' fg-image='vu.astr' show-peak='true'")) << bench.Error();
    VuMeter& meter = bench.Meter();
    EXPECT_TRUE(meter.GetPeakFrames().empty());
    // The rise leaves the peak at 0.9, and the drop to 0 then lets the level fall away below it.
    bench.Set(0.9f);
    bench.Set(0.0f);
    // The band must stand clear of the level, or the probe would say nothing about the peak.
    ASSERT_GT(meter.GetPeakLevel(), meter.GetDisplayedLevel());
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "astrpeak");
    probe.PaintComponent(meter);
    const juce::Rectangle<int> band = meter.PeakBand();
    ASSERT_FALSE(band.isEmpty());
    EXPECT_EQ(probe.At(10, band.getCentreY()), juce::Colour(200, 0, 0)) << "frame 4 of the strip";
}

} // namespace
