// The type widget: a subtype list under each titled type, its place, the
// arrow keys into it, its visibility with the type's, the owner's table of
// subtype lists, and the painted result.
#include "FilterListTestSupport.h"

#include "PaintProbe.h"
#include "PresetBrowser/filters/FilterSubtypesController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/filters/SmartFilledTypes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace OrvexTest;

// The subtype view's place follows from these numbers. The title spans rows 5 to 25 of an item,
// and the view starts at row 30. Items are 120 apart while the button itself is 60 high, so the
// view reaches below the button. A change here shifts the bounds expected further down.
const std::string kTitled = "item-h='120' elem-by-row='1' element-resize='1' element-bounds='0,0,200,60' "
                            "display-title-out-of-element='1' title-bounds='10,5,100,20' ";

class SmartFilledTypesTest : public ::testing::Test {
protected:
    // Both arguments have defaults, so a test that needs two type widgets in the same bench gives
    // one of them another name. The names of the title and of the subtype list begin with it. The
    // reference points to a widget that mBench keeps, so it stays usable until the test ends.
    OJ::SmartFilledTypes& Types(const std::string& attributes = kTitled, const std::string& name = "types")
    {
        return mBench.List<OJ::SmartFilledTypes>(attributes, "smartfilledtypes", name, 900);
    }
    // A browser over a database of its own, made on first use.
    OJ::PresetBrowserController& Browser()
    {
        if (!mBrowser)
            mBrowser.emplace(mData.Path() + "db.db3", Strings{});
        return *mBrowser;
    }
    // As in the editor, the controllers outlive the widgets: a type widget that goes detaches its
    // subtype lists from the browser's subtype category.
    ResourceFolderFixture mData;
    // Members are destroyed in reverse order of declaration: mBench and its widgets go first, then
    // mCategory, then the browser, and last the folder that holds the browser's database. Moving
    // mBench above the controllers would leave the widgets detaching from objects already gone.
    std::optional<OJ::PresetBrowserController> mBrowser;
    OJ::SmartFilledController mCategory;
    FilterListBench mBench;
};

// The plain widget lacks the title attributes and so yields a null list, which is why callers must
// test what FindSubtypeList returns. The titled one builds its lists as soon as the names are set.
TEST_F(SmartFilledTypesTest, OnlyATitledTypeGetsASubtypeList)
{
    auto& plain = Types("item-h='40' elem-by-row='1'", "plain");
    plain.SetItemNames({"Bass"}, false, true);
    EXPECT_EQ(plain.FindSubtypeList(ItemOf(plain, 0)), nullptr);
    EXPECT_EQ(plain.GetItemHelpSuffix(), OJ::SmartFilledTypes::kTypeHelpText);
    EXPECT_FALSE(plain.mArrowKeyNavigation);

    auto& types = Types();
    types.SetItemNames({"Bass", "Keys"}, false, true);
    OJ::SmartFilledComponent* list = types.FindSubtypeList(ItemOf(types, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getName().toStdString(), "types subtypes filter Bass");
    EXPECT_EQ(list->GetItemHelpSuffix(), OJ::SmartFilledTypes::kSubtypeHelpText);
    EXPECT_FALSE(list->mConsumeTabKey);
    // 40 is the item height used when the element has no subtype-item-h attribute. A later test
    // sets that attribute and gets 26.
    EXPECT_EQ(list->GetData().mItemH, 40);
    EXPECT_EQ(list->GetData().mPadding, 6);
    EXPECT_EQ(list->mZoomableAncestor, types.FindSubtypeView(ItemOf(types, 0)));
}

TEST_F(SmartFilledTypesTest, TheSubtypeViewSitsBelowTheTitle)
{
    auto& types = Types();
    types.SetItemNames({"Bass", "Keys"}, false, true);
    for (size_t i = 0; i < 2; ++i) {
        const OJ::EditableButton& item = ItemOf(types, i);
        ASSERT_EQ(item.getHeight(), 60);
        // The title and the view are both expected at item.getY() plus an offset, so their bounds
        // are in the coordinates the item itself uses, not relative to the item. The second pass,
        // over Keys, shows that the offset follows the item down.
        const DUI::SmartComponent* title = item.FindChild("types title " + item.GetText(), false);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(10, item.getY() + 5, 100, 20));
        const OJ::ZoomableComponent* view = types.FindSubtypeView(item);
        ASSERT_NE(view, nullptr);
        // The top is 5 for the title's y, plus its height of 20, plus a gap of 5, which makes 30.
        // With a height of 80 the view ends at 110, 10 short of the next item at 120.
        EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(10, item.getY() + 30, 750, 80)) << item.GetText();
        // The list is 15 narrower than the 750 of its view. The same 15 separates 385 from 400
        // when the width comes from an attribute.
        EXPECT_EQ(types.FindSubtypeList(item)->getWidth(), 735);
    }
}

