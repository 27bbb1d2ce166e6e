// The level meter base (PPM scale, release, peak hold and fall, repaint
// decisions, the displayed-position signal) and the soft meter's zones,
// clipping colour, slots, attribute map and drawing.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "widgets/meters/SoftVuMeter.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AttributeValue;
using Ondrel::JuceOndrelLib::SoftVuMeter;

// A bench with one level parameter "Level" and the meter "m" built from attributes and children.
class MeterBench {
public:
    // The parameter list has to be in place before the tag is built, as the tag binds 'Level' by
    // name. The showing override is set only after a successful build, because it needs the meter;
    // a meter that does not count as showing makes no repaint requests for level changes.
    bool Build(const std::string& attributes, const std::string& children = {}, int w = 20, int h = 200)
    {
        mBench.mParameters = {FakeParameter{"Level"}};
        mBuilt = mBench.Build("<softvumeter title='m' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                              std::to_string(h) + "' param='Level' " + attributes + ">" + children + "</softvumeter>");
        if (mBuilt)
            Meter().SetShowingOverride(true);
        return mBuilt;
    }
    std::string Error() const { return mBench.Error(); }
    SoftVuMeter& Meter() { return mBench.Get<SoftVuMeter>("m"); }
    // The parameter moves to value and the meter hears of it.
    void Set(float value)
    {
        // The value goes in first, so that the update reads the new one. On a meter with a running
        // timer the displayed level moves only with the next timerCallback, so tests call that
        // themselves.
        ButtonBench::ControllerOf(Meter()).SetValueFromHost(value);
        Meter().UpdateViewFromModel(-1);
    }
    // Ticks until the displayed level is at most target; the count, or -1 after 100.
    int TicksUntil(float target)
    {
        // The small tolerance absorbs the rounding left by repeated steps, which could otherwise
        // cost one tick more. The limit of 100 ends the loop for a level that never comes down.
        for (int ticks = 1; ticks <= 100; ++ticks) {
            Meter().timerCallback();
            if (Meter().GetDisplayedLevel() <= target + 1e-6f)
                return ticks;
        }
        return -1;
    }

private:
    ButtonBench mBench;
    bool mBuilt = false;
};

TEST(VuMeterScale, PpmPositionsAndDecibelPositions)
{
    struct Case {
        float level;
        float position;
    };
    // Level 0.1 is -20 dB and sits at half scale, 0.001 is -60 dB and sits at 0.05, and 0.0003 is
    // about -70 dB and already at the bottom. Zero, which has no finite decibel value, and NaN
    // must give 0 as well instead of passing on an infinity or a NaN.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.1f, 0.5f}, Case{0.001f, 0.05f}, Case{0.0003f, 0.0f},
                          Case{0.0f, 0.0f}, Case{std::nanf(""), 0.0f}})
        EXPECT_NEAR(SoftVuMeter::PpmPosition(c.level), c.position, 1e-4f) << c.level;

    MeterBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    EXPECT_NEAR(bench.Meter().PositionFromDB(-30.0f), 0.3f, 1e-4f);
    // From -20 dB (0.5) to 0 dB (1.0) the scale rises by 0.025 per decibel and goes on above full
    // scale, so +1 dB is 1.025. Only the bottom end is clamped, as -80 dB shows.
    EXPECT_NEAR(bench.Meter().PositionFromDB(1.0f), 1.025f, 1e-4f);
    EXPECT_NEAR(bench.Meter().PositionFromDB(-80.0f), 0.0f, 1e-6f);
}

TEST(VuMeterBallistics, ReleaseIsLinearOverTheReleaseTime)
{
    struct Case {
        float from;
        float to;
        int ticks;
    };
    // A full fall in 400 ms takes ten ticks, so a tick stands for 40 ms and takes off 0.1. From
    // 1.0 to 0.55 four ticks reach 0.6, and the fifth would pass the target at 0.5 and stops on
    // it.
    for (const Case& c : {Case{1.0f, 0.0f, 10}, Case{1.0f, 0.55f, 5}}) {
        MeterBench bench;
        ASSERT_TRUE(bench.Build("vu-mapping='param' release-time='400'")) << bench.Error();
        EXPECT_TRUE(bench.Meter().isTimerRunning());
        bench.Set(c.from);
        // The timer has to see the high value before the parameter drops, or there would be
        // nothing to release from.
        bench.Meter().timerCallback();
        EXPECT_FLOAT_EQ(bench.Meter().GetDisplayedLevel(), c.from) << "the attack is immediate";
        bench.Set(c.to);
        EXPECT_EQ(bench.TicksUntil(c.to), c.ticks) << c.from << " -> " << c.to;
        // TicksUntil accepts any level at or below the target, so this check is the one that rules
        // out a fall beyond it.
        EXPECT_NEAR(bench.Meter().GetDisplayedLevel(), c.to, 1e-6f);
    }
}

