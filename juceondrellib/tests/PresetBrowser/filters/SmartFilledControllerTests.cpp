// A filter category on its own: descriptions, sorting, selection and its
// usage events, the keys condition, the walk over shown items, pruning,
// the disabled state, and what it does before Init or without a page.
#include "PresetBrowser/FilterCategoryFixture.h"

#include "PresetBrowser/filters/SmartFilledController.h"

#include <gmock/gmock.h>

#include <set>

namespace FilterCategoryTesting {
namespace {

using OJ::SmartFilledController;
using OJ::SmartFilledControllerSettings;
using NameSet = std::set<std::string>;

SmartFilledControllerSettings Settings(const char* table, const char* column, const char* displayName,
                                       bool multiSelect = false)
{
    SmartFilledControllerSettings settings;
    settings.name = table;
    settings.column = column;
    settings.displayName = displayName;
    settings.multiSelect = multiSelect;
    return settings;
}

// Counts the single-selection hook.
class CountingCategory : public SmartFilledController {
public:
    void OnSingleSelection() override { ++singleSelections; }
    int singleSelections = 0;
};

class SmartFilledControllerTest : public FilterCategoryTest {
protected:
    NameSet Selection(const SmartFilledController& category) const
    {
        const Names names = category.GetSelectedNames();
        return {names.begin(), names.end()};
    }
};

TEST_F(SmartFilledControllerTest, InitKeepsTheDescriptionsOfCompleteRowsTheLastOneWinning)
{
    Model().GetDatabase().execute(
        "INSERT INTO Descriptions (table_display_name, name, description) VALUES ('Banks', 'Keys', 'first'), "
        "('Banks', 'Pads', NULL), ('Types', 'Bass', 'of another category')");
    // The unique pair keeps one row per name: a later row for the name replaces it.
    Model().GetDatabase().execute(
        "INSERT OR REPLACE INTO Descriptions (table_display_name, name, description) VALUES ('Banks', 'Keys', 'second')");
    SmartFilledController category;
    category.Init(Settings("Packs", "pack", "Banks"), mBrowser.get());
    EXPECT_EQ(category.GetDescriptions(), (std::map<std::string, std::string>{{"Keys", "second"}}));

    SmartFilledController unowned;
    unowned.Init(Settings("Packs", "pack", "Banks"), nullptr);
    EXPECT_TRUE(unowned.GetDescriptions().empty()) << "no owner, no query";
}

TEST_F(SmartFilledControllerTest, SortingIgnoresCaseAndKeepsEqualNamesInOrder)
{
    SmartFilledController category;
    Names names{"bass", "Acid", "ACID2", "Bass"};
    category.SortItems(names);
    EXPECT_EQ(names, (Names{"Acid", "ACID2", "bass", "Bass"}));
    Names withAll{"Zed", "All", "alpha"};
    category.SortItems(withAll);
    EXPECT_EQ(withAll, (Names{"All", "alpha", "Zed"})) << "\"All\" sorts with the others";
}

TEST_F(SmartFilledControllerTest, TogglingReplacesKeepsOrRemovesAndRecordsNewNames)
{
    struct Case {
        const char* what;
        bool multiSelect;
        bool keepOthers;
        NameSet expected;
        int singleSelections;
    };
    const Case cases[] = {
        {"single selection", false, false, {"Keys"}, 2},
        {"keeping the others", false, true, {"Keys", "User Keys"}, 0},
        {"multi-selection", true, false, {"Keys", "User Keys"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCategory category;
        category.Init(Settings("Packs", "pack", "Banks", c.multiSelect), mBrowser.get());
        mManager.events.clear();
        category.ToggleSelection("User Keys", c.keepOthers, false, false);
        category.ToggleSelection("Keys", c.keepOthers, false, false);
        EXPECT_EQ(Selection(category), c.expected);
        EXPECT_EQ(category.singleSelections, c.singleSelections);
        EXPECT_EQ(mManager.events, (Names{"Filter/Banks/\"User Keys\"/1", "Filter/Banks/\"Keys\"/1"}));
        category.ToggleSelection("Keys", c.keepOthers, false, false);
        EXPECT_EQ(Selection(category).count("Keys"), 0u) << "a selected name is removed";
        EXPECT_EQ(mManager.events.size(), 2u) << "a removal records nothing";
    }
    EXPECT_TRUE(mBrowser->changes.empty()) << "nothing notified without notify";
}

TEST_F(SmartFilledControllerTest, ASetSelectionNotifiesTheOwnerOnceWhichFiltersAgain)
{
    OJ::PacksController& banks = mBrowser->GetPacksController();
    banks.SetAllEntry(true, false);
    banks.SetSelectedNames({"All", "Keys"}, true);
    EXPECT_TRUE(banks.GetSelectedNames().empty()) << "\"All\" while offered clears the selection";
    banks.SetAllEntry(false, false);
    mBrowser->changes.clear();

    banks.SetSelectedNames({}, true);
    EXPECT_TRUE(mBrowser->changes.empty()) << "an empty list on an empty selection changes nothing";

    banks.SetSelectedNames({"Keys"}, true);
    ASSERT_EQ(mBrowser->changes.size(), 1u);
    EXPECT_EQ(mBrowser->changes.front(), &banks);
    Names listed;
    for (const auto& row : Model().ResultRows())
        listed.push_back(row.identity.name);
    EXPECT_EQ(listed, Names{"Clav"}) << "the base filters the list again";
}

TEST_F(SmartFilledControllerTest, TheConditionIsTheSelectedNamesKeysAsAlternatives)
{
    OJ::PacksController& banks = mBrowser->GetPacksController();
    std::string joins;
    EXPECT_TRUE(banks.FilterCategoryCondition(" OR ", joins).Empty()) << "no selection, no condition column";

    banks.SetSelectedNames({"Tom's Pads", "Keys"});
    EXPECT_EQ(Rendered(banks.BuildKeysQuery(banks.GetSelectedNames())),
              "SELECT key_id FROM Packs WHERE name IN('Keys','Tom''s Pads')")
        << "the names in set order";
    const OJ::SqlStatement condition = banks.FilterCategoryCondition(" OR ", joins);
    EXPECT_EQ(condition.Text(), "(pack=? OR pack=?)") << "keys are bound, never spliced";
    // The keys come in the order the database gives them.
    const std::string toms = KeyOf("Packs", "Tom's Pads");
    const std::string keys = KeyOf("Packs", "Keys");
    EXPECT_THAT(Rendered(condition), ::testing::AnyOf("(pack=" + toms + " OR pack=" + keys + ")",
                                                      "(pack=" + keys + " OR pack=" + toms + ")"));
    EXPECT_TRUE(joins.empty());
    EXPECT_EQ(Results(), (Names{"Clav", "Toms"})) << "the condition runs as the list runs it";

    banks.SetSelectedNames({"Keys", "Nowhere"});
    EXPECT_EQ(Rendered(banks.FilterCategoryCondition(" OR ", joins)), "(pack=" + KeyOf("Packs", "Keys") + ")")
        << "a name without a row contributes nothing";
    banks.SetSelectedNames({"Nowhere"});
    EXPECT_TRUE(banks.FilterCategoryCondition(" OR ", joins).Empty());
}

TEST_F(SmartFilledControllerTest, TheWalkStopsAtShownItemsOrStaysWhereItIs)
{
    SmartFilledController category;
    category.SetItems({"a", "b", "c", "d", "e"}, false);
    category.SetMatchingNames({"a", "e"});
    struct Case {
        int from;
        int step;
        bool unitStep;
        int expected;
    };
    const Case cases[] = {{2, 1, false, 4}, {2, -5, true, 0}, {4, 1, false, 4}, {2, 0, false, 2}, {1, 3, false, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(category.GetNextShownIndex(c.from, c.step, c.unitStep), c.expected)
            << c.from << " by " << c.step << (c.unitStep ? " (unit)" : "");
    category.SetMatchingNames({"c"});
    EXPECT_EQ(category.GetNextShownIndex(3, 1, false), 4) << "leaving the list: the last candidate held within it";
}

TEST_F(SmartFilledControllerTest, ARefreshKeepsOrDropsSelectedNamesThatAreGone)
{
    SmartFilledController category;
    category.Init(Settings("Types_V2", "type_v2", "Types"), mBrowser.get());
    const OJ::SqlStatement query("SELECT name FROM Types_V2");
    category.SetSelectedNames({"Bass", "Gone"});
    category.UpdateItems(query, false);
    EXPECT_EQ(Selection(category), (NameSet{"Bass", "Gone"}));
    EXPECT_TRUE(category.IsItemShown("Gone", true)) << "selected names are shown even when not matching";
    EXPECT_EQ(category.GetMatchingNames().count("Gone"), 0u);
    category.UpdateItems(query, true);
    EXPECT_EQ(Selection(category), NameSet{"Bass"});
}

TEST_F(SmartFilledControllerTest, AHostileFileCannotGrowTheListsWithoutBound)
{
    SmartFilledController category;
    category.Init(Settings("Types_V2", "type_v2", "Types"), mBrowser.get());
    category.UpdateItems(OJ::SqlStatement("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                                          std::to_string(SmartFilledController::kMaxRows + 5) +
                                          ") SELECT 'name ' || x FROM n"),
                         false);
    EXPECT_EQ(category.GetItems().size(), SmartFilledController::kMaxRows);
}

TEST_F(SmartFilledControllerTest, ADisabledCategoryShowsOnlyItsSelectionAndHidesItsListsWithoutOne)
{
    SmartFilledController category;
    category.SetItems({"a", "b"}, false);
    RecordingView list("list");
    RecordingView home("home");
    category.RegisterView(&list);
    category.RegisterView(&list);
    category.SetHomeView(&home);
    EXPECT_EQ(category.GetViews().size(), 1u) << "a list is registered once";
    EXPECT_EQ(list.shown, (Names{"a", "b"})) << "and gets the items";
    EXPECT_EQ(list.lastFlags, std::make_pair(false, true));

    category.SetEnabled(false);
    for (RecordingView* view : {&list, &home}) {
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(view->mShowSelectedOnly);
        EXPECT_EQ(view->reorganized, 1);
    }
    category.SetSelectedNames({"b"});
    category.SetEnabled(false);
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.mShowSelectedOnly);
    EXPECT_EQ(category.GetShownIndices(), std::vector<int>{1});
    category.SetEnabled(true);
    EXPECT_TRUE(home.isVisible());
    EXPECT_FALSE(home.mShowSelectedOnly);
    EXPECT_EQ(category.GetShownIndices(), (std::vector<int>{0, 1}));
}

TEST_F(SmartFilledControllerTest, NavigationHighlightsEveryListAndTogglesWithoutNotifying)
{
    OJ::PacksController& banks = mBrowser->GetPacksController();
    RecordingView first("first");
    RecordingView second("second");
    banks.RegisterView(&first);
    banks.RegisterView(&second);
    banks.SetCurrentIndex(1);
    EXPECT_EQ(first.highlighted, std::vector<int>{1});
    EXPECT_EQ(second.highlighted, std::vector<int>{1});
    EXPECT_EQ(first.scrolled, std::vector<int>{1});
    EXPECT_TRUE(second.scrolled.empty());
    banks.ToggleCurrentItem();
    EXPECT_EQ(banks.GetSelectedNames(), Names{banks.GetItemAt(1)});
    EXPECT_EQ(second.updated, std::vector<int>{1});
    EXPECT_TRUE(mBrowser->changes.empty());
    EXPECT_EQ(banks.GetItemAt(-1), "");
    EXPECT_EQ(banks.IndexOfItem("Nowhere"), -1);
}

TEST_F(SmartFilledControllerTest, BeforeInitNothingIsQueriedAndWithoutAPageAClickDoesNothing)
{
    SmartFilledController category;
    category.UpdateItems(OJ::SqlStatement("SELECT name FROM Types_V2"), true);
    EXPECT_TRUE(category.GetItems().empty());
    category.SetItems({"a"}, false);
    EXPECT_TRUE(category.GetMatchingIndices().empty());
    category.ToggleSelection("a", false, true, true);
    EXPECT_EQ(category.GetSelectedNames(), Names{"a"}) << "no event, no notification, no chips";
    category.OnItemClicked(true);

    OJ::PacksController& banks = mBrowser->GetPacksController();
    banks.OnItemClicked(true);
    FakePage page;
    page.AddView("List Packs Filter");
    page.AddView("List Types Filter");
    mBrowser->setBrowserComponent(&page);
    banks.OnItemClicked(true);
    EXPECT_EQ(page.panelHides, 1);
    EXPECT_EQ(page.resultButton, std::vector<bool>{false});
    banks.OnItemClicked(false);
    EXPECT_EQ(page.panelHides, 1) << "the panels stay open when not asked to close";
    mBrowser->GetCharacteristicsController().OnItemClicked(true);
    EXPECT_EQ(page.panelHides, 1) << "a multi-selection category keeps picking";
    EXPECT_EQ(page.resultButton, (std::vector<bool>{false, false, true}));
}

TEST_F(SmartFilledControllerTest, APreviewShowsTheItemsDescriptionAndImage)
{
    Model().GetDatabase().execute(
        "INSERT INTO Descriptions (table_display_name, name, description) VALUES ('Banks', 'Keys', 'Piano sets')");
    OJ::PacksController& banks = mBrowser->GetPacksController();
    banks.Init(banks.GetSettings(), mBrowser.get());
    FakePage page;
    RecordingView& list = page.AddView("List Packs Filter");
    page.AddView("List Types Filter");
    list.images["Keys"] = "/images/keys.png";
    mBrowser->setBrowserComponent(&page);
    OJ::DeclarativeUI::SmartComponent item("item");
    item.SetText("Keys");
    item.setBounds(10, 20, 30, 40);
    banks.ShowPreview(&item, true, false, 100.0f);
    EXPECT_EQ(page.preview, (Names{"Keys", "Piano sets", "/images/keys.png"}));
    EXPECT_EQ(page.previewCentre, std::make_pair(15, 20)) << "the centre in the top-level component";
    banks.ShowPreview(nullptr, true, false, 100.0f);
}

} // namespace
} // namespace FilterCategoryTesting
