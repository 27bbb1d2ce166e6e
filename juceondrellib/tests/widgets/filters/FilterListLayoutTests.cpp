// Where the filter list puts its items: the grid, the list's height, the
// pages and their slots, the flow of chips, the separators, and the painted
// result of a grid and a flow.
#include "FilterListTestSupport.h"

#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace OrvexTest;

// Collects the rectangles of the visible items in index order. Hidden items are skipped, so once
// one is hidden a position in the result is no longer the item's index; use ItemOf for that.
std::vector<juce::Rectangle<int>> ItemBounds(const OJ::SimpleFilledComponent& list)
{
    std::vector<juce::Rectangle<int>> bounds;
    for (const OJ::EditableButton* item : list.GetItemButtons())
        if (item->isVisible())
            bounds.push_back(item->getBounds());
    return bounds;
}

// Names N0, N1 and so on, so that a shown text tells the index of its item.
Strings Numbered(int count)
{
    Strings names;
    for (int i = 0; i < count; ++i)
        names.push_back("N" + std::to_string(i));
    return names;
}

// Four names in three columns make one full row and one item on the next. The width left over by
// the truncated cells goes into the spacing, which keeps its fraction.
TEST(FilterListLayout, TheGridFillsItsWidthExactly)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3' padding='10'");
    list.SetItemNames({"A", "B", "C", "D"}, false, true);
    const auto bounds = ItemBounds(list);
    ASSERT_EQ(bounds.size(), 4u);
    // cell int((300 - 20) / 3) = 93, spacing (300 - 279) / 2 = 10.5.
    EXPECT_EQ(bounds[0], juce::Rectangle<int>(0, 0, 93, 20));
    // The position is truncated, not the step: item 1 starts at int(103.5) = 103 and item 2 at 2 x
    // 103.5 = 207. Adding a truncated step of 103 would give 206 and leave the last cell one pixel
    // short of 300.
    EXPECT_EQ(bounds[1].getX(), 103);
    EXPECT_EQ(bounds[2].getX(), 207);
    EXPECT_EQ(bounds[3], juce::Rectangle<int>(0, 30, 93, 20)) << "row 1 at int(20 + 10.5)";
    EXPECT_EQ(list.GetRowCount(), 2);
}

// The expected heights count a row as 21 for an item-h of 20, and one gap more than there are
// rows, since there is padding above the first row and below the last. An empty list keeps a
// height of 1 rather than 0.
TEST(FilterListLayout, TheHeightCountsRowsAndPadding)
{
    // The attributes are appended to the ones shared by the cases. With three items to a row, 5
    // items need 2 rows and 3 items need 1.
    struct Case {
        std::string attributes;
        int items;
        int height;
    };
    const Case cases[] = {
        {"", 5, 54},                          // 2 x 21 + 3 x 4
        {"bottom-padding='1'", 5, 76},        // 2 x 21 + 3 x 8 + 10
        {"", 0, 1},                           // int(scale)
        {"", 3, 29},                          // 21 + 2 x 4
    };
    int n = 0;
    for (const Case& c : cases) {
        FilterListBench bench;
        auto& list = bench.List("item-h='20' elem-by-row='3' padding='4' " + c.attributes, "simplefilledcomponent",
                                "list" + std::to_string(n++));
        list.SetItemNames(Numbered(c.items), false, true);
        EXPECT_EQ(list.getHeight(), c.height) << c.attributes << " " << c.items;
    }
}

