// What a result list paints: only the visible rows, separators and the icon
// of rows that cannot be clicked; the sideways scrolling of a hovered text
// that is too long; and the drag of its rows with its image.
#include "ResultListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

constexpr const char* kLock = "\xEF\x80\xA3"; // U+F023 of the icon font

TEST(ResultListPaint, PaintsTheVisibleRowsAndOneAbove)
{
    ListBench bench(50);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    bench.view->GetViewport().setViewPosition(0, 200); // rows 10 to 19 exactly
    list.cellCalls.clear();
    juce::Image image(juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    juce::Graphics g(image);
    list.PaintContent(g);
    std::vector<int> rows;
    for (const auto& [row, calls] : list.cellCalls)
        rows.push_back(row);
    EXPECT_EQ(rows, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Before its children are loaded a list paints nothing at all.
    TestList fresh("Fresh", SResultListInfos{});
    fresh.setSize(100, 40);
    fresh.SetBackgroundColour(juce::Colours::red);
    PaintProbe probe(100, 40);
    probe.Paint([&](juce::Graphics& gg) { fresh.PaintContent(gg); });
    EXPECT_EQ(probe.CountPainted(), 0);
}

TEST(ResultListPaint, SeparatorsSelectionAndTheNonClickableIcon)
{
    ListBench bench(4, std::string(" non-clickable-icon='") + kLock + "' text-color='ffffffff'");
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    list.notClickable = {1};
    list.SetSelection({2}, false);
    PaintProbe probe(300, 100, juce::Colours::black, "rows");
    probe.Paint([&](juce::Graphics& g) { list.PaintContent(g); });
    probe.Save("rows");
    // Separators: the text colour at a tenth of its alpha, on each row's last line.
    EXPECT_TRUE(NearColour(probe.At(2, 19), juce::Colour(0xff1a1a1au), 2)) << probe.At(2, 19).toString();
    // The selected row in the active background.
    EXPECT_TRUE(NearColour(probe.At(2, 45), juce::Colour(0xff2060a0u), 2));
    // The icon sits right-aligned at the end of column 0 (150 wide, less half a row).
    const auto painted = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += probe.At(x, y).getBrightness() > 0.2f ? 1 : 0;
        return n;
    };
    EXPECT_GT(painted(125, 140, 21, 39), 0);
    EXPECT_EQ(painted(140, 150, 21, 39), 0);
}

TEST(ResultListPaint, HoveredTextsTooLongScrollSideways)
{
    ListBench bench(3);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    list.mTextScrollingEnabled = true;
    list.Records()[1].name = "A preset name far too long to fit into its column at all";
    const auto moveTo = [&](int row) { list.mouseMove(MouseAtTime(list, 10, row * 20 + 5, 1)); };
    moveTo(0);
    EXPECT_FALSE(list.isTimerRunning(ResultList::kTextScrollTimer));
    EXPECT_EQ(bench.journal.Take(), (Strings{"hover 0"}));
    moveTo(1);
    ASSERT_TRUE(list.isTimerRunning(ResultList::kTextScrollTimer));
    EXPECT_EQ(list.getTimerInterval(ResultList::kTextScrollTimer), 30);
    std::vector<int> offsets;
    for (int tick = 0; tick < 40; ++tick) {
        list.timerCallback(ResultList::kTextScrollTimer);
        offsets.push_back(list.GetScrollOffsets().empty() ? 0 : list.GetScrollOffsets()[0]);
    }
    // Still for 500 ms (ticks at 0..480 ms), then one pixel per 20 ms.
    for (int tick = 0; tick <= 17; ++tick)
        EXPECT_EQ(offsets[static_cast<std::size_t>(tick)], 0) << tick;
    EXPECT_EQ(offsets[18], -2); // 540 ms: 40 ms of movement
    EXPECT_LT(offsets[30], offsets[20]);
    list.mouseExit(MouseAtTime(list, 10, 25, 2));
    EXPECT_EQ(list.GetScrollOffsets()[0], 0);
    EXPECT_EQ(bench.journal.Take(), (Strings{"hover 1", "hover -1"}));
}

// A root that drags and drops, around the view.
struct DragRoot : juce::Component, juce::DragAndDropContainer {};

TEST(ResultListPaint, DragsTheSelectedRowsOrThePressedOne)
{
    ListBench bench(40);
    ASSERT_TRUE(bench.built) << bench.Error();
    TestList& list = *bench.list;
    DragRoot root;
    bench.Root().removeChildComponent(bench.view);
    root.addChildComponent(bench.view);
    list.mDragEnabled = true;
    const auto move = [&](int fromRow, int dy) {
        const juce::Point<float> down{10.0f, static_cast<float>(fromRow * 20 + 5)};
        list.mouseDrag(MouseAtTime(list, 10, fromRow * 20 + 5 + dy, 1, juce::ModifierKeys::leftButtonModifier, down));
    };
    // A started drag swallows its release.
    const auto drag = [&](int fromRow, int dy) {
        move(fromRow, dy);
        list.mouseUp(MouseAtTime(list, 10, fromRow * 20 + 5 + dy, 100000));
    };
    list.SetSelection({1, 2}, false);
    move(5, 6); // under 7 pixels: nothing
    EXPECT_EQ(list.drags, 0);
    drag(5, 7); // an unselected row: dragged alone, the selection kept
    EXPECT_EQ(list.drags, 1);
    EXPECT_EQ(list.GetDragRows(), (std::vector<int>{5}));
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.dragImage.getHeight(), 20);
    std::vector<int> thirty;
    for (int r = 0; r < 30; ++r)
        thirty.push_back(r);
    list.SetSelection(thirty, false);
    drag(3, 10);
    EXPECT_EQ(list.dragImage.getHeight(), 25 * 20);
    EXPECT_EQ(list.dragImage.getWidth(), 300 - 7);
    EXPECT_EQ(list.dragOffset, juce::Point<int>(-10, 10 - 4 * 20));
    bench.Root().addChildComponent(bench.view);
}

} // namespace
