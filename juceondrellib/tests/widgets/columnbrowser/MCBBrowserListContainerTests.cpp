// The column: rebuilding the list, lazy creation around the view, grid separators, the two highlights and
// their signals, cloning, the active colour slot, the view's bars and keys, and the refusal of rows without
// height and of a negative column count.
#include "ColumnBrowserTestSupport.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "widgets/lists/Flex.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::Flex;

// One template row: 50 wide and 20 high unless a test asks otherwise, tied to the column through
// list-names. At 20 high, the 100 high column of ListXml shows 100 / 20 = 5 rows, the figure
// behind the window counts below. The child ending in _SubMenuIcon is what GetSubMenuIcon() is
// read for in the highlight test.
std::string ListItemXml(int height = 20)
{
    return "<MCBBrowsertextitem title='Item' x='0' y='0' w='50' h='" + std::to_string(height) +
           "' list-names='List #0' bg-active-color='ff0000ff'>"
           "<smartcomponent title='Item_SubMenuIcon' x='40' y='2' w='8' h='8'/></MCBBrowsertextitem>";
}

// The column count is taken as text and pasted into the attribute as it is, so a test can also
// hand over a value the loader must refuse, such as "-2".
std::string ListXml(const std::string& columns = "1", int height = 100)
{
    return "<MCBBrowserlistcontainer title='List #0' x='0' y='0' w='200' h='" + std::to_string(height) +
           "' number-of-column='" + columns + "'/>";
}

// Both separators are 2 thick, which gives the offsets of 52 and 22 in the grid test. Only the
// second carries is-vertical. Their titles must stay equal to the names that Build passes to
// Adopt.
const char* kSeparators = "<MCBItemseparator title='RowSep' x='0' y='0' w='50' h='2' list-names='List #0'/>"
                          "<MCBItemseparator title='ColSep' x='0' y='0' w='2' h='20' list-names='List #0' "
                          "is-vertical='true'/>";

class ColumnTest : public ::testing::Test {
protected:
    // Builds the template, the optional separators and the column as siblings, then lets the bench
    // connect them by name. The returned reference points to a component that the bench keeps, so
    // it is valid as long as the fixture. Tests that need rows add them to the browser before
    // SetItemCount.
    MCBBrowserListContainer& Build(const std::string& columns = "1", bool separators = false, int itemHeight = 20)
    {
        const std::string xml = ListItemXml(itemHeight) + (separators ? kSeparators : "") + ListXml(columns);
        EXPECT_TRUE(mBench.Build(xml)) << mBench.Error();
        return separators ? mBench.Adopt("List #0", "Item", "RowSep", "ColSep") : mBench.Adopt("List #0");
    }
    // Lists the separators in child order. mItemIndex is the row in front of the separator, so the
    // + 1 reports the row that follows it: the one between rows 0 and 1 gives 1.
    static std::vector<std::pair<int64_t, bool>> Separators(const MCBBrowserListContainer& list)
    {
        std::vector<std::pair<int64_t, bool>> found;
        for (const auto& entry : list.GetContentFlex()->GetSmartChildren())
            if (const auto* separator = dynamic_cast<const MCBSeparator*>(entry.child.get()))
                found.emplace_back(separator->mItemIndex + 1, separator->mIsVertical);
        return found;
    }

    ColumnBench mBench;
};

