// The filter item list: its items and their names, filling and emptying,
// the last element, the selection slots and signals, the not-matching modes,
// the item images and the title colour.
#include "FilterListTestSupport.h"

#include "images/OndrelImageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using namespace OrvexTest;

// A plain list whose matching names are given.
class MatchingList : public OJ::SimpleFilledComponent {
public:
    using SimpleFilledComponent::SimpleFilledComponent;
    // An empty set makes every name match.
    bool IsNameMatching(const std::string& name) const override { return nonMatching.count(name) == 0; }
    // Changed by the tests after the list is filled. The list is not told of it, so UpdateItem has
    // to be called for the change to show.
    std::set<std::string> nonMatching;
};

// Data for a list built without XML. Unless a mode is given, names that do not match are dimmed
// and stay in place.
OJ::SimpleFilledComponent::SFilledComponentData Record(int notMatching = OJ::SimpleFilledComponent::kObscure)
{
    OJ::SimpleFilledComponent::SFilledComponentData d;
    d.mItemH = 20;
    d.mNotMatching = notMatching;
    return d;
}

// An item's name is built from the list's name and the item's index, while its accessible title is
// its text followed by the help on the arrow keys.
TEST(FilterList, ItemsAreNamedAfterTheListAndAnnouncedWithTheirHelp)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3'", "simplefilledcomponent", "Types");
    list.SetItemNames({"Bass", "Keys"}, false, true);
    ASSERT_EQ(list.GetItemSlotCount(), 2u);
    EXPECT_EQ(ItemOf(list, 1).getName().toStdString(), "Types filters button 1");
    EXPECT_EQ(ItemOf(list, 0).getTitle().toStdString(), "Bass, use arrow keys to navigate through.");
    EXPECT_EQ(ItemOf(list, 0).getDescription().toStdString(), "");
    EXPECT_EQ(list.GetAllNames(), (Strings{"Bass", "Keys"}));
    // Arrow key navigation is left at its default here; with it turned off the list's role is
    // ignored instead.
    EXPECT_EQ(list.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
}

TEST(FilterList, ShrinkingHidesItemsAndReportsTheCount)
{
    // The value expected for both DisableNext and HideSeeAll after shrinking to three names: 1
    // with three columns, where they fit in one row, and 0 with two columns, where they need a
    // second.
    struct Case {
        int elemByRow;
        std::string fits;
    };
    int n = 0;
    for (const Case& c : {Case{3, "1"}, Case{2, "0"}}) {
        FilterListBench bench;
        const std::string name = "list" + std::to_string(n++);
        auto& list = bench.List("item-h='20' display-title-out-of-element='1' title-bounds='0,20,60,10' elem-by-row='" +
                                    std::to_string(c.elemByRow) + "'",
                                "simplefilledcomponent", name);
        SignalJournal journal;
        journal.Watch<int>(list, "IsEmpty");
        journal.Watch<int>(list, "DisableNext");
        journal.Watch<int>(list, "HideSeeAll");
        list.SetItemNames({"A", "B", "C", "D", "E"}, false, true);
        // Makes sure that the title exists while E is shown. After the shrink the same lookup is
        // dereferenced to check that it is hidden.
        ASSERT_NE(ItemOf(list, 4).FindChild(name + " title E", false), nullptr);
        journal.Take();
        list.SetItemNames({"A", "B", "C"}, false, true);
        // The order matters too: IsEmpty comes first, which is why the checks below look only at
        // the front of the journal.
        EXPECT_EQ(journal.Take(), (Strings{"IsEmpty(0)", "DisableNext(" + c.fits + ")", "HideSeeAll(" + c.fits + ")"}));
        EXPECT_EQ(ShownTexts(list), (Strings{"A", "B", "C"}));
        EXPECT_EQ(list.GetItemSlotCount(), 5u) << "items are kept for later";
        EXPECT_FALSE(ItemOf(list, 4).FindChild(name + " title E", false)->isVisible()) << "with its title";
        list.SetItemNames({}, false, true);
        EXPECT_TRUE(ShownTexts(list).empty());
        EXPECT_EQ(journal.Take().front(), "IsEmpty(1)");
        // Raises the number of names up to which the list reports itself empty. One name then
        // still gives IsEmpty(1), although its item is shown.
        list.mEmptyCount = 1;
        list.SetItemNames({"A"}, false, true);
        EXPECT_EQ(journal.Take().front(), "IsEmpty(1)") << "the empty count on";
        EXPECT_EQ(ShownTexts(list), Strings{"A"}) << "a hidden item comes back";
    }
}

