// The velocity viewer: marker rows on the scale, the two numbers of a range
// kept apart and inside, what draws nothing, "notes-height" and its slot.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"

#include "widgets/displays/VelocityViewer.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VelocityViewer;

// These two must match border-color and text-color in ViewerBench::Build, because the tests tell
// markers from numbers by colour alone.
constexpr juce::uint32 kStroke = 0xFFFF0000;
constexpr juce::uint32 kText = 0xFF00FF00;

// Wraps a ButtonBench to build one viewer titled 'v'. Build returns its result instead of
// throwing, so tests can check refused attributes as well as good ones.
class ViewerBench {
public:
    bool Build(const std::string& attributes, int w = 40, int h = 100)
    {
        return mBench.Build("<velocityviewer title='v' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                            std::to_string(h) + "' border-color='ffff0000' text-color='ff00ff00' " + attributes +
                            "/>");
    }
    std::string Error() const { return mBench.Error(); }
    VelocityViewer& Viewer() { return mBench.Get<VelocityViewer>("v"); }
    // Goes through the named slot, so the tests also depend on its name and its two-integer
    // signature.
    void Select(int low, int high) { CallSlot<void(int, int)>(Viewer(), "SetSelectedVelocityRange", low, high); }
    // The rows (top to bottom) of the marker pixels in the right fifth.
    std::vector<int> MarkerRows(const PaintProbe& probe) const
    {
        std::vector<int> rows;
        // Only the last column is read: markers reach the right edge and numbers do not. The exact
        // colour match leaves out blended pixels, so a marker has to cover its row fully.
        for (int y = 0; y < probe.Height(); ++y)
            if (probe.At(probe.Width() - 1, y) == juce::Colour(kStroke))
                rows.push_back(y);
        return rows;
    }

private:
    ButtonBench mBench;
};

TEST(VelocityViewer, MarkerRowsOnTheScale)
{
    struct Case {
        int velocity;
        int row;
    };
    // Half the notes height of 20 stays free at each end, so 126 velocity steps share 80 rows.
    // Velocity 1 is at 90 and 127 at 10; 64 is 63 steps up, half the way, at 90 - 40 = 50.
    for (const Case& c : {Case{1, 90}, Case{127, 10}, Case{64, 50}})
        EXPECT_EQ(VelocityViewer::MarkerRow(c.velocity, 100.0f, 20.0f), c.row) << c.velocity;

    ViewerBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    // The height of 20 used without the attribute is the one passed to MarkerRow above, so the
    // painted rows can be held against the same table.
    EXPECT_FLOAT_EQ(bench.Viewer().GetNotesHeight(), 20.0f);
    for (const Case& c : {Case{1, 90}, Case{127, 10}, Case{64, 50}}) {
        // Equal ends select a single velocity, which must give one marker, not two.
        bench.Select(c.velocity, c.velocity);
        PaintProbe probe(40, 100, juce::Colours::transparentBlack, "single-" + std::to_string(c.velocity));
        probe.PaintComponent(bench.Viewer());
        EXPECT_EQ(bench.MarkerRows(probe), std::vector<int>{c.row}) << c.velocity;
        // The marker runs from 0.8 W to W; the number lies left of it in the text colour.
        EXPECT_EQ(probe.At(32, c.row), juce::Colour(kStroke));
        EXPECT_NE(probe.At(31, c.row), juce::Colour(kStroke));
        // Glyph edges are blended, so any clearly green pixel counts as proof of the number; its
        // shape is not checked.
        EXPECT_GT(probe.Count([](juce::Colour p) { return p.getGreen() > 128 && p.getRed() < 64; }), 0);
        probe.Save();
    }
}

TEST(VelocityViewer, RangeNumbersArePushedApartAndKeptInside)
{
    struct Case {
        int low, high, height, textHeight;
        int lowTop, highTop;
    };
    // 64 and 65 overlap by 15 of 16 rows: 7 each way; 127 stays at the top, the low number moves down.
    for (const Case& c : {Case{64, 65, 100, 16, 49, 34}, Case{120, 127, 100, 16, 15, 0},
                          Case{1, 2, 100, 16, 84, 69}, Case{1, 127, 100, 16, 84, 0}}) {
        // The tops run from 84 (100 - 16) for velocity 1 up to 0 for 127. For 64 and 65 they start
        // at 42 and 41 and end at 49 and 34. For 1 and 2 the low number is already at the bottom,
        // so only the high one moves, to 84 - 15 = 69.
        const VelocityViewer::TextTops tops = VelocityViewer::RangeTextTops(c.low, c.high, c.height, c.textHeight);
        EXPECT_EQ(tops.low, c.lowTop) << c.low << "-" << c.high;
        EXPECT_EQ(tops.high, c.highTop) << c.low << "-" << c.high;
        // One shared row is accepted: the three pushed pairs end exactly 15 apart with a text
        // height of 16.
        EXPECT_GE(tops.low - tops.high, c.textHeight - 1) << "the numbers do not overlap";
    }

    ViewerBench bench;
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    bench.Select(64, 65);
    PaintProbe probe(40, 100, juce::Colours::transparentBlack, "range-64-65");
    probe.PaintComponent(bench.Viewer());
    // The markers stay at their own rows.
    EXPECT_EQ(bench.MarkerRows(probe), (std::vector<int>{VelocityViewer::MarkerRow(65, 100.0f, 20.0f),
                                                         VelocityViewer::MarkerRow(64, 100.0f, 20.0f)}));
    probe.Save();
}

TEST(VelocityViewer, NothingDrawnOutsideTheVelocities)
{
    ViewerBench bench;
    ASSERT_TRUE(bench.Build("notes-height='10'")) << bench.Error();
    EXPECT_FLOAT_EQ(bench.Viewer().GetNotesHeight(), 10.0f);
    // One end outside 1 to 127 is enough to draw nothing: 0-64 and 64-128 are not cut down to
    // their valid part.
    for (const auto& [low, high] : {std::pair{0, 0}, std::pair{0, 64}, std::pair{64, 128}, std::pair{-1, 5},
                                    std::pair{128, 128}}) {
        bench.Select(low, high);
        PaintProbe probe(40, 100);
        probe.PaintComponent(bench.Viewer());
        EXPECT_EQ(probe.CountPainted(), 0) << low << "-" << high;
    }
    // Width 0: no marker (and nothing else to see).
    ViewerBench narrow;
    ASSERT_TRUE(narrow.Build("", 10, 100)) << narrow.Error();
    // The viewer is built 10 wide and then shrunk to 0. The selection is a valid one, so only the
    // width can be the reason for an empty picture.
    narrow.Viewer().setSize(0, 100);
    narrow.Select(64, 64);
    PaintProbe probe(1, 100);
    probe.PaintComponent(narrow.Viewer());
    EXPECT_EQ(probe.CountPainted(), 0);
}

TEST(VelocityViewer, BadNotesHeightIsRefused)
{
    ViewerBench bench;
    // A 1 with 40 zeros is beyond the largest float, about 3.4e38, and must be reported as too big
    // instead of becoming infinity.
    EXPECT_FALSE(bench.Build("notes-height='" + std::string("1") + std::string(40, '0') + "'"));
    EXPECT_NE(bench.Error().find("too big"), std::string::npos) << bench.Error();
    ViewerBench text;
    // Text that is no number fails the build as well; only the failure is checked here, not its
    // message.
    EXPECT_FALSE(text.Build("notes-height='tall'"));
}

} // namespace