TEST_F(ColumnTest, SetItemCountRebuildsTheList)
{
    mBench.Browser().AddMany(5);
    MCBBrowserListContainer& list = Build();
    list.SetItemCount(5);
    // The creation window is larger than the list here, so it is cut to the 5 rows that exist. The
    // content is then 5 x 20 = 100 high.
    EXPECT_EQ(CreatedCount(list), 5u);
    EXPECT_EQ(list.GetContentFlex()->getHeight(), 100);

    // Hidden on purpose: a count of 0 empties the column but must not show it again, unlike
    // kOneRowFewer below.
    list.setVisible(false);
    list.SetItemCount(0);
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_TRUE(list.GetContentFlex()->GetSmartChildren().empty());
    EXPECT_EQ(list.GetContentFlex()->getHeight(), 0);

    // kOneRowFewer is a special count that rebuilds with the present number of rows less one and
    // shows the column. With no rows left it stays at zero instead of going below it.
    list.SetItemCount(MCBBrowserListContainer::kOneRowFewer);
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.GetItems().empty());
    list.SetItemCount(5);
    // Hidden again, or the visibility check after the next call would pass without that call doing
    // anything. 5 rows become 4, so the last one left is Row 3.
    list.setVisible(false);
    list.SetItemCount(MCBBrowserListContainer::kOneRowFewer);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.GetItems().size(), 4u);
    EXPECT_EQ(list.GetItems()[3]->GetText(), "Row 3");
}

TEST_F(ColumnTest, ItemsAreMadeOnlyAroundTheView)
{
    mBench.Browser().AddMany(10000);
    MCBBrowserListContainer& list = Build();
    list.SetItemCount(10000);
    // 5 rows show: the window is 3 x 5 rows from one screen above row 0.
    EXPECT_EQ(CreatedCount(list), 15u);
    // The content has its full height of 10000 x 20 at once, although only 15 items exist; the
    // scroll range therefore doesn't depend on what has been created.
    EXPECT_EQ(list.GetContentFlex()->getHeight(), 200000);
    // A view at y 100000 starts at row 100000 / 20 = 5000. One screen earlier is row 4995, and 15
    // rows from there end at 5009. None of them overlaps rows 0 to 14, so the count grows by a
    // full 15.
    list.OnVisibleAreaChanged({0, 5000 * 20, 200, 100});
    EXPECT_EQ(CreatedCount(list), 30u);
    EXPECT_NE(list.GetItems()[4995], nullptr);
    EXPECT_NE(list.GetItems()[5009], nullptr);
    // The items are indexed by row, not by order of creation, and each is placed by its row: 5000
    // x 20 = 100000.
    EXPECT_EQ(list.GetItems()[5000]->getY(), 100000);
    // Row 8000 lies outside both windows made so far, so it has to be created, with its
    // surroundings, before it can carry the highlight.
    list.SelectItem(8000, true);
    EXPECT_EQ(CreatedCount(list), 45u);
    EXPECT_TRUE(list.GetItems()[8000]->IsSelected());
    list.ScrollToPreSelectedItem(true, false);
    EXPECT_NE(list.GetItems()[0], nullptr); // created items stay until the next reset
}

TEST_F(ColumnTest, AGridPutsVerticalSeparatorsInsideARowAndHorizontalOnesBetweenRows)
{
    mBench.Browser().AddMany(5);
    MCBBrowserListContainer& list = Build("3", true);
    list.SetItemCount(5);
    EXPECT_EQ(CreatedCount(list), 5u);
    using Seen = std::vector<std::pair<int64_t, bool>>;
    // Three columns put rows 0, 1, 2 on the first line and 3, 4 on the second. Vertical separators
    // come before rows 1, 2 and 4, and the horizontal one before row 3, where the line changes.
    // None follows the last row.
    EXPECT_EQ(Separators(list), (Seen{{1, true}, {2, true}, {3, false}, {4, true}}));
    // Items of a line are spaced by the vertical separator, the separators sit in the gaps.
    EXPECT_EQ(list.GetItems()[1]->getBounds(), juce::Rectangle<int>(52, 0, 50, 20));
    // Row 4 is the second item of the second line: x = 50 + 2 and y = 20 + 2.
    EXPECT_EQ(list.GetItems()[4]->getBounds(), juce::Rectangle<int>(52, 22, 50, 20));
    std::vector<juce::Rectangle<int>> separators;
    for (const auto& entry : list.GetContentFlex()->GetSmartChildren())
        if (dynamic_cast<const MCBSeparator*>(entry.child.get()) != nullptr)
            separators.push_back(entry.child->getBounds());
    // The third item of the first line starts at 104, so its separator sits at 50 + 2 + 50 = 102.
    // The horizontal separator keeps its own width of 50 and isn't stretched over the line.
    EXPECT_EQ(separators, (std::vector<juce::Rectangle<int>>{{50, 0, 2, 20}, {102, 0, 2, 20}, {0, 20, 50, 2},
                                                             {50, 22, 2, 20}}));
}