// A page shows four names but a step moves by 4 - 1 = 3, so the last name of one page is the first
// of the next. Ten names give pages starting at 0, 3 and 6, the last one showing N6 to N9.
TEST(FilterListLayout, PagesMoveByOneItemLessThanARow)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='4' max-rows='1'");
    SignalJournal journal;
    journal.Watch<int>(list, "DisablePrevious");
    journal.Watch<int>(list, "DisableNext");
    list.SetItemNames(Numbered(10), false, true);
    EXPECT_EQ(ShownTexts(list), (Strings{"N0", "N1", "N2", "N3"}));
    // Empties the journal, so that the signals sent while filling do not mix with those of the
    // scrolling.
    journal.Take();
    const auto next = [&list] { CallSlot<void()>(list, "ScrollNext"); };
    const auto previous = [&list] { CallSlot<void()>(list, "ScrollPrevious"); };
    next();
    EXPECT_EQ(list.GetFirstIndex(), 3);
    EXPECT_EQ(ShownTexts(list), (Strings{"N3", "N4", "N5", "N6"}));
    next();
    EXPECT_EQ(list.GetFirstIndex(), 6);
    journal.Take();
    // 6 + 4 = 10 already reaches the end, so the index stays. The two signals are sent all the
    // same, with the values for the last page.
    next();
    EXPECT_EQ(list.GetFirstIndex(), 6) << "the last page";
    EXPECT_EQ(journal.Take(), (Strings{"DisablePrevious(0)", "DisableNext(1)"}));
    previous();
    EXPECT_EQ(list.GetFirstIndex(), 3);
    journal.Take();
    // Back at index 0 the two values swap: there is nothing before this page and more after it.
    previous();
    EXPECT_EQ(list.GetFirstIndex(), 0);
    EXPECT_EQ(journal.Take(), (Strings{"DisablePrevious(1)", "DisableNext(0)"}));
    EXPECT_EQ(list.getHeight(), 21) << "one row shown";
}

// Checks that sizes computed from very large attributes neither wrap to a negative number nor lose
// items.
TEST(FilterListLayout, ExtremeAttributesStayInRange)
{
    FilterListBench bench;
    // Columns times rows would not fit in an int here. The page size has to be worked out without
    // that overflow for the three names to show, and as they fit on one page, scrolling forth and
    // back ends at index 0.
    auto& paged = bench.List("item-h='20' elem-by-row='2147483647' max-rows='2147483647'", "simplefilledcomponent",
                             "paged");
    paged.SetItemNames(Numbered(3), false, true);
    EXPECT_EQ(ShownTexts(paged).size(), 3u);
    CallSlot<void()>(paged, "ScrollNext");
    CallSlot<void()>(paged, "ScrollPrevious");
    EXPECT_EQ(paged.GetFirstIndex(), 0);
    // Three rows have four gaps, and four gaps of 1000000000 alone make 4000000000, above the
    // largest int of 2147483647. The height must be held at that limit before it becomes an int.
    auto& padded = bench.List("item-h='100000' elem-by-row='1' padding='1000000000' bottom-padding='1'",
                              "simplefilledcomponent", "padded");
    padded.SetItemNames(Numbered(3), false, true);
    EXPECT_EQ(padded.getHeight(), INT_MAX) << "held at the largest height";
}

// ShowAll takes an int as its flag: 1 shows the names beyond the page limit, 0 brings the limit
// back.
TEST(FilterListLayout, ShowAllExpandsAPagedList)
{
    FilterListBench bench;
    // Without max-rows the slot still sets the flag that IsShowingAll reports.
    auto& unpaged = bench.List("item-h='20' elem-by-row='4'", "simplefilledcomponent", "unpaged");
    unpaged.SetItemNames(Numbered(10), false, true);
    CallSlot<void(int)>(unpaged, "ShowAll", 1);
    EXPECT_EQ(ShownTexts(unpaged).size(), 10u);
    EXPECT_TRUE(unpaged.IsShowingAll());

    // Two rows of four show 8 of the 10 names. Showing all needs a third row for the last two, and
    // GetRowCount follows what is shown, so it goes from 2 to 3 and back.
    auto& paged = bench.List("item-h='20' elem-by-row='4' max-rows='2'", "simplefilledcomponent", "paged");
    paged.SetItemNames(Numbered(10), false, true);
    EXPECT_EQ(ShownTexts(paged).size(), 8u);
    CallSlot<void(int)>(paged, "ShowAll", 1);
    EXPECT_EQ(ShownTexts(paged).size(), 10u);
    EXPECT_EQ(paged.GetRowCount(), 3);
    CallSlot<void(int)>(paged, "ShowAll", 0);
    EXPECT_EQ(ShownTexts(paged).size(), 8u);
    EXPECT_EQ(paged.GetRowCount(), 2);
}