// The last element takes the slot after the names, index 2 here, and shows like an item, but it
// must stay out of the selection.
TEST(FilterList, TheLastElementIsNoFilterValue)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3' last-element='1' last-element-name='More'");
    SignalJournal journal;
    for (const char* name : {"LastAdditionalElementClicked", "ElementClicked"})
        journal.Watch<>(list, name);
    journal.Watch<const std::string&>(list, "SelectedNames");
    list.SetItemNames({"A", "B"}, false, true);
    EXPECT_EQ(ShownTexts(list), (Strings{"A", "B", "More"}));
    // Its click sends its own signal and neither SelectedNames nor ElementClicked. A click on an
    // ordinary item sends those two, the selection first.
    Click(ItemOf(list, 2));
    EXPECT_EQ(journal.Take(), Strings{"LastAdditionalElementClicked()"});
    Click(ItemOf(list, 0));
    EXPECT_EQ(journal.Take(), (Strings{"SelectedNames(A)", "ElementClicked()"}));
    // Even when switched on directly, it is left out of the selected names.
    ItemOf(list, 2).SetToggleState(true);
    EXPECT_EQ(list.GetSelectedNames(), Strings{"A"});
}

TEST(FilterList, SlotsAndSignalsOfTheSelection)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20' elem-by-row='3'");
    SignalJournal journal;
    journal.Watch<const std::string&>(list, "SelectedNames");
    journal.Watch<const std::string&, int>(list, "AddOrRemoveNames");
    // The slot splits its text at the commas and drops the empty part, so "A,,B" gives two items.
    // Both end up selected, without a signal.
    CallSlot<void(const std::string&)>(list, "FillWithNames", std::string("A,,B"));
    EXPECT_EQ(ShownTexts(list), (Strings{"A", "B"}));
    EXPECT_EQ(list.GetSelectedNames(), (Strings{"A", "B"}));
    EXPECT_TRUE(journal.Take().empty()) << "filling tells nobody";

    list.SetItemNames({"A", "B", "C", "D"}, false, true);
    // Clears the selection left by the slot above. With false as the second argument no signal is
    // sent, so the journal below starts with the call after it.
    list.SelectItems({}, false);
    list.SelectItems({"C", "A"}, true);
    // The names are taken in item order and not in the order of the argument, so A comes before C.
    // Each name switched on sends the selection twice, which makes four entries for two names.
    EXPECT_EQ(journal.Take(), (Strings{"SelectedNames(A)", "SelectedNames(A)", "SelectedNames(A,C)",
                                       "SelectedNames(A,C)"}));
    // An empty name and the text of the add item are no filter values, so adding them sends
    // nothing.
    list.AddOrRemoveName(true, "", false, true);
    list.AddOrRemoveName(true, " + ", false, true);
    EXPECT_TRUE(journal.Take().empty());
    // With true as the second argument the selection survives the refill: A and C are still
    // reported below.
    list.SetItemNames({"A", "B", "C", "D"}, true, true);
    // With true as its last argument the call sends the change at once, as AddOrRemoveNames(B,0).
    // The next call passes false, so its change is kept as the pending pair B, 1 and only the
    // selection is sent.
    list.AddOrRemoveName(false, "B", false, true);
    list.AddOrRemoveName(true, "B", false, false);
    EXPECT_EQ(journal.Take(), (Strings{"AddOrRemoveNames(B,0)", "SelectedNames(A,C)", "SelectedNames(A,C)"}));
    EXPECT_EQ(list.GetPendingChanges(), (std::vector<std::pair<std::string, int>>{{"B", 1}}));
    // The slot replaces the selection rather than adding to it: A and C are gone, D remains.
    CallSlot<void(const std::string&)>(list, "SelectedNames", std::string("D"));
    EXPECT_EQ(list.GetSelectedNames(), Strings{"D"});
    CallSlot<void()>(list, "ClearSelection");
    EXPECT_TRUE(list.GetSelectedNames().empty());
}

