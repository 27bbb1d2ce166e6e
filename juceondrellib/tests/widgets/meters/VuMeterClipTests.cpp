// The clip lamp: its threshold, the reset modes, clicks and "ResetClip",
// and the image squeezed between the glow margins.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"

#include "widgets/meters/VuMeterClip.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VuMeterClip;

// The order matters: the level becomes parameter 0 and the reset mode parameter 1, and SetLevel
// and SetMode below rely on these indexes.
constexpr const char* kParams =
    "<multiple_params title='Peak' param='Level'/><multiple_params title='Reset Mode' param='Mode'/>";

class ClipBench {
public:
    bool Build(const std::string& attributes, int w = 40, int h = 20)
    {
        FakeParameter mode{"Mode"};
        mode.items = {"200 ms", "hold", "1.5 s", "3 s"};
        mBench.mParameters = {FakeParameter{"Level"}, mode};
        // Both images are written before the build because the tag names them. They have the size
        // of the lamp, and the red of the lit one is what the paint test looks for.
        mBench.Resources().Write("lit.png", EncodePng(w, h, juce::Colours::red));
        mBench.Resources().Write("dark.png", EncodePng(w, h, juce::Colours::darkgrey));
        return mBench.Build("<vumeterclip title='c' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                            std::to_string(h) + "' img-off='dark.png' img-on='lit.png' " + attributes + ">" +
                            kParams + "</vumeterclip>");
    }
    std::string Error() const { return mBench.Error(); }
    VuMeterClip& Clip() { return mBench.Get<VuMeterClip>("c"); }
    void SetLevel(float value)
    {
        // The cast to a reference throws std::bad_cast if another kind of controller is bound. The
        // update passes the parameter's own id, which tells the lamp whether its level or its mode
        // has changed.
        dynamic_cast<FakeController&>(Clip().GetParameterControllerAt(0)).SetValueFromHost(value);
        Clip().UpdateViewFromModel(Clip().GetParamIdFromIdx(0));
    }
    void SetMode(int item)
    {
        dynamic_cast<FakeController&>(Clip().GetParameterControllerAt(1)).SetIndexFromHost(item);
        Clip().UpdateViewFromModel(Clip().GetParamIdFromIdx(1));
    }

private:
    ButtonBench mBench;
};

TEST(VuMeterClip, LightsFromTheClipThreshold)
{
    ClipBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    // The two values lie on either side of the threshold, and 0.999 itself already counts as
    // clipping.
    bench.SetLevel(0.998f);
    EXPECT_FALSE(bench.Clip().IsClipped());
    EXPECT_FALSE(bench.Clip().GetToggleState());
    bench.SetLevel(0.999f);
    EXPECT_TRUE(bench.Clip().IsClipped());
    EXPECT_TRUE(bench.Clip().GetToggleState());
}

TEST(VuMeterClip, ResetModesCountFromTheFallBelowTheThreshold)
{
    struct Case {
        int item;
        bool autoReset;
        int timeMs;
    };
    // Item 1 is the only one that turns the automatic reset off; the others give the time of their
    // text in milliseconds, so "1.5 s" becomes 1500. Each case gets a new bench, so no time is
    // carried over from the one before.
    for (const Case& c : {Case{0, true, 200}, Case{1, false, 0}, Case{2, true, 1500}, Case{3, true, 3000}}) {
        ClipBench bench;
        ASSERT_TRUE(bench.Build("")) << bench.Error();
        VuMeterClip& clip = bench.Clip();
        bench.SetMode(c.item);
        // The mode's first timer runs with the time held before; it only darkens an already dark lamp.
        clip.stopTimer();
        EXPECT_EQ(clip.IsAutoReset(), c.autoReset) << c.item;
        EXPECT_EQ(clip.GetResetTimeMs(), c.timeMs) << c.item;
        bench.SetLevel(1.0f);
        EXPECT_FALSE(clip.isTimerRunning()) << "no countdown while clipping";
        // The countdown starts with the fall to 0.5, not with the clip, so the lamp stays lit for
        // the full reset time after the level has come down.
        bench.SetLevel(0.5f);
        EXPECT_EQ(clip.isTimerRunning(), c.autoReset) << c.item;
        if (c.autoReset) {
            EXPECT_EQ(clip.getTimerInterval(), c.timeMs);
            // Called directly, so the test does not wait for up to three seconds.
            clip.timerCallback();
        }
        EXPECT_EQ(clip.IsClipped(), !c.autoReset) << "item 1 holds until a click or ResetClip";
    }
}

TEST(VuMeterClip, ClickAndSlotDarkenAndNeverLight)
{
    ClipBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    VuMeterClip& clip = bench.Clip();
    // The lamp is dark here, and an ordinary toggle button would switch on with this click.
    Click(clip);
    EXPECT_FALSE(clip.GetToggleState()) << "a click never lights the lamp";
    bench.SetLevel(1.0f);
    Click(clip);
    EXPECT_FALSE(clip.IsClipped());
    EXPECT_FALSE(clip.GetToggleState());
    // The lamp has to be lit again, or the slot would have nothing to reset.
    bench.SetLevel(1.0f);
    CallSlot<void()>(clip, "ResetClip");
    EXPECT_FALSE(clip.IsClipped());
    EXPECT_FALSE(clip.GetToggleState());
}

TEST(VuMeterClip, GlowMarginSqueezesTheImage)
{
    ClipBench bench;
    // The margin is taken from the left and the right: 0.2 x 50 = 10 columns on each side, with
    // the full height kept. The image covers columns 10 to 39, so columns 12 and 25 are red and
    // columns 5 and 45 stay transparent.
    ASSERT_TRUE(bench.Build("glow-margin-vertical='0.2'", 50, 20)) << bench.Error();
    VuMeterClip& clip = bench.Clip();
    EXPECT_EQ(clip.ImageBand(), juce::Rectangle<int>(10, 0, 30, 20)) << "trunc(0.6 x 50) pixels in the middle";
    bench.SetLevel(1.0f);
    PaintProbe probe(50, 20, juce::Colours::transparentBlack, "clip");
    probe.PaintComponent(clip);
    probe.Save("lit");
    EXPECT_EQ(probe.At(25, 10), juce::Colours::red);
    EXPECT_EQ(probe.At(12, 10), juce::Colours::red);
    EXPECT_EQ(probe.At(5, 10).getAlpha(), 0) << "the margin stays empty";
    EXPECT_EQ(probe.At(45, 10).getAlpha(), 0);
}

} // namespace