// The list starts 40 wide, the least width of a single chip 20 high, so chips that wrapped at the
// list's width would need several rows. Here the list takes its width from the chips instead.
TEST(FilterListLayout, AdaptedChipsNeverWrapAndSetTheWidth)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' padding='5' adapt-to-children-width='1'", "simplefilledcomponent", "chips", 40);
    list.SetItemNames({"Bass", "", "Electric Piano", "X"}, false, true);
    const auto bounds = ItemBounds(list);
    // The empty name is left out of the visible bounds, so bounds[1] is Electric Piano, which must
    // follow Bass directly.
    ASSERT_EQ(bounds.size(), 3u) << "the empty text takes no place";
    int sum = 0;
    for (const auto& b : bounds) {
        EXPECT_EQ(b.getY(), 0) << "one row";
        EXPECT_GE(b.getWidth(), 2 * b.getHeight()) << "at least twice as wide as high";
        sum += b.getWidth();
    }
    // Each of the three chips is followed by the padding of 5, the last one included, hence 3 x 5
    // and not 2 x 5.
    EXPECT_EQ(list.getWidth(), sum + 3 * 5);
    EXPECT_EQ(list.getHeight(), 20);
    EXPECT_EQ(bounds[1].getX(), bounds[0].getRight() + 5);
}

// Chip widths depend on the font, so the test checks the rules of the flow and not exact x
// positions: no chip passes the right edge, and there is more than one row.
TEST(FilterListLayout, FlowingChipsWrapAtTheWidth)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' padding='4'", "simplefilledcomponent", "flow", 120);
    list.SetItemNames({"Bass", "Brass", "Keys", "Organ", "Pad", "Strings"}, false, true);
    const auto bounds = ItemBounds(list);
    ASSERT_EQ(bounds.size(), 6u);
    for (const auto& b : bounds)
        EXPECT_LE(b.getRight(), 120);
    EXPECT_GT(list.GetRowCount(), 1);
    // Rows are 20 + 4 = 24 apart, so the last chip's y must agree with the row count.
    EXPECT_EQ(bounds.back().getY(), (list.GetRowCount() - 1) * 24);
}

// The list is filled twice to check the reuse. Nine names leave three separator objects; seven
// names use two of them, and the third is hidden but stays in the vector.
TEST(FilterListLayout, SeparatorsSitAboveEachNewRow)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3' padding='10' separator='1' separator-color='ff808080'");
    list.SetItemNames(Numbered(9), false, true);
    list.SetItemNames(Numbered(7), false, true);
    const auto& separators = list.GetSeparators();
    ASSERT_EQ(separators.size(), 3u);
    const auto items = ItemBounds(list);
    EXPECT_TRUE(separators[0]->isVisible() && separators[1]->isVisible());
    // A separator is 2 high, spans the list's width of 300 and ends where its row begins. Item 3
    // opens the second row and item 6 the third.
    EXPECT_EQ(separators[0]->getBounds(), juce::Rectangle<int>(0, items[3].getY() - 2, 300, 2));
    EXPECT_EQ(separators[1]->getY(), items[6].getY() - 2);
    EXPECT_FALSE(separators[2]->isVisible()) << "left from the nine items";
}

// A list whose second name stops matching.
class HidingList : public OJ::SimpleFilledComponent {
public:
    using SimpleFilledComponent::SimpleFilledComponent;
    bool IsNameMatching(const std::string& name) const override { return name != "B"; }
};