TEST(VuMeterBallistics, ReleaseAboveFullScaleStartsFromFullScale)
{
    MeterBench bench;
    ASSERT_TRUE(bench.Build("vu-mapping='param' release-time='400'")) << bench.Error();
    // The first tick after the drop lands on 1.0, not on 1.2, and the normal step of 0.1 follows
    // from there. The part of the level above full scale thus adds nothing to the release time.
    bench.Set(1.3f);
    bench.Meter().timerCallback();
    bench.Set(0.2f);
    bench.Meter().timerCallback();
    EXPECT_FLOAT_EQ(bench.Meter().GetDisplayedLevel(), 1.0f);
    bench.Meter().timerCallback();
    EXPECT_NEAR(bench.Meter().GetDisplayedLevel(), 0.9f, 1e-6f);
}

TEST(VuMeterBallistics, WithoutReleaseAndPeakTheMeterFollowsTheParameter)
{
    MeterBench bench;
    ASSERT_TRUE(bench.Build("vu-mapping='param' release-time='0'")) << bench.Error();
    EXPECT_FALSE(bench.Meter().isTimerRunning());
    EXPECT_FALSE(bench.Meter().IsPeakEnabled()) << "the default hold is 400 ms, but without a cursor there is no peak";
    // No tick is run in this test: with the timer off, the update from the parameter alone moves
    // the displayed level, up and down.
    bench.Set(0.8f);
    EXPECT_FLOAT_EQ(bench.Meter().GetDisplayedLevel(), 0.8f);
    bench.Set(0.1f);
    EXPECT_FLOAT_EQ(bench.Meter().GetDisplayedLevel(), 0.1f);
}

TEST(VuMeterPeak, HoldsThenFallsOrStaysWhenInfinite)
{
    MeterBench bench;
    ASSERT_TRUE(bench.Build("vu-mapping='param' release-time='0' peak-hold-time='400' peak-release-time='200' "
                            "peak-cursor-size='4'"))
        << bench.Error();
    ASSERT_TRUE(bench.Meter().IsPeakEnabled());
    EXPECT_TRUE(bench.Meter().isTimerRunning()) << "a peak alone runs the timer";
    bench.Set(1.0f);
    bench.Meter().timerCallback();
    bench.Set(0.0f);
    // A hold of 400 ms is ten ticks of 40 ms, counted from the first tick after the drop.
    for (int tick = 1; tick <= 10; ++tick) {
        bench.Meter().timerCallback();
        EXPECT_FLOAT_EQ(bench.Meter().GetPeakLevel(), 1.0f) << "held at tick " << tick;
    }
    EXPECT_FLOAT_EQ(bench.Meter().GetDisplayedLevel(), 0.0f) << "the level itself falls at once";
    // A peak release of 200 ms is five ticks, so each takes off 0.2. The second 0.0 shows that the
    // peak stops at the bottom and does not turn negative.
    for (const float expected : {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}) {
        bench.Meter().timerCallback();
        EXPECT_NEAR(bench.Meter().GetPeakLevel(), expected, 1e-5f);
    }

    MeterBench infinite;
    ASSERT_TRUE(infinite.Build("vu-mapping='param' peak-cursor-size='4' infinite-peak='true'")) << infinite.Error();
    infinite.Set(0.7f);
    infinite.Meter().timerCallback();
    infinite.Set(0.0f);
    // Forty ticks stand for 1600 ms, well beyond the default hold of 400 ms, so a peak that could
    // still fall would have begun to.
    for (int tick = 0; tick < 40; ++tick)
        infinite.Meter().timerCallback();
    EXPECT_FLOAT_EQ(infinite.Meter().GetPeakLevel(), 0.7f);

    // In this meter a hold time needs a cursor size to enable the peak. The image meter differs:
    // with a strip of peak frames the hold time is enough.
    MeterBench noCursor;
    ASSERT_TRUE(noCursor.Build("peak-hold-time='400' peak-cursor-size='0'")) << noCursor.Error();
    EXPECT_FALSE(noCursor.Meter().IsPeakEnabled());
}