TEST_F(ColumnTest, AColumnCountOfZeroMakesNoItemButSizesAsOne)
{
    mBench.Browser().AddMany(5);
    MCBBrowserListContainer& list = Build("0");
    list.SetItemCount(5);
    EXPECT_EQ(CreatedCount(list), 0u);
    // Sized as a single column: one item width of 50, and 5 rows x 20 = 100 high.
    EXPECT_EQ(list.GetContentFlex()->getBounds(), juce::Rectangle<int>(0, 0, 50, 100));
}

TEST_F(ColumnTest, HighlightsGiveDisplayStatesAndAnnounceTheirTexts)
{
    for (int i = 0; i < 3; ++i)
        mBench.Browser().Add("Folder " + std::to_string(i), false);
    MCBBrowserListContainer& list = Build();
    SignalJournal journal;
    journal.Watch<const std::string&>(list, "SelectedItemText");
    journal.Watch<const std::string&>(list, "PreSelectedItemText");
    list.SetItemCount(3);
    // The icon's visibility stands in for the display state. State 1 is pre-selected only, 2
    // selected only and 3 both; of the two selected states, only 3 shows the icon.
    const auto subMenuShown = [&](size_t row) { return list.GetItems()[row]->GetSubMenuIcon()->isVisible(); };
    list.SelectItem(1, false);
    EXPECT_FALSE(subMenuShown(1)); // state 2
    list.PreSelectItem(1);
    EXPECT_TRUE(subMenuShown(1)); // state 3
    // Only one row is pre-selected at a time, so moving that highlight to row 2 takes it from row
    // 1, which keeps its selection.
    list.PreSelectItem(2);
    EXPECT_FALSE(subMenuShown(1)); // back to 2
    EXPECT_TRUE(list.GetItems()[1]->IsSelected());
    EXPECT_FALSE(list.GetItems()[2]->GetToggleState()); // state 1 without pre-selected colours shows nothing
    list.SelectItem(7, true);                           // beyond the rows: old highlights cleared only
    EXPECT_FALSE(list.GetItems()[1]->IsSelected());
    // Four highlight calls give three entries: row 7 has no text to announce, so that call is
    // silent.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"SelectedItemText(Folder 1)", "PreSelectedItemText(Folder 1)",
                                                        "PreSelectedItemText(Folder 2)"}));
}

TEST_F(ColumnTest, AskingForATextSignalAgainDropsItsConnections)
{
    mBench.Browser().AddMany(2);
    MCBBrowserListContainer& list = Build();
    list.SetItemCount(2);
    SignalJournal first;
    first.Watch<const std::string&>(list, "SelectedItemText");
    // Registering the name a second time gives a fresh signal, which cuts off the first journal.
    // The second journal has to connect after this line, or it would go silent as well.
    list.RegisterSignalImpl("SelectedItemText");
    SignalJournal second;
    second.Watch<const std::string&>(list, "SelectedItemText");
    list.SelectItem(0, false);
    EXPECT_TRUE(first.Take().empty());
    EXPECT_EQ(second.Take(), (std::vector<std::string>{"SelectedItemText(Row 0)"}));
}

