// The filter list variants: the list bound to its category, the editable
// list's add item, the preview panel, the icon list and the image tiles.
#include "FilterListTestSupport.h"

#include "PaintProbe.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/filters/EditableSmartFilledComponent.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/filters/SmartFilledIcon.h"
#include "widgets/filters/SmartFilledWithImage.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// A category that records the previews it is asked for.
class PreviewCategory : public OJ::SmartFilledController {
public:
    // Notes the item's text, the flags that are set and the offset cut to an int, so that one
    // string holds a whole call, such as "N3 last 10".
    void ShowPreview(DUI::SmartComponent* item, bool first, bool last, float offset) override
    {
        previews.push_back(item->GetText() + (first ? " first" : "") + (last ? " last" : "") + " " +
                           std::to_string(static_cast<int>(offset)));
    }
    Strings previews;
};

// Four items to a row, which decides which items the preview reports as first and last.
OJ::SimpleFilledComponent::SFilledComponentData Record()
{
    OJ::SimpleFilledComponent::SFilledComponentData d;
    d.mItemH = 20;
    d.mElemByRow = 4;
    return d;
}

// With no controller set, the list falls back on its own items for names and selection, and every
// name it is asked about counts as matching.
TEST(SmartFilledList, WithoutACategoryItAnswersAsThePlainList)
{
    FilterListBench bench;
    auto& list = bench.List<OJ::SmartFilledComponent>("item-h='20' elem-by-row='3' item-bg-color='ff101010' "
                                                      "item-active-color='ff2020ff'",
                                                      "smartfilledcomponent");
    list.SetItemNames({"A", "B", "C"}, false, true);
    list.SelectItems({"B"}, false);
    EXPECT_EQ(list.GetSelectedNames(), Strings{"B"});
    EXPECT_EQ(list.GetAllNames(), (Strings{"A", "B", "C"}));
    EXPECT_TRUE(list.IsNameMatching("anything"));
    EXPECT_EQ(list.GetItemColour(1, true), juce::Colour(0xff2020ffu));
    EXPECT_EQ(list.GetItemColour(0, false), juce::Colour(0xff101010u));

    // With the preview panel on, a click must leave the item switched off and send no selection,
    // even with no category to show a preview.
    auto& preview = bench.List<OJ::SmartFilledComponent>("item-h='20' elem-by-row='3' preview-panel='1'",
                                                         "smartfilledcomponent", "preview");
    preview.SetItemNames({"A", "B"}, false, true);
    SignalJournal journal;
    journal.Watch<const std::string&>(preview, "SelectedNames");
    Click(ItemOf(preview, 0));
    EXPECT_TRUE(preview.GetSelectedNames().empty()) << "a preview item does not stay on";
    EXPECT_TRUE(journal.Take().empty());
}

// Binding takes two calls: SetController gives the list its category, and RegisterView gives the
// category the list to refresh. The names then show without SetItemNames being called on the list.
TEST(SmartFilledList, BoundToACategoryItShowsAndTogglesItsNames)
{
    FilterListBench bench;
    auto& list = bench.List<OJ::SmartFilledComponent>("item-h='20' elem-by-row='3' item-hover-color='ff445566'",
                                                      "smartfilledcomponent");
    OJ::SmartFilledController category;
    FillCategory(category, {"Bass", "Keys", "Pad"});
    list.SetController(&category);
    category.RegisterView(&list);
    EXPECT_EQ(ShownTexts(list), (Strings{"Bass", "Keys", "Pad"}));
    category.SetSelectedNames({"Keys"});
    EXPECT_EQ(list.GetSelectedNames(), Strings{"Keys"});
    EXPECT_TRUE(ItemOf(list, 1).GetToggleState()) << "the list was re-run";
    category.SetMatchingNames({"Keys"});
    EXPECT_FALSE(list.IsNameMatching("Bass"));
    // Pad did not match under the previous setting, so matching is put back for all names and the
    // views are run again before Pad is clicked.
    category.ResetMatchingNames(category.GetItems());
    category.RefreshViews();

    // The category is filled without multiple selection, so choosing Pad drops Keys, and clicking
    // the only selected name leaves nothing selected.
    Click(ItemOf(list, 2));
    EXPECT_EQ(category.GetSelectedNames(), Strings{"Pad"}) << "a plain click replaces the selection";
    EXPECT_TRUE(ItemOf(list, 2).GetToggleState());
    EXPECT_FALSE(ItemOf(list, 1).GetToggleState());
    Click(ItemOf(list, 2));
    EXPECT_TRUE(category.GetSelectedNames().empty()) << "a second click deselects";

    // Item 0 is neither selected nor under the mouse, yet it takes the hover colour because it is
    // the category's current index.
    category.SetCurrentIndex(0);
    EXPECT_EQ(list.GetItemColour(0, false), juce::Colour(0xff445566u)) << "the keyboard position";
    list.ClearSelection(false);
    EXPECT_TRUE(category.GetSelectedNames().empty());
}

