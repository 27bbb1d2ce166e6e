// The peak readout: its texts, the maximum a double click shows, the
// automatic reset a reset-mode parameter switches, and the refusal of a
// readout without level parameters.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "widgets/meters/VuMeterPeakDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VuMeterPeakDisplay;

// The levels take indexes 0 and 1 in this order. A reset mode named by the param attribute follows
// them as index 2.
constexpr const char* kLevels = "<multiple_params title='Left' param='L'/><multiple_params title='Right' param='R'/>";

class PeakBench {
public:
    bool Build(const std::string& attributes, const std::string& children = kLevels)
    {
        // The mode parameter exists in every bench, but the display is bound to it only if the
        // attributes contain param='Mode'.
        FakeParameter mode{"Mode"};
        mode.items = {"200 ms", "hold", "1.5 s", "3 s"};
        mBench.mParameters = {FakeParameter{"L"}, FakeParameter{"R"}, mode};
        return mBench.Build("<vumeterpeak title='p' x='0' y='0' w='60' h='20' " + attributes + ">" + children +
                            "</vumeterpeak>");
    }
    std::string Error() const { return mBench.Error(); }
    VuMeterPeakDisplay& Display() { return mBench.Get<VuMeterPeakDisplay>("p"); }
    // Parameter `index` of the display's bound list (levels, then the reset mode).
    FakeController& Controller(int index)
    {
        return dynamic_cast<FakeController&>(Display().GetParameterControllerAt(index));
    }
    DUI::ParamId IdAt(int index) { return Display().GetParamIdFromIdx(index); }
    void SetLevel(int index, float value)
    {
        Controller(index).SetValueFromHost(value);
        Display().UpdateViewFromModel(IdAt(index));
    }
    void SetMode(int item)
    {
        // Valid only for a display built with param='Mode', as otherwise the bound list has no
        // index 2.
        Controller(2).SetIndexFromHost(item);
        Display().UpdateViewFromModel(IdAt(2));
    }

private:
    ButtonBench mBench;
};

TEST(VuMeterPeakDisplay, TextsOfLevels)
{
    struct Case {
        float peak;
        bool displayDB;
        const char* text;
    };
    // Level 0.5 is -6.02 dB, shown with one decimal. Number texts end in a line break, "CLIP" and
    // "-inf" do not. 0.9995 is about -0.004 dB and keeps its sign as "-0.0" without counting as a
    // clip, and a negative peak, which has no logarithm, reads like silence.
    for (const Case& c : {Case{0.5f, true, "-6.0 dB\n"}, Case{0.5f, false, "-6.0\n"}, Case{1.0f, true, "CLIP"},
                          Case{0.0f, true, "-inf"}, Case{0.9995f, true, "-0.0 dB\n"}, Case{-1.0f, true, "-inf"}})
        EXPECT_EQ(VuMeterPeakDisplay::TextOf(c.peak, c.displayDB), c.text) << c.peak;
}

TEST(VuMeterPeakDisplay, ClipsShowAtOnceAndDoubleClickShowsTheMaximum)
{
    PeakBench bench;
    ASSERT_TRUE(bench.Build("display-dB='false'")) << bench.Error();
    VuMeterPeakDisplay& display = bench.Display();
    EXPECT_EQ(display.GetText(), "-inf");
    bench.SetLevel(0, 0.5f);
    EXPECT_EQ(display.GetText(), "-inf") << "levels below the clip threshold wait for a reset";
    bench.SetLevel(1, 1.0f);
    EXPECT_EQ(display.GetText(), "CLIP");
    // The controller moves without an update of the display, so the double click has to read the
    // parameters themselves. A maximum kept from before would still be 1.0 and show "CLIP".
    bench.Controller(1).SetValueFromHost(0.25f);
    display.mouseDoubleClick(MouseAt(display, {}));
    EXPECT_EQ(display.GetText(), "-6.0\n") << "the larger of 0.5 and 0.25";
}

TEST(VuMeterPeakDisplay, OnlyAResetModeParameterSwitchesTheAutomaticReset)
{
    PeakBench without;
    ASSERT_TRUE(without.Build("")) << without.Error();
    EXPECT_FALSE(without.Display().IsAutoReset());
    without.SetLevel(0, 0.5f);
    EXPECT_FALSE(without.Display().isTimerRunning());

    PeakBench bench;
    ASSERT_TRUE(bench.Build("param='Mode'")) << bench.Error();
    VuMeterPeakDisplay& display = bench.Display();
    struct Step {
        int item;
        bool autoReset;
        int timeMs;
    };
    // The steps share one display, so their order matters: item 1 only turns the reset off and
    // leaves the 3000 ms of the step before, while item 0 also clears the time.
    for (const Step& step : {Step{2, true, 1500}, Step{3, true, 3000}, Step{1, false, 3000}, Step{0, false, 0}}) {
        bench.SetMode(step.item);
        EXPECT_EQ(display.IsAutoReset(), step.autoReset) << step.item;
        EXPECT_EQ(display.GetResetTimeMs(), step.timeMs) << step.item;
    }
    // Turns the reset on again, as the last step left it off with a time of 0.
    bench.SetMode(2);
    bench.SetLevel(0, 1.0f);
    EXPECT_EQ(display.GetText(), "CLIP");
    EXPECT_FALSE(display.isTimerRunning());
    bench.SetLevel(0, 0.5f);
    ASSERT_TRUE(display.isTimerRunning()) << "the reset counts down once the level is below the threshold";
    // The reset ends its own timer and shows the larger of the current levels, 0.5 on the left
    // against 0 on the right, in place of the old clip.
    display.timerCallback();
    EXPECT_FALSE(display.isTimerRunning());
    EXPECT_EQ(display.GetText(), "-6.0 dB\n");
    bench.SetMode(0);
    bench.SetLevel(0, 0.2f);
    EXPECT_FALSE(display.isTimerRunning()) << "item 0 stops the automatic reset";
}

TEST(VuMeterPeakDisplay, WithoutLevelParametersTheBuildFails)
{
    PeakBench bench;
    // Parameter L is bound here only through the param attribute, the place of the reset mode, so
    // it does not count as a level.
    EXPECT_FALSE(bench.Build("param='L'", ""));
    EXPECT_NE(bench.Error().find("p"), std::string::npos);
    EXPECT_NE(bench.Error().find("vumeterpeak"), std::string::npos) << bench.Error();
}

} // namespace