// The title is found through its item but is placed in the list's coordinates: its x is the item's
// x plus the 4 of title-bounds. Item 1 is used because its own x is not 0, so the offset shows.
TEST(FilterList, TitleButtonsReportTheirName)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='40' elem-by-row='2' display-title-out-of-element='1' is-title-button='1' "
                            "title-bounds='4,2,80,16'");
    SignalJournal journal;
    journal.Watch<const std::string&, int>(list, "AddOrRemoveNames");
    journal.Watch<const std::string&>(list, "ElementClickedString");
    list.SetItemNames({"Bass", "Keys"}, false, true);
    auto* title = dynamic_cast<OJ::Button*>(ItemOf(list, 1).FindChild("list title Keys", false));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getX(), ItemOf(list, 1).getX() + 4);
    EXPECT_EQ(title->getY(), 2);
    EXPECT_EQ(title->getHeight(), 16);
    EXPECT_EQ(title->GetText(), "Keys");
    // Starting from off, the click switches the title on and so reports 1 with the name.
    title->SetToggleState(false);
    Click(*title);
    EXPECT_EQ(journal.Take(), (Strings{"AddOrRemoveNames(Keys,1)", "ElementClickedString(Keys)"}));
}

// Each mode is tried with the same three names: A does not match, B does not match but is
// selected, and C matches.
TEST(FilterList, NamesThatNoLongerMatchAreDimmedOrHidden)
{
    FilterListBench bench;
    for (const int mode : {OJ::SimpleFilledComponent::kObscure, OJ::SimpleFilledComponent::kHide,
                           OJ::SimpleFilledComponent::kShow}) {
        MatchingList list("list", Record(mode));
        list.SetItemNames({"A", "B", "C"}, false, true);
        list.SelectItems({"B"}, false);
        list.nonMatching = {"A", "B"};
        // The items are brought up to date one by one, since changing the set does not reach the
        // list.
        for (size_t i = 0; i < 3; ++i)
            list.UpdateItem(i);
        const OJ::EditableButton& a = ItemOf(list, 0);
        const OJ::EditableButton& b = ItemOf(list, 1);
        if (mode == OJ::SimpleFilledComponent::kObscure) {
            EXPECT_FALSE(a.isEnabled());
            // 0x66 is 102 of 255, an alpha of 40 percent.
            EXPECT_EQ(a.GetTextColourOfState(false).getAlpha(), 0x66);
            EXPECT_TRUE(b.isEnabled()) << "a selected name stays usable";
            EXPECT_EQ(b.GetTextColourOfState(false).getAlpha(), list.Text().GetColour().getAlpha());
            EXPECT_EQ(ShownTexts(list), (Strings{"A", "B", "C"}));
        } else if (mode == OJ::SimpleFilledComponent::kHide) {
            EXPECT_EQ(ShownTexts(list), Strings{"C"});
            EXPECT_TRUE(list.GetSelectedNames().empty()) << "the hidden selection goes";
        } else {
            EXPECT_TRUE(a.isEnabled());
            EXPECT_EQ(ShownTexts(list), (Strings{"A", "B", "C"}));
        }
        // All names match again, so that only mShowSelectedOnly decides what shows. B is selected
        // anew because the hiding mode dropped it.
        list.nonMatching.clear();
        list.SelectItems({"B"}, false);
        list.mShowSelectedOnly = true;
        for (size_t i = 0; i < 3; ++i)
            list.UpdateItem(i);
        // The mode that shows everything ignores the flag too. The other two hide A and C, even
        // the one that otherwise only dims.
        const Strings expected = mode == OJ::SimpleFilledComponent::kShow ? Strings{"A", "B", "C"} : Strings{"B"};
        EXPECT_EQ(ShownTexts(list), expected) << mode;
        // Index 3 is one past the last item.
        EXPECT_THROW(list.UpdateItem(3), std::out_of_range);
    }
}