// Binding the list does not select the default name yet; InitAfterAllGUILoaded does. It passes the
// name to the category, so the controller must be set before it.
TEST(SmartFilledList, TheDefaultNameIsSelectedOnceTheGuiIsLoaded)
{
    FilterListBench bench;
    auto d = Record();
    d.mDefaultSelected = "Keys";
    OJ::SmartFilledComponent list("defaulted", d);
    OJ::SmartFilledController category;
    FillCategory(category, {"Bass", "Keys"});
    list.SetController(&category);
    category.RegisterView(&list);
    EXPECT_TRUE(category.GetSelectedNames().empty());
    list.InitAfterAllGUILoaded(bench.Shared());
    EXPECT_EQ(category.GetSelectedNames(), Strings{"Keys"});
    EXPECT_TRUE(ItemOf(list, 1).GetToggleState());
}

// With six names in rows of four, N3 ends the first row, N4 opens the second and N1 is neither, so
// first and last refer to the row and not to the whole list.
TEST(SmartFilledList, APreviewClickShowsThePreviewAndLeavesTheSelection)
{
    FilterListBench bench;
    auto d = Record();
    d.mPreviewPanel = true;
    OJ::SmartFilledComponent list("preview", d);
    PreviewCategory category;
    FillCategory(category, {"N0", "N1", "N2", "N3", "N4", "N5"});
    list.SetController(&category);
    category.RegisterView(&list);
    // The click handler is called directly with a mouse event for the item; the previews are
    // recorded in the order of these calls.
    for (size_t i : {3u, 4u, 1u})
        list.onSmartComponentClicked(&ItemOf(list, i), MouseAt(ItemOf(list, i)));
    EXPECT_EQ(category.previews, (Strings{"N3 last 10", "N4 first 10", "N1 10"}));
    EXPECT_TRUE(category.GetSelectedNames().empty());
}

// The item with the text " + " is the one that can be edited. It is widened to edit-width while
// its editor is open and must return to its chip width however the edit ends.
TEST(EditableFilterList, TheAddItemBecomesANewName)
{
    FilterListBench bench;
    auto& list = bench.List<OJ::EditableSmartFilledComponent>("item-h='20' padding='4' edit-width='90'",
                                                              "editablesmartfilledcomponent");
    list.SetItemNames({"A", " + "}, false, true);
    OJ::EditableButton& add = ItemOf(list, 1);
    // Taken before the first click, as the width to compare with after each edit.
    const int width = add.getWidth();
    EXPECT_TRUE(add.mEditable);
    EXPECT_FALSE(ItemOf(list, 0).mEditable) << "only the add item is editable";

    // Confirmed empty: the add item comes back, narrow again.
    Click(add);
    ASSERT_NE(add.GetEditor(), nullptr);
    EXPECT_EQ(add.getWidth(), 90) << "widened while edited";
    // The editor is filled without a change message, and the Return callback is called by hand, so
    // no real key press is needed.
    add.GetEditor()->GetEditor().setText("", false);
    add.textEditorReturnKeyPressed(add.GetEditor()->GetEditor());
    EXPECT_EQ(add.GetText(), " + ");
    EXPECT_EQ(add.getWidth(), width) << "a chip again";

    // Left unchanged: narrow again too.
    Click(add);
    add.textEditorEscapeKeyPressed(add.GetEditor()->GetEditor());
    EXPECT_EQ(add.GetText(), " + ");
    EXPECT_EQ(add.getWidth(), width) << "a chip again";

    // A new name, in a category with a second list.
    OJ::SmartFilledController category;
    // Multiple selection is on, unlike in the tests above.
    FillCategory(category, {"A"}, true);
    OJ::SmartFilledComponent other("other", Record());
    // The editable list is given the category but is not registered as a view, so it is filled by
    // hand again. The add reference stays valid through this, because the list reuses its items by
    // index.
    list.SetController(&category);
    category.RegisterView(&other);
    list.SetItemNames({"A", " + "}, false, true);
    // Read after the second list is registered, so that only refreshes caused by the new name are
    // counted.
    const int refreshes = category.GetViewRefreshCount();
    Click(add);
    add.GetEditor()->GetEditor().setText("Mine", false);
    add.textEditorReturnKeyPressed(add.GetEditor()->GetEditor());
    // Confirming the name must add it to the category's items, select it and mark it as matching.
    // The other list then shows it without being touched, and without an add item, since " + " is
    // not among the category's names.
    EXPECT_EQ(category.GetItems(), (Strings{"A", "Mine"}));
    EXPECT_TRUE(category.IsSelected("Mine"));
    EXPECT_EQ(category.GetMatchingNames().count("Mine"), 1u);
    EXPECT_GT(category.GetViewRefreshCount(), refreshes);
    EXPECT_EQ(ShownTexts(other), (Strings{"A", "Mine"})) << "every view of the category";
}

