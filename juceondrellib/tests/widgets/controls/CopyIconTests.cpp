// The copy icon: status colours by partial, showing with its active partial,
// copy and paste tooltips, hover flags and the three-sweep blink.
#include "ButtonTestSupport.h"

#include "widgets/controls/CopyIcon.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CopyIcon;

// Each role has its own colour, so a wrong result shows which attribute was used in its place.
constexpr const char* kColours = "default-color='ff101010' selected-color='ff202020' active-color='ffe0e0e0' "
                                 "default-circle-color='ff000080' active-circle-color='ffd0a000'";

class CopyIconTest : public ::testing::Test {
protected:
    CopyIcon& Build(const std::string& name, const std::string& attributes)
    {
        if (!mBench.Build("<copyicon title='" + name + "' x='0' y='0' w='24' h='24' " + kColours + " " + attributes +
                          "/>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<CopyIcon>(name);
    }
    // Goes through the slot, as a signal would. Partials count from 0 here, while the index
    // attribute counts from 1.
    static void Status(CopyIcon& icon, int partial, int status)
    {
        CallSlot<void(int, int)>(icon, "UpdateStatus", partial, status);
    }

    ButtonBench mBench;
};

TEST_F(CopyIconTest, StatusReachesOnlyItsPartialAndChoosesTheColours)
{
    // The index may be an expression: 1 + 2 = 3, which is partial 2 when counted from 0.
    CopyIcon& icon = Build("i3", "index='1 + 2'");
    const juce::Colour dimmed = CopyIcon::Dimmed(juce::Colour(0xffd0a000u));
    EXPECT_EQ(dimmed, juce::Colour(0xffd0a000u).darker(0.3f));
    // Darkening by 0.3 divides each channel by 1.3: 208 / 1.3 is about 160.
    EXPECT_EQ(dimmed.getRed(), static_cast<juce::uint8>(0xd0 / 1.3f));
    Status(icon, 1, 3);
    EXPECT_EQ(icon.GetStatus(), 0) << "another partial";
    struct Case {
        int status;
        juce::uint32 text, disc;
    };
    // Status 3 and 1 share the dimmed active disc and differ in their text colour; 2 and 0 both
    // use the default colours. An unknown status such as 7 yields fully transparent colours.
    const Case cases[] = {{3, 0xffe0e0e0u, dimmed.getARGB()}, {1, 0xff202020u, dimmed.getARGB()},
                          {2, 0xff101010u, 0xff000080u},      {0, 0xff101010u, 0xff000080u},
                          {7, 0x00000000u, 0x00000000u}};
    for (const Case& c : cases) {
        Status(icon, 2, c.status);
        EXPECT_EQ(icon.GetStatus(), c.status);
        EXPECT_EQ(icon.GetGlyphColour().getARGB(), c.text) << c.status;
        EXPECT_EQ(icon.GetDiscColour().getARGB(), c.disc) << c.status;
    }
    // The table ended on the unknown status, whose transparent colours would leave nothing to see
    // in the painted icon.
    Status(icon, 2, 3);
    PaintProbe probe(24, 24, juce::Colours::white, "icon");
    probe.PaintComponent(icon);
    probe.Save();
    EXPECT_EQ(probe.At(12, 12), dimmed) << "the disc";
    EXPECT_EQ(probe.At(1, 1), juce::Colours::white) << "outside the disc";
}

TEST_F(CopyIconTest, ShowOnCopyFollowsTheActivePartialUnlessPasting)
{
    CopyIcon& icon = Build("s", "index='1' show-on-copy='1' tooltip-copy='Copy' tooltip-paste='Paste'");
    // Hidden by hand, so that being visible afterwards can only come from the status.
    icon.setVisible(false);
    Status(icon, 0, 3);
    EXPECT_TRUE(icon.isVisible()) << "its partial became active";
    Status(icon, 0, 0);
    EXPECT_FALSE(icon.isVisible());
    Status(icon, 0, 3);
    // The tooltip depends on the status at the time of this call: the active icon offers to
    // cancel, and an icon with status 2, further down, offers to paste. The status therefore has
    // to be set first.
    icon.SetCopyMode(1);
    EXPECT_EQ(icon.mTooltip, "Cancel Copy/Paste");
    Status(icon, 0, 1);
    EXPECT_TRUE(icon.isVisible()) << "a paste is pending";
    // Leaving the copy mode also resets the status, here from 1 to 0.
    icon.SetCopyMode(0);
    EXPECT_EQ(icon.mTooltip, "Copy");
    EXPECT_EQ(icon.GetStatus(), 0);
    Status(icon, 0, 2);
    icon.SetCopyMode(1);
    EXPECT_EQ(icon.mTooltip, "Paste");

    CopyIcon& lone = Build("lone", "index='1' tooltip-copy='Copy'");
    EXPECT_TRUE(lone.mTooltip.empty()) << "a copy tooltip alone is not used";
    Status(lone, 0, 3);
    // The same call that reset the previous icon leaves this one at status 3.
    lone.SetCopyMode(0);
    EXPECT_EQ(lone.GetStatus(), 3) << "only the mode is recorded";
    EXPECT_EQ(lone.GetCopyMode(), 0);
    lone.SetCopyMode(1);
    EXPECT_EQ(lone.GetCopyMode(), 1);
    EXPECT_TRUE(lone.mTooltip.empty());
}

TEST_F(CopyIconTest, HoverOnlyForAnIntegerOne)
{
    CopyIcon& word = Build("word", "hover='true' hover-color='ff00ff00'");
    CopyIcon& one = Build("one", "hover='1' hover-color='ff00ff00'");
    for (CopyIcon* icon : {&word, &one}) {
        Status(*icon, 0, 0);
        // Set before the enter event, since the test's event doesn't move the real pointer onto
        // the icon.
        icon->mForcedHover = true;
        icon->mouseEnter(MouseAt(*icon));
    }
    EXPECT_EQ(word.GetDiscColour().getARGB(), 0xff000080u) << "\"true\" leaves hover off";
    EXPECT_EQ(one.GetDiscColour().getARGB(), 0xff00ff00u) << "the hover colour";
    one.mouseExit(MouseAt(one));
    EXPECT_EQ(one.GetDiscColour().getARGB(), 0xff000080u);
}

TEST_F(CopyIconTest, BlinkSweepsThreeTimesAndStopsItself)
{
    CopyIcon& icon = Build("b", "index='1' show-on-copy='1'");
    Status(icon, 0, 0);
    // The flag has to be set before the first tick: a tick without it stops the timer, as the end
    // of this test shows.
    icon.mBlinking = true;
    icon.startTimer(20);
    int ticks = 0;
    // The limit of 1000 ends the loop if the timer never stops itself; the exact count checked
    // below would then fail.
    while (icon.isTimerRunning() && ticks < 1000) {
        icon.timerCallback();
        ++ticks;
        // Half of the 26 ticks of a sweep, when the glyph must be away from its status colour. A
        // check at a sweep's boundary could meet the normal colour by chance.
        if (ticks == 13) { // halfway through the first sweep
            EXPECT_NE(icon.GetGlyphColour().getARGB(), 0xff101010u);
        }
    }
    EXPECT_EQ(ticks, 3 * 26) << "26 ticks per sweep";
    EXPECT_EQ(icon.GetGlyphColour().getARGB(), 0xff101010u) << "status colours back";
    EXPECT_EQ(icon.GetDiscColour().getARGB(), 0xff000080u);
    // Status 0 was set before the blink, so once it ends the normal rule for visibility applies
    // again.
    EXPECT_FALSE(icon.isVisible()) << "show-on-copy hides an inactive icon";

    icon.mBlinking = false;
    icon.startTimer(20);
    icon.timerCallback();
    EXPECT_FALSE(icon.isTimerRunning()) << "not blinking: the next tick stops it";
}

} // namespace