TEST_F(ColumnTest, AClonedColumnTakesTheLookOnly)
{
    mBench.Browser().AddMany(3);
    MCBBrowserListContainer& list = Build("3", true);
    list.SetItemCount(3);
    // ListXml sets no bg-color, so the clone can only have this value by taking it from the live
    // column's attributes.
    list.GetAttributesMap().GetEntry("bg-color").setter(list, juce::Colour(0xff203040u));
    const auto clone = list.Clone("List #1");
    EXPECT_EQ(clone->getName(), "List #1");
    EXPECT_EQ(clone->GetAttachedName(), "List #1_viewport");
    EXPECT_EQ(static_cast<juce::Colour>(clone->GetAttributesMap().GetEntry("bg-color").getter(*clone)),
              juce::Colour(0xff203040u));
    EXPECT_EQ(clone->getBounds(), list.mXmlBounds);
    // The source has 3 columns, a template, a browser and rows; the clone starts with one column
    // and none of the others, so it must be set up before it can list anything.
    EXPECT_EQ(clone->GetColumnCount(), 1u);
    EXPECT_EQ(clone->GetItemTemplate(), nullptr);
    EXPECT_EQ(clone->GetBrowser(), nullptr);
    EXPECT_TRUE(clone->GetItems().empty());
    ASSERT_NE(clone->GetContentFlex(), nullptr);

    // The factory makes the clone's inner view. This one returns a plain component under the right
    // name, so the lookup by name succeeds and the type check is what throws.
    const auto plain = [](const std::string& name) {
        return std::make_unique<IMCBBrowserItem::SmartComponent>(name);
    };
    try {
        list.Clone("List #2", plain);
        FAIL() << "no exception";
    } catch (const Ondrel::CException& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("[SmartComponent] Mandatory child List #2_viewport was found but "
                                                   "didn't have the expected type"));
    }
}

TEST_F(ColumnTest, TheActiveColourSlotColoursTemplateAndItems)
{
    mBench.Browser().AddMany(2);
    MCBBrowserListContainer& list = Build();
    list.SetItemCount(2);
    list.SelectItem(0, false);
    // The slot reads ARGB hex with or without the 0x prefix. A colour name isn't understood and
    // ends as 0x00ffffff, fully transparent white, not as an error.
    for (const auto& [text, colour] : std::vector<std::pair<std::string, juce::uint32>>{
             {"ff112233", 0xff112233}, {"0xff445566", 0xff445566}, {"green", 0x00ffffff}}) {
        CallSlot<void(const std::string&)>(list, "SetItemsBGActiveColor", text);
        // Template and existing rows are both checked, as is a row that isn't selected: row 1 must
        // take the active colour too.
        EXPECT_EQ(list.GetItemTemplate()->GetBackgroundColourOfState(true), juce::Colour(colour)) << text;
        for (const IMCBBrowserItem* item : list.GetItems())
            EXPECT_EQ(item->GetBackgroundColourOfState(true), juce::Colour(colour)) << text;
    }
}

TEST_F(ColumnTest, TheViewScrollsVerticallyAndHandsKeysToTheBrowser)
{
    MCBBrowserListContainer& list = Build("2");
    EXPECT_TRUE(list.GetViewport().isVerticalScrollBarShown());
    EXPECT_FALSE(list.GetViewport().isHorizontalScrollBarShown());
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mBench.Browser().Take(), (std::vector<std::string>{"key(" + std::to_string(juce::KeyPress::downKey) + ")"}));
    EXPECT_TRUE(mBench.Browser().IsKeyNavigationEnabled());
    // Key navigation in the browser stays on until this call, which switches it off; the check
    // before it pins that order.
    list.InitAfterAllGUILoaded(mBench.Shared());
    EXPECT_FALSE(mBench.Browser().IsKeyNavigationEnabled());
    EXPECT_EQ(list.GetContentFlex()->GetFlexBox().flexWrap, juce::FlexBox::Wrap::wrap);
    EXPECT_EQ(list.GetContentFlex()->GetFlexBox().flexDirection, juce::FlexBox::Direction::column);
}