// Here an item's text is the path of its image. A path without a file leaves the item with no
// image but at the full height, while the other item's width follows from its image: 20 x 40 / 10
// = 80.
TEST(IconFilterList, ItemsTakeTheirImagesAspect)
{
    FilterListBench bench;
    const std::string wide = bench.Resources().Write("icons/wide.png", EncodePng(40, 10, juce::Colours::red));
    auto& list = bench.List<OJ::SmartFilledIcon>("item-h='20' padding='4'", "smartfilledicon");
    list.SetItemNames({"no such file", wide}, false, true);
    const OJ::EditableButton& missing = ItemOf(list, 0);
    EXPECT_TRUE(missing.GetImagePathForKey("bg-image").empty());
    EXPECT_EQ(missing.getHeight(), 20);
    const OJ::EditableButton& icon = ItemOf(list, 1);
    EXPECT_FALSE(icon.GetImagePathForKey("bg-image").empty());
    EXPECT_EQ(icon.getWidth(), 80) << "40 x 10 at a height of 20";
}

TEST(ImageFilterList, TheTileImageSitsInsideThePaddings)
{
    FilterListBench bench;
    auto& tiles = bench.List<OJ::SmartFilledWithImage>("item-h='200' elem-by-row='1' image-horizontal-padding='15' "
                                                       "image-top-padding='15'",
                                                       "smartfilledwithimage", "tiles", 200);
    // Arrow keys are off for the image tiles without an attribute saying so, and the help text
    // speaks of Tab to match.
    EXPECT_FALSE(tiles.mArrowKeyNavigation);
    EXPECT_EQ(tiles.GetItemHelpSuffix(), OJ::SimpleFilledComponent::kTabHelpText);
    juce::Image picture(juce::Image::ARGB, 8, 8, true);
    picture.clear(picture.getBounds(), juce::Colours::orange);
    // The picture must be in the map before SetItemNames, which creates the image components;
    // Other has no entry and gets none.
    tiles.mItemImages["Mine"] = picture;
    tiles.SetItemNames({"Mine", "Other"}, false, true);
    const OJ::EditableButton& mine = ItemOf(tiles, 0);
    EXPECT_EQ(mine.getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
    DUI::SmartComponent* image = mine.FindChild("tiles image Mine", false);
    ASSERT_NE(image, nullptr);
    // The horizontal padding comes off both sides, 200 - 2 x 15 = 170, and the top padding sets y
    // to 15. The height is 170 as well, which leaves 15 free below.
    EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(15, 15, 170, 170));
    EXPECT_EQ(ItemOf(tiles, 1).FindChild("tiles image Other", false), nullptr) << "no image, no tile";
}

} // namespace