// Four names in three columns would need two rows if the hidden one still took a cell.
TEST(FilterListLayout, AHiddenItemLeavesNoGap)
{
    FilterListBench bench;
    // The list is built from its data, not from XML, so the test itself sets the bounds and marks
    // the list initialised before filling it. The bounds must come first, since the cells are cut
    // from the list's width.
    OJ::SimpleFilledComponent::SFilledComponentData d;
    d.mItemH = 20;
    d.mElemByRow = 3;
    d.mNotMatching = OJ::SimpleFilledComponent::kHide;
    HidingList list("hiding", d);
    list.setBounds(0, 0, 300, 20);
    list.MarkInitialised();
    list.SetItemNames({"A", "B", "C", "D"}, false, true);
    const auto bounds = ItemBounds(list);
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(ItemOf(list, 2).getX(), bounds[1].getX()) << "C takes B's cell";
    // Only the three visible items count, and they fill exactly one row of three.
    EXPECT_EQ(list.GetRowCount(), 1);
}

// Samples a few pixels of each painted list, comparing them by nearness.
TEST(FilterListLayout, GridAndFlowPaint)
{
    FilterListBench bench;
    const std::string look = "item-bg-color='ff303030' item-active-color='ff2060c0' text-color='ffe0e0e0' "
                             "text-color-active='ffffffff' item-rounded-corners-size='6' corners='1' ";
    auto& grid = bench.List(look + "item-h='24' elem-by-row='3' padding='6'", "simplefilledcomponent", "grid");
    grid.SetItemNames({"Bass", "Brass", "Keys", "Organ", "Pad", "Strings", "Synth Lead"}, false, true);
    grid.SelectItems({"Keys", "Pad"}, false);
    auto& flow = bench.List(look + "item-h='24' padding='6'", "simplefilledcomponent", "flow", 300);
    flow.SetItemNames({"Acid Bass", "Analog", "Bright", "Dark", "Electric Piano", "Warm", "Wide"}, false, true);
    flow.SelectItems({"Bright"}, false);

    // The probe is as high as the list made itself when it was filled, so it must be created after
    // SetItemNames. The black background makes the gaps between items visible.
    PaintProbe gridProbe(300, grid.getHeight(), juce::Colours::black, "grid");
    gridProbe.PaintComponent(grid);
    const juce::Rectangle<int> keys = ItemOf(grid, 2).getBounds();
    EXPECT_TRUE(NearColour(gridProbe.At(keys.getCentreX(), keys.getY() + 3), juce::Colour(0xff2060c0u)))
        << "a selected item";
    // An item that is not selected. The sample is 8 pixels in from the left, past the corner
    // radius of 6, so that the rounded corner does not show the background there.
    const juce::Rectangle<int> bass = ItemOf(grid, 0).getBounds();
    EXPECT_TRUE(NearColour(gridProbe.At(bass.getX() + 8, bass.getY() + 3), juce::Colour(0xff303030u)));
    // Three cells of 96 in a width of 300 leave gaps of 6, so 2 pixels past the right edge is
    // inside the gap.
    EXPECT_TRUE(NearColour(gridProbe.At(bass.getRight() + 2, bass.getY() + 3), juce::Colours::black)) << "the gap";
    // Neither fill colour passes this test, ff303030 with red and green at 0x30, and ff2060c0 with
    // red at 0x20. What is counted is the bright text.
    const int text = gridProbe.Count([](juce::Colour c) { return c.getRed() > 0xa0 && c.getGreen() > 0xa0; });
    EXPECT_GT(text, 100) << "the labels";

    PaintProbe flowProbe(300, flow.getHeight(), juce::Colours::black, "flow");
    flowProbe.PaintComponent(flow);
    const juce::Rectangle<int> bright = ItemOf(flow, 2).getBounds();
    EXPECT_TRUE(NearColour(flowProbe.At(bright.getCentreX(), bright.getY() + 3), juce::Colour(0xff2060c0u)));
    EXPECT_GT(flow.GetRowCount(), 1);
}

} // namespace