// Rows without height would divide by zero: such a column makes nothing and says so once.
TEST_F(ColumnTest, RowsWithoutHeightMakeNoItemAndOneError)
{
    mBench.Browser().AddMany(10);
    // Must exist before the column is used, since it gathers the lines logged during its lifetime.
    LogLines log({"gui"});
    MCBBrowserListContainer& list = Build();
    // The height is taken away after building but before the first SetItemCount, so that the calls
    // below all meet a row height of 0.
    list.GetItemTemplate()->setSize(50, 0);
    list.SetItemCount(10);
    list.PreSelectItem(3);
    list.ScrollToPreSelectedItem(true, false);
    list.OnVisibleAreaChanged({0, 40, 200, 100});
    EXPECT_EQ(CreatedCount(list), 0u);
    int errors = 0;
    for (const LogLines::Line& line : log.Lines())
        errors += line.category == "gui" && line.level == "error" &&
                  line.message.find("List #0") != std::string::npos;
    EXPECT_EQ(errors, 1) << log.Dump();
}

TEST_F(ColumnTest, ANegativeColumnCountIsRefused)
{
    // The bench is called directly because the fixture's Build expects loading to succeed.
    EXPECT_FALSE(mBench.Build(ListXml("-2")));
    EXPECT_THAT(mBench.Error(), ::testing::HasSubstr("number-of-column"));
}

TEST_F(ColumnTest, ATwoColumnGridRendersItemsAndSeparators)
{
    mBench.Browser().AddMany(6);
    const std::string xml = "<MCBBrowsertextitem title='Item' x='0' y='0' w='60' h='20' list-names='List #0' "
                            "bg-color='ff303030' text-color='ffffffff'/>"
                            "<MCBItemseparator title='RowSep' x='0' y='0' w='60' h='2' list-names='List #0' "
                            "bg-color='ffff0000'/>"
                            "<MCBItemseparator title='ColSep' x='0' y='0' w='2' h='20' list-names='List #0' "
                            "is-vertical='true' bg-color='ff00ff00'/>" +
                            ListXml("2");
    ASSERT_TRUE(mBench.Build(xml)) << mBench.Error();
    MCBBrowserListContainer& list = mBench.Adopt("List #0", "Item", "RowSep", "ColSep");
    list.SetItemCount(6);
    Flex& content = *list.GetContentFlex();
    ASSERT_FALSE(content.getBounds().isEmpty()) << content.getBounds().toString();
    // Cleared at creation, so a spot that nothing painted reads as 0 and can't match an expected
    // colour by chance.
    juce::Image image(juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    {
        // The inner scope ends the Graphics object before the pixels are encoded and read.
        juce::Graphics g(image);
        content.paintEntireComponent(g, true);
    }
    const std::string png = EncodePng(image);
    // The picture is only written for looking at; no check reads it back.
    juce::File::getCurrentWorkingDirectory().getChildFile("colbrowser_grid.png").replaceWithData(png.data(), png.size());
    std::string layout;
    for (const auto& entry : content.GetSmartChildren())
        layout += entry.child->getName().toStdString() + " " + entry.child->getBounds().toString().toStdString() + "\n";
    SCOPED_TRACE(layout);
    const auto at = [&](int x, int y) { return image.getPixelAt(x, y).getARGB(); };
    EXPECT_EQ(at(10, 10), 0xff303030u); // row 0
    // Items are 60 wide, so the separator covers x 60 and 61 and row 1 starts at 62. Likewise the
    // row separator covers y 20 and 21, and the second line starts at 22.
    EXPECT_EQ(at(61, 10), 0xff00ff00u); // the vertical separator between rows 0 and 1
    EXPECT_EQ(at(70, 10), 0xff303030u); // row 1, right of it
    EXPECT_EQ(at(10, 21), 0xffff0000u); // the row separator below the first line
    EXPECT_EQ(at(61, 30), 0xff00ff00u); // the vertical separator of the second line
    EXPECT_EQ(at(70, 30), 0xff303030u); // row 3
    const std::vector<IMCBBrowserItem*>& items = list.GetItems();
    EXPECT_EQ(items[2]->getY(), items[3]->getY()); // one line, one y
}

} // namespace
