// The auto-scrolling label: no scrolling for a text that fits, the hold,
// slide and return cycle, leaving mid-scroll, and its three attributes.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/controls/AutoScrollLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AutoScrollLabel;

// Shared by the tests that need more text than room; most label widths are derived from its
// measured width, not from a fixed number.
constexpr const char* kText = "A rather long description text";

// The label under a root, its width chosen against its padded text.
struct LabelBench {
    // Builds a label that is too narrow by a chosen amount. The text needs a provisional size
    // before it can be measured; only then is the final width worked out. A padded width of 190.4
    // with an overflow of 40 would give a label of 150, with 40.4 pixels hidden.
    explicit LabelBench(int overflow)
    {
        root.setSize(400, 40);
        root.addAndMakeVisible(label);
        label.setSize(100, 20);
        label.SetText(kText);
        // Rounding down before subtracting keeps the real excess at or above the requested
        // overflow and less than one pixel beyond it, which is the range the slide test asserts
        // first.
        width = static_cast<int>(std::floor(label.GetTextWidthWithPadding())) - overflow;
        label.setSize(width, 20);
        // Laid out by hand after the last resize, so the tests start from a layout made for the
        // final width.
        label.LayoutChildren();
    }
    void Enter() { label.mouseEnter(MouseAt(label)); }
    void Exit() { label.mouseExit(MouseAt(label)); }
    // The offsets after n ticks.
    std::vector<float> Ticks(int n)
    {
        // The timer callback is called directly, so no real time passes and the results don't
        // depend on the machine's speed. Entry 0 is the offset after the first tick, not the
        // offset before it.
        std::vector<float> offsets;
        for (int i = 0; i < n; ++i) {
            label.timerCallback();
            offsets.push_back(label.GetOffset());
        }
        return offsets;
    }

    // The root doesn't own the label, since addAndMakeVisible only links the two. Declared first,
    // it is destroyed last, so the label can detach from a parent that still exists.
    DUI::SmartComponent root{"root"};
    AutoScrollLabel label{"label"};
    int width = 0;
};

// Rounding the text width up makes the label at least as wide as its text. An extra of 0 is the
// tight case, with less than one pixel to spare, and it must already count as fitting.
TEST(AutoScrollLabel, ATextThatFitsNeverScrolls)
{
    AutoScrollLabel label("label");
    label.SetText(kText);
    for (const int extra : {0, 1, 30}) {
        label.setSize(static_cast<int>(std::ceil(label.GetTextWidthWithPadding())) + extra, 20);
        label.LayoutChildren();
        EXPECT_FALSE(label.NeedsScrolling()) << extra;
        label.mouseEnter(MouseAt(label));
        EXPECT_FALSE(label.isTimerRunning()) << extra;
        // Leaving again lets the next width start without the pointer on the label.
        label.mouseExit(MouseAt(label));
    }
}

// Records one long run of offsets, then walks through it with a single index, so each phase is
// measured from where the previous one ended.
TEST(AutoScrollLabel, HoldsSlidesHoldsAndSlidesBack)
{
    LabelBench bench(40);
    ASSERT_TRUE(bench.label.NeedsScrolling());
    // The exact fractional excess, not the rounded 40 passed to the bench, because the text stops
    // where its right edge meets the label's.
    const float overflow = bench.label.GetTextWidthWithPadding() - static_cast<float>(bench.width);
    ASSERT_GE(overflow, 40.0f);
    ASSERT_LT(overflow, 41.0f);
    bench.Enter();
    ASSERT_TRUE(bench.label.isTimerRunning());
    EXPECT_EQ(bench.label.getTimerInterval(), 60);

    // A cycle takes about 9 ticks of hold, 41 of slide and 9 of hold at the end; if the return
    // lasts as long as the slide, the next hold is over after about 109 ticks, well inside the 200
    // recorded.
    const std::vector<float> offsets = bench.Ticks(200);
    // The start is compared exactly, as the text must return to zero itself, while the end allows
    // for float rounding.
    const auto atStart = [](float offset) { return offset == 0.0f; };
    // Offsets are negative while the text moves left, so the end is reached when offset plus
    // overflow is zero.
    const auto atEnd = [overflow](float offset) { return std::abs(offset + overflow) < 1.0e-3f; };
    // 500 ms still: the ticks at 0, 60, ..., 480 ms.
    int i = 0;
    while (atStart(offsets[static_cast<std::size_t>(i)]))
        ++i;
    EXPECT_EQ(i, 9);
    // One pixel per tick to the end.
    const int slideStart = i;
    while (!atEnd(offsets[static_cast<std::size_t>(i)])) {
        // Looking one entry back is in range because the hold has just been checked to take nine
        // entries.
        EXPECT_LT(offsets[static_cast<std::size_t>(i)], offsets[static_cast<std::size_t>(i - 1)]);
        ++i;
    }
    // The excess lies between 40 and 41 pixels, and the count leaves out the tick that lands on
    // the end, so either 40 or 41 is a fair result.
    EXPECT_NEAR(i - slideStart, 41, 1);
    // About 500 ms at the end.
    const int holdStart = i;
    while (atEnd(offsets[static_cast<std::size_t>(i)]))
        ++i;
    // The tolerance is two ticks of 60 ms, which accepts holds of 7 to 10 ticks: 420 to 600 ms.
    EXPECT_NEAR((i - holdStart) * 60, 500, 120);
    // Back to the start, then still again.
    while (!atStart(offsets[static_cast<std::size_t>(i)]))
        ++i;
    const int backHold = i;
    // The bound of 199 keeps the index on the last entry if the text never moves again; the check
    // that i is below 199 then tells a new slide from a run that simply ended.
    while (atStart(offsets[static_cast<std::size_t>(i)]) && i < 199)
        ++i;
    EXPECT_NEAR((i - backHold) * 60, 500, 120);
    EXPECT_LT(i, 199) << "and it slides again";

    // Leaving in the middle of the slide puts the text back at once.
    bench.Enter();
    bench.Ticks(20);
    // Without proof that the text has moved, the zero offset after leaving would show nothing.
    ASSERT_LT(bench.label.GetOffset(), 0.0f);
    bench.Exit();
    EXPECT_EQ(bench.label.GetOffset(), 0.0f);
    EXPECT_EQ(bench.label.GetTextX(), 0.0f);
    EXPECT_FALSE(bench.label.isTimerRunning());
}