TEST_F(SmartFilledTypesTest, ASmallerPanelSetsTheSubtypeListsWidthTextAndItemHeight)
{
    auto& types = Types(kTitled + "subtype-list-width='400' subtype-fontsize='12' subtype-item-h='26'");
    types.SetItemNames({"Bass"}, false, true);
    const OJ::EditableButton& item = ItemOf(types, 0);
    const OJ::ZoomableComponent* view = types.FindSubtypeView(item);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getWidth(), 400);
    OJ::SmartFilledComponent* list = types.FindSubtypeList(item);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getWidth(), 385);
    EXPECT_EQ(list->GetData().mItemH, 26);
    // The attribute gives an unscaled size, so the expectation multiplies it by the widget's scale
    // instead of assuming a scale of 1.
    EXPECT_FLOAT_EQ(list->Text().GetFontSize(), 12.0f * types.GetScale());
}

TEST_F(SmartFilledTypesTest, ArrowsEnterTheCurrentTypesSubtypes)
{
    auto& types = Types();
    types.SetItemNames({"Bass"}, false, true);
    OJ::SmartFilledComponent& list = *types.FindSubtypeList(ItemOf(types, 0));
    list.SetItemNames({"Acid", "Sub", "Wobble"}, false, true);
    // Starting from the middle tells entering apart from stepping: a down key that only moved on
    // by one would end at 2, whereas entering from above gives 0. No item is focused beforehand,
    // so the widget has to reach its single type's list without that.
    list.mFocusIndex = 1;
    EXPECT_TRUE(types.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(list.mFocusIndex, 0u) << "the first subtype";
    EXPECT_TRUE(types.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(list.mFocusIndex, 2u) << "the third subtype";
    EXPECT_TRUE(types.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
}

TEST_F(SmartFilledTypesTest, ATypeThatStopsMatchingHidesItsSubtypes)
{
    auto& types = Types();
    OJ::SmartFilledController category;
    FillCategory(category, {"Bass", "Keys"});
    types.SetController(&category);
    category.RegisterView(&types);
    OJ::SmartFilledComponent* list = types.FindSubtypeList(ItemOf(types, 0));
    ASSERT_NE(list, nullptr);
    list->SetItemNames({"Acid", "Sub"}, false, true);
    const OJ::ZoomableComponent* view = types.FindSubtypeView(ItemOf(types, 0));
    category.SetMatchingNames({"Keys"});
    // Setting the matching names is followed by an explicit update of item 0, and the visibility
    // is read after that. The list and the view around it are checked separately because each has
    // its own visible flag.
    types.UpdateItem(0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(view->isVisible());
    category.SetMatchingNames({"Bass", "Keys"});
    types.UpdateItem(0);
    EXPECT_TRUE(list->isVisible() && view->isVisible());
    // The same pointer and the same two names show that the list was hidden and shown again, not
    // rebuilt. Code that holds the pointer can therefore keep it while the type does not match.
    EXPECT_EQ(types.FindSubtypeList(ItemOf(types, 0)), list) << "the same list";
    EXPECT_EQ(ShownTexts(*list), (Strings{"Acid", "Sub"}));
}

TEST_F(SmartFilledTypesTest, TheOwnersTableHoldsOneListPerType)
{
    OJ::PresetBrowserController& browser = Browser();
    OJ::SmartFilledController& category = mCategory;
    category.Init({}, &browser);
    category.SetItems({"Bass", "Keys"}, false);
    auto& types = Types();
    types.SetController(&category);
    category.RegisterView(&types);
    // The table is held by reference, so the later checks see each change without fetching it
    // again. It is an ordered sequence of type name and list, and a list may be null.
    const auto& table = browser.GetSubtypesController().GetTypeViews();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first, "Bass");
    EXPECT_EQ(table[0].second, types.FindSubtypeList(ItemOf(types, 0)));
    EXPECT_EQ(types.FindSubtypeList(ItemOf(types, 1))->GetController(), &browser.GetSubtypesController());
    // The arrow keys address the table by the current type.
    OJ::SimpleFilledComponent& keys = *table[1].second;
    keys.SetItemNames({"Organ", "Piano", "Rhodes"}, false, true);
    // Focus on the Keys item makes index 1 the current type, so the up key goes to the three names
    // of Keys and lands on the last, index 2.
    types.onSmartComponentFocusGained(&ItemOf(types, 1));
    EXPECT_EQ(types.GetCurrentType(), 1);
    types.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(keys.mFocusIndex, 2u);
    category.RefreshViews();
    EXPECT_EQ(table.size(), 2u) << "updates keep the lists";

    // A type item that shows another type gives its old list up.
    category.SetItems({"Keys", "Pads"}, false);
    category.RefreshViews();
    // The row for Bass stays with a null list, so Bass, Keys and Pads make three rows although the
    // widget shows two types. Code that walks the table has to expect null lists.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].first, "Bass");
    EXPECT_EQ(table[0].second, nullptr) << "Bass's list left the category";
    EXPECT_EQ(types.FindSubtypeList(ItemOf(types, 0))->getName().toStdString(), "types subtypes filter Keys");

    // A widget that goes leaves no list behind in the table.
    {
        OJ::SimpleFilledComponent::SFilledComponentData d = types.GetData();
        // Starting from a copy of the first widget's data gives this one the titled layout,
        // without which it would have no subtype list. It is a local object, so the closing brace
        // destroys it, and that is the event under test.
        OJ::SmartFilledTypes other("other", d);
        other.setBounds(0, 0, 900, 120);
        other.MarkInitialised();
        other.SetController(&category);
        other.SetItemNames({"Bass"}, false, true);
        // The new Bass list is found at the end of the table, not in the null row at index 0,
        // hence back() here and after the scope.
        EXPECT_EQ(table.back().second, other.FindSubtypeList(ItemOf(other, 0)));
    }
    EXPECT_EQ(table.back().first, "Bass");
    EXPECT_EQ(table.back().second, nullptr);
}

TEST_F(SmartFilledTypesTest, TypesPaintWithTheirSubtypes)
{
    const std::string look = "item-bg-color='ff202020' text-color='ffe0e0e0' text-color-active='ffffffff' "
                             "item-active-color='ff2060c0' ";
    auto& types = Types(look + "item-h='110' elem-by-row='1' element-resize='1' element-bounds='0,0,880,100' "
                               "display-title-out-of-element='1' title-bounds='10,5,200,22' padding='8'",
                        "painted");
    types.SetItemNames({"Bass", "Keys"}, false, true);
    const Strings subtypes[] = {{"Acid Bass", "Sub Bass", "Wobble", "Reese"}, {"Organ", "Piano", "Rhodes"}};
    for (size_t i = 0; i < 2; ++i) {
        OJ::SmartFilledComponent& list = *types.FindSubtypeList(ItemOf(types, i));
        list.SetItemNames(subtypes[i], false, true);
        list.SelectItems({subtypes[i][1]}, false);
    }
    // The layout runs before the probe is made because the probe takes its height from the widget.
    types.LayoutChildren();
    PaintProbe probe(900, types.getHeight(), juce::Colours::black, "types");
    probe.PaintComponent(types);
    const OJ::SmartFilledComponent& bass = *types.FindSubtypeList(ItemOf(types, 0));
    const juce::Rectangle<int> sub = ItemOf(bass, 1).getBounds();
    // The item's bounds are in the coordinates of the subtype list, while the probe works in those
    // of the type widget, so the point has to be converted.
    const juce::Point<int> at = types.getLocalPoint(&bass, sub.getCentre());
    // The difference between at.y and the item's own centre is the vertical offset between the two
    // coordinate systems. Added to the item's top plus 3, it gives a point just inside the upper
    // edge, away from the middle where text could cover the active colour.
    EXPECT_TRUE(NearColour(probe.At(at.x, sub.getY() + 3 + (at.y - sub.getCentreY())), juce::Colour(0xff2060c0u)))
        << "the selected subtype";
    // The two text colours, e0e0e0 and ffffff, pass both limits. The background 202020 and the
    // active colour 2060c0 fail on red, so the count measures drawn text and not filled areas.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getRed() > 0xa0 && c.getGreen() > 0xa0; }), 200);
}

} // namespace