TEST(VuMeterAttributes, BadMappingAndZoneWithoutColourFailTheBuild)
{
    MeterBench linear;
    EXPECT_FALSE(linear.Build("vu-mapping='linear'"));
    EXPECT_EQ(linear.Error(), "vu-mappingargument for component mis not a valid vu-meter mapping.");

    MeterBench zone;
    // The zone has a threshold but no colour. A zone that cannot be read fails the whole build
    // instead of being dropped.
    EXPECT_FALSE(zone.Build("", "<optionalcolor threshold='-10'/>"));
    EXPECT_NE(zone.Error().find("color"), std::string::npos) << zone.Error();
    EXPECT_NE(zone.Error().find("required"), std::string::npos) << zone.Error();
}

TEST(SoftVuMeterZones, ClippingColourThresholdsAndSlots)
{
    MeterBench defaults;
    // Without a threshold the clipping colour starts at 1.025, the position of +1 dB. The level is
    // clamped to 1.0, so it cannot reach that position.
    ASSERT_TRUE(defaults.Build("release-time='0'", "<optionalclippingcolor color='ffff0000'/>")) << defaults.Error();
    EXPECT_NEAR(defaults.Meter().GetClippingColour().position, 1.025f, 1e-4f);
    defaults.Set(4.0f); // +12 dB: the painted level is clamped to full scale
    EXPECT_FALSE(defaults.Meter().IsClipping());

    // A threshold of 0 dB is position 1.0, which the clamped level can reach. The comparison
    // includes the threshold itself: 1.0 clips, while 0.9, about -0.9 dB, does not.
    MeterBench atZero;
    ASSERT_TRUE(atZero.Build("release-time='0'", "<optionalclippingcolor color='ffff0000' threshold='0'/>"))
        << atZero.Error();
    atZero.Set(0.9f);
    EXPECT_FALSE(atZero.Meter().IsClipping());
    atZero.Set(1.0f);
    EXPECT_TRUE(atZero.Meter().IsClipping());

    MeterBench zones;
    ASSERT_TRUE(zones.Build("", "<optionalcolor color='ffffff00' threshold='-10'/>"
                                "<optionalcolor color='ffff8000' threshold='-3' gradient-color='ff000000'/>"))
        << zones.Error();
    SoftVuMeter& meter = zones.Meter();
    ASSERT_EQ(meter.GetOptionalColours().size(), 2u);
    EXPECT_FALSE(meter.GetOptionalColours()[0].hasGradient);
    EXPECT_TRUE(meter.GetOptionalColours()[1].hasGradient);
    // Plain copies of the positions, taken before the slots run, so that the later comparison is
    // with the old values.
    const float before0 = meter.GetOptionalColours()[0].position;
    const float before1 = meter.GetOptionalColours()[1].position;
    // With two zones the valid indexes are 0 and 1. One below, one just past the end and one far
    // beyond must all be ignored without touching either zone.
    for (const int index : {-1, 2, 100})
        CallSlot<void(double, int)>(meter, "SetOptionalColorThreshold", 0.5, index);
    EXPECT_FLOAT_EQ(meter.GetOptionalColours()[0].position, before0);
    EXPECT_FLOAT_EQ(meter.GetOptionalColours()[1].position, before1);
    // The two slots take different units. This one takes decibels, so -20 gives 0.5; the next
    // takes a linear level, so 0.001 is -60 dB and gives 0.05.
    CallSlot<void(double, int)>(meter, "SetOptionalColorThresholdDB", -20.0, 0);
    EXPECT_NEAR(meter.GetOptionalColours()[0].position, 0.5f, 1e-4f);
    CallSlot<void(double, int)>(meter, "SetOptionalColorThreshold", 0.001, 1);
    EXPECT_NEAR(meter.GetOptionalColours()[1].position, 0.05f, 1e-4f);
}