TEST(AutoScrollLabel, WithoutReverseItStaysAtItsEnd)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<autoscroll-label title='label' x='0' y='0' w='60' h='20' reverse-scroll='false'/>"))
        << bench.Error();
    auto& label = bench.Get<AutoScrollLabel>("label");
    EXPECT_FALSE(label.IsReverseScroll());
    label.SetText(kText);
    ASSERT_TRUE(label.NeedsScrolling());
    label.mouseEnter(MouseAt(label));
    // Far more ticks than the hold and the slide need, so a label that turned back would have been
    // caught away from its end.
    for (int i = 0; i < 400; ++i)
        label.timerCallback();
    // Negative, as the text is wider than the label: a padded text of 200 would end at 60 - 200 =
    // -140.
    const float end = 60.0f - label.GetTextWidthWithPadding();
    EXPECT_FLOAT_EQ(label.GetOffset(), end);
    EXPECT_FLOAT_EQ(label.GetTextX(), end);
    // Start plus width must equal 60. With an end of -140 the width is 60 + 140 = 200, so nothing
    // is cut short at the right.
    EXPECT_FLOAT_EQ(label.GetTextWidth(), 60.0f - end) << "the drawn text reaches the right edge";
}

TEST(AutoScrollLabel, Attributes)
{
    struct Case {
        std::string attributes;
        float period, delay;
        std::string warning;
    };
    // A number outside the accepted range doesn't fail the build: the default is used and a
    // warning is logged. The period is tried on both sides of its range, and a delay of 0 is a
    // valid value that must not be replaced by 500.
    const std::vector<Case> cases = {
        {"", 60.0f, 500.0f, ""},
        {"scroll-period='100' scroll-delay='0'", 100.0f, 0.0f, ""},
        {"scroll-period='5'", 60.0f, 500.0f,
         "Scroll Period for component : label is out of range. Using default value of 60"},
        {"scroll-period='1500'", 60.0f, 500.0f,
         "Scroll Period for component : label is out of range. Using default value of 60"},
        {"scroll-delay='3000'", 60.0f, 500.0f,
         "Scroll Delay for component : label is out of range. Using default value of 500"},
    };
    for (const Case& c : cases) {
        // Created before the build, because the warnings are raised while the attributes are read,
        // and anew for each case so that no warning carries over.
        LogLines log({"GUI"});
        ButtonBench bench;
        ASSERT_TRUE(bench.Build("<autoscroll-label title='label' x='0' y='0' w='60' h='20' " + c.attributes + "/>"))
            << bench.Error();
        auto& label = bench.Get<AutoScrollLabel>("label");
        EXPECT_EQ(label.GetScrollPeriod(), c.period) << c.attributes;
        EXPECT_EQ(label.GetScrollDelay(), c.delay) << c.attributes;
        std::string warnings;
        for (const auto& line : log.Lines())
            if (line.category == "GUI" && line.level == "warning")
                warnings += line.message;
        // Cases without a warning require complete silence in this category, while the others only
        // look for their text among what was logged.
        if (c.warning.empty())
            EXPECT_EQ(warnings, "") << c.attributes;
        else
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    }

    // Unlike a number out of range, a word that isn't a boolean makes the whole build fail.
    ButtonBench bad;
    EXPECT_FALSE(bad.Build("<autoscroll-label title='label' x='0' y='0' w='60' h='20' reverse-scroll='yes'/>"));
    EXPECT_NE(bad.Error().find("Invalid argument for attribute reverse-scroll in node reverse-scroll: required one "
                               "of 0, false, 1, true instead of : yes"),
              std::string::npos)
        << bad.Error();
}

} // namespace