TEST(FilterList, ItemImagesComeFromTheImageFolderAndAreCached)
{
    FilterListBench bench;
    // Only the default image exists at first, so a name without a file of its own falls back to it
    // when the caller asks for the default.
    bench.Resources().Write("img/types/default.png", EncodePng(2, 2, juce::Colours::red));
    auto d = Record();
    d.mImagePath = "img/types/";
    OJ::SimpleFilledComponent list("list", d);
    const auto endsWith = [](const std::string& path, const std::string& tail) {
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(list.GetItemImagePath("Bass", false, true), "img/types/default.png"));
    EXPECT_EQ(list.GetItemImagePath("Keys", false, false), "") << "no default asked for";
    // The empty answer above is not kept: once the file exists, the same name finds it.
    bench.Resources().Write("img/types/Keys.png", EncodePng(2, 2, juce::Colours::red));
    EXPECT_TRUE(endsWith(list.GetItemImagePath("Keys", false, true), "img/types/Keys.png"));
    // Images for the hover state are looked up in a hover folder below the image folder.
    bench.Resources().Write("img/types/hover/Bass.png", EncodePng(2, 2, juce::Colours::red));
    const std::string hover = list.GetItemImagePath("Bass", true, false);
    EXPECT_TRUE(endsWith(hover, "img/types/hover/Bass.png")) << hover;
    // With the file removed, only a cached path can still give the same answer. Hover and normal
    // state are cached apart, so the normal lookup still gives the default image.
    std::filesystem::remove(bench.Resources().Path() + "img/types/hover/Bass.png");
    EXPECT_EQ(list.GetItemImagePath("Bass", true, false), hover) << "cached under Bass_hover";
    EXPECT_TRUE(endsWith(list.GetItemImagePath("Bass", false, true), "img/types/default.png"));

    // Without an image path the answer is empty even when the default is asked for.
    OJ::SimpleFilledComponent none("none", Record());
    EXPECT_EQ(none.GetItemImagePath("Bass", false, true), "");
}

// The colour is sent as hex text. Filling the list sends it once, while a silent SelectItems does
// not, so the test then calls EmitTitleColour itself.
TEST(FilterList, TheTitleColourFollowsTheSelection)
{
    FilterListBench bench;
    auto& titled = bench.List("item-h='20' title-text-color='ff123456' title-text-selected-color='ff00ff00'",
                              "simplefilledcomponent", "titled");
    auto& plain = bench.List("item-h='20' text-color='00ffffff'", "simplefilledcomponent", "plain");
    SignalJournal journal;
    journal.Watch<const std::string&>(titled, "UpdateListenersColor");
    journal.Watch<const std::string&>(plain, "UpdateListenersColor");
    titled.SetItemNames({"A"}, false, true);
    EXPECT_EQ(journal.Take(), Strings{"UpdateListenersColor(ff123456)"});
    titled.SelectItems({"A"}, false);
    titled.EmitTitleColour();
    EXPECT_EQ(journal.Take(), Strings{"UpdateListenersColor(ff00ff00)"});
    plain.EmitTitleColour();
    // With no title colour set, the text colour is sent. Leading zeros are dropped, so 00ffffff
    // arrives as ffffff.
    EXPECT_EQ(journal.Take(), Strings{"UpdateListenersColor(ffffff)"});

    plain.SetItemNames({"A"}, false, true);
    journal.Take();
    // The slot changes both the list's data and the item that already exists.
    CallSlot<void(const std::string&)>(plain, "SetTextColorActive", std::string("ff0000ff"));
    EXPECT_EQ(plain.GetData().mTextColourActive, juce::Colour(0xff0000ffu));
    EXPECT_EQ(ItemOf(plain, 0).GetTextColourOfState(true), juce::Colour(0xff0000ffu));
    // Text that is not hex unsets the colour instead of keeping the blue set before.
    CallSlot<void(const std::string&)>(plain, "SetTextColorActive", std::string("not hex"));
    EXPECT_EQ(plain.GetData().mTextColourActive, OJ::kUnsetColour);
    EXPECT_EQ(plain.GetData().mTitleTextSelectedColour, OJ::kUnsetColour);
}

} // namespace