TEST(SoftVuMeterRepaint, OnlyPixelChangesRepaintAndEveryTickSignals)
{
    MeterBench bench;
    ASSERT_TRUE(bench.Build("vu-mapping='param' release-time='400'")) << bench.Error();
    SoftVuMeter& meter = bench.Meter();
    std::vector<double> signalled;
    DUI::SignalInfo info;
    ASSERT_TRUE(meter.GetSignal("ParameterValueChanged", info));
    // The signal comes back in an untyped holder, so the cast has to name the exact signature, one
    // double and no result.
    auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(double)>*>(info.value);
    // The slot holds a reference to signalled. The connection is declared after it and so
    // destroyed before it, which means the slot is disconnected while the vector still exists.
    const boost::signals2::scoped_connection connection =
        signal->connect([&signalled](double position) { signalled.push_back(position); });

    struct Step {
        float value;
        bool repaints;
    };
    // 200 pixels: 0.5 and 0.502 fall on pixel 100; a drop to 0 always repaints.
    for (const Step& step : {Step{0.5f, true}, Step{0.502f, false}, Step{0.504f, false}, Step{0.51f, true},
                             Step{0.0f, true}}) {
        // Read before the move, so a request made by the update counts as well as one made by a
        // tick.
        const int before = meter.GetRepaintRequests();
        bench.Set(step.value);
        // The release lets the level fall by steps, so the drop to 0 gets ten ticks to reach the
        // bottom; the rises need one. Four single ticks and these ten make the 14 signals checked
        // below.
        for (int tick = 0; tick < (step.value == 0.0f ? 10 : 1); ++tick)
            meter.timerCallback();
        EXPECT_EQ(meter.GetRepaintRequests() > before, step.repaints) << step.value;
        ASSERT_FALSE(signalled.empty());
        EXPECT_FLOAT_EQ(static_cast<float>(signalled.back()), meter.GetDisplayedLevel());
    }
    EXPECT_EQ(signalled.size(), 14u) << "one signal per tick";
    // A level of 0.001 is only 0.2 pixels here. The last step to 0 still counts, otherwise a
    // remnant of the bar could stay on screen.
    EXPECT_TRUE(meter.NeedsRepaint(false, 0.001f, 0.0f)) << "within one pixel, but down to 0";

    meter.SetShowingOverride(false);
    const int hidden = meter.GetRepaintRequests();
    bench.Set(1.0f);
    meter.timerCallback();
    EXPECT_EQ(meter.GetRepaintRequests(), hidden) << "a meter that is not showing is not repainted";

    // The meter still counts as not showing at this point, yet a changed attribute requests its
    // repaint. Only the repaints for level changes depend on showing.
    const auto& glow = meter.GetAttributesMap().GetEntry("glow");
    const int beforeGlow = meter.GetRepaintRequests();
    glow.setter(meter, AttributeValue(0.0f));
    EXPECT_EQ(meter.GetRepaintRequests(), beforeGlow) << "the same value does not repaint";
    glow.setter(meter, AttributeValue(0.25f));
    EXPECT_EQ(meter.GetRepaintRequests(), beforeGlow + 1);
}

TEST(SoftVuMeterPaint, ZonesBacklightAndGlowAtTwentyByTwoHundred)
{
    MeterBench bench;
    ASSERT_TRUE(bench.Build("release-time='0' fg-color='ff00c000' bg-color='ff202020' backlight='0.5' glow='0.1' "
                            "separation-thickness='2'",
                            "<optionalcolor color='ffe0e000' threshold='-20'/>"
                            "<optionalcolor color='ffe00000' threshold='-6'/>"))
        << bench.Error();
    SoftVuMeter& meter = bench.Meter();
    // The mapping is left at its default here, so the value is a linear level: 10^(-2 / 20) is
    // about 0.794.
    bench.Set(std::pow(10.0f, -2.0f / 20.0f)); // -2 dB: position 0.95; the zones start at 0.5 and 0.85

    // The transparent background makes the fading glow readable as alpha at the edge columns.
    PaintProbe probe(20, 200, juce::Colours::transparentBlack, "softvumeter");
    probe.PaintComponent(meter);
    probe.Save("zones");
    // Sorts a pixel by its strong channels, because the backlight and glow shift the exact
    // colours. The three tests exclude each other, and the limit on blue keeps white from passing
    // as yellow.
    const auto dominant = [](juce::Colour c) {
        if (c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() < 150)
            return 'y';
        if (c.getRed() > 150 && c.getGreen() < 150)
            return 'r';
        if (c.getGreen() > 150 && c.getRed() < 150)
            return 'g';
        return '?';
    };
    // Vertical meters grow upwards: y = 200 - position * 200; sample the bar's centre column.
    EXPECT_EQ(dominant(probe.At(10, 150)), 'g') << "base zone below 0.5";
    EXPECT_EQ(dominant(probe.At(10, 65)), 'y') << "first zone from 0.5 to 0.85";
    EXPECT_EQ(dominant(probe.At(10, 20)), 'r') << "second zone from 0.85 to the level 0.95";
    EXPECT_EQ(probe.At(10, 4), juce::Colour(0xff202020u)) << "the unlit bar above the level";
    EXPECT_EQ(probe.At(10, 100), juce::Colour(0xff202020u)) << "the separation between zones shows the unlit bar";
    EXPECT_GT(probe.At(10, 180).getRed(), probe.At(3, 180).getRed()) << "the backlight brightens the middle";
    EXPECT_LT(probe.At(0, 180).getAlpha(), 60) << "the glow fades out at the meter's edge";
    EXPECT_GT(probe.At(1, 180).getAlpha(), 0) << "the glow band reaches beyond the bar";
}

} // namespace
