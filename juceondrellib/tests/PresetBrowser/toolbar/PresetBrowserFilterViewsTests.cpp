// The browser controller's side of the filter views: attaching the page's
// lists, the toolbar, the instrument condition, clearing every filter and
// telling whether filters are active.
#include "PresetBrowser/FilterCategoryFixture.h"

#include "log/CException.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"

#include <stdexcept>

namespace FilterCategoryTesting {
namespace {

// Two text helpers on top of the shared fixture, which supplies the browser, the model and a
// preset database whose unfiltered result has 8 rows.
class PresetBrowserFilterViewsTest : public FilterCategoryTest {
protected:
    // What the message of a failed attach starts with.
    std::string AttachFailure(FakePage& page)
    {
        // Ondrel::CException alone is turned into text; an exception of another type leaves the
        // helper and fails the test.
        try {
            mBrowser->setBrowserComponent(&page);
        } catch (const Ondrel::CException& error) {
            return error.what();
        }
        // An empty string means the attach went through, which the grid-only page below relies on.
        return {};
    }
    // Searching backwards from position 0 can match at index 0 and nowhere else, so this is a
    // plain prefix test. It lets the checks ignore what follows the fixed start of a message.
    static bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
};

TEST_F(PresetBrowserFilterViewsTest, APageNeedsABankAndATypeListTheRestIsOptional)
{
    // The inner catch checks the message and rethrows; without the rethrow EXPECT_THROW would see
    // no exception and fail.
    EXPECT_THROW(
        {
            try {
                mBrowser->setBrowserComponent(nullptr);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Failed to load preset browser");
                throw;
            }
        },
        std::runtime_error);

    FakePage noBanks;
    RecordingView& chips = noBanks.AddView("Active Filters");
    noBanks.AddView("List Types Filter");
    // The attach runs once, before the state checks, because those look at what the failed call
    // left behind: the page and the chips are set before the bank list is looked up, the types
    // after it.
    const std::string failure = AttachFailure(noBanks);
    EXPECT_TRUE(StartsWith(failure, "SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found("
                                    "setBrowserComponent:"))
        << failure;
    EXPECT_EQ(mBrowser->GetBrowserComponent(), &noBanks) << "the page is stored at once";
    EXPECT_EQ(mBrowser->GetActiveFiltersModel().GetView(), &chips) << "and the chips wired";
    EXPECT_TRUE(mBrowser->GetTypesController().GetViews().empty()) << "nothing else attached";

    // With a bank list present the lookup gets past the banks and fails at the types instead.
    FakePage noTypes;
    noTypes.AddView("List Packs Filter");
    EXPECT_TRUE(StartsWith(AttachFailure(noTypes),
                           "SmartFilledComponent named \"List Types Filter\" or \"Grid Types Filter\" not found"));

    // A grid alone meets the bank requirement and a list alone the type requirement; either form
    // is enough.
    FakePage gridOnly;
    RecordingView& grid = gridOnly.AddView("Grid Packs Filter");
    gridOnly.AddView("List Types Filter");
    // This component carries the name of an artists' list but is not one, so attaching has to pass
    // over it without throwing.
    gridOnly.components["List Artists Filter"] = std::make_unique<OJ::DeclarativeUI::SmartComponent>("not a list");
    EXPECT_EQ(AttachFailure(gridOnly), "");
    // The whole vector is compared, so a bank list left registered by one of the two failed
    // attaches would show up here.
    EXPECT_EQ(mBrowser->GetPacksController().GetViews(), std::vector<OJ::SimpleFilledComponent*>{&grid});
    EXPECT_EQ(grid.GetController(), &mBrowser->GetPacksController());
    EXPECT_TRUE(grid.selectionHighlight);
    EXPECT_EQ(grid.shown, mBrowser->GetPacksController().GetItems()) << "attached lists get the items";
    EXPECT_TRUE(mBrowser->GetArtistsController().GetViews().empty()) << "a component that is not a list is skipped";
    EXPECT_FALSE(mBrowser->GetBrowseRoot().children.empty()) << "the browse tree is built";
}

TEST_F(PresetBrowserFilterViewsTest, EveryListGoesToItsCategoryAndASecondPageRegistersNothingTwice)
{
    FakePage page;
    // Designers appear both as list and as grid, so that category must end with two views. Genres
    // are added before Styles, so the order checked below cannot come from the order of adding.
    for (const char* name : {"List Packs Filter", "List Types Filter", "List Subtypes Filter", "List Designers Filter",
                             "Grid Designers Filter", "List Artists Filter", "Browser Sound Banks Filter",
                             "List Characteristics Genres Filter", "Grid Characteristics Styles Filter",
                             "Home Types Filter", "Home Banks Filter"})
        page.AddView(name);
    mBrowser->setBrowserComponent(&page);
    EXPECT_EQ(mBrowser->GetDesignersController().GetViews().size(), 2u);
    EXPECT_EQ(mBrowser->GetBankListController().GetViews().size(), 1u);
    const auto& typeViews = mBrowser->GetCharacteristicsController().GetTypeViews();
    // Asserted rather than expected, since the next line reads the first element.
    ASSERT_EQ(typeViews.size(), 2u);
    EXPECT_EQ(typeViews[0].first, "Styles") << "the styles' lists come first";
    EXPECT_EQ(page.View("Grid Characteristics Styles Filter").shown, (Names{"Bright", "Dark", "Warm"}));
    EXPECT_EQ(mBrowser->GetTypesController().GetHomeView(), &page.View("Home Types Filter"));
    EXPECT_TRUE(mBrowser->GetTypesController().GetViews().size() == 1u) << "a home list is not registered";
    EXPECT_EQ(page.View("Home Types Filter").shown.size(), 3u);

    FakePage second;
    second.AddView("List Packs Filter");
    second.AddView("List Types Filter");
    RecordingView& home = second.AddView("Home Types Filter");
    // The first page is attached a second time on purpose. Its types list must stay registered
    // once, so the second page brings the count to 1 + 1 = 2; a repeated registration would give
    // 3.
    mBrowser->setBrowserComponent(&page);
    mBrowser->setBrowserComponent(&second);
    EXPECT_EQ(mBrowser->GetTypesController().GetViews().size(), 2u) << "the first page's list once, the second's";
    // There is one home view per category, and the page attached last supplies it.
    EXPECT_EQ(mBrowser->GetTypesController().GetHomeView(), &home);
}

TEST_F(PresetBrowserFilterViewsTest, APageThatGoesTakesItsListsWithIt)
{
    // Held by pointer so that the page can be destroyed in the middle of the test while the
    // browser lives on.
    auto page = std::make_unique<FakePage>();
    page->AddView("List Packs Filter");
    page->AddView("List Types Filter");
    page->AddView("Home Banks Filter");
    page->AddView("Active Filters");
    page->AddView("List Characteristics Styles Filter");
    mBrowser->setBrowserComponent(page.get());
    // Detaching has to come before the page is destroyed, because the controllers refer to its
    // lists by plain pointers.
    mBrowser->ClearBrowserComponent();
    page.reset();
    EXPECT_EQ(mBrowser->GetBrowserComponent(), nullptr);
    EXPECT_TRUE(mBrowser->GetPacksController().GetViews().empty());
    EXPECT_EQ(mBrowser->GetPacksController().GetHomeView(), nullptr);
    EXPECT_TRUE(mBrowser->GetCharacteristicsController().GetTypeViews().empty());
    EXPECT_EQ(mBrowser->GetActiveFiltersModel().GetView(), nullptr);
    // Refreshing and selecting reach no list of the page that is gone.
    Refresh();
    // No expectation follows: the test passes by getting through this call and the refresh above,
    // either of which would touch a destroyed list if a pointer to it had been kept.
    mBrowser->GetCharacteristicsController().ToggleSelection("Dark", true, true, true);
}

TEST_F(PresetBrowserFilterViewsTest, TheHomeBankListStaysEmptyWhileTheOnlyBankIsFactory)
{
    // Removes the presets of the other banks directly in the database, so the controllers learn of
    // it from the refresh that follows. If no bank were called Factory, the subquery would yield
    // NULL and nothing would be deleted; the ASSERT below catches that.
    Model().GetDatabase().execute(
        "DELETE FROM Preset_Id WHERE pack != (SELECT key_id FROM Packs WHERE name = 'Factory')");
    Refresh();
    ASSERT_EQ(mBrowser->GetPacksController().GetItems(), Names{"Factory"});
    FakePage page;
    page.AddView("List Packs Filter");
    page.AddView("List Types Filter");
    RecordingView& home = page.AddView("Home Banks Filter");
    mBrowser->setBrowserComponent(&page);
    EXPECT_TRUE(home.GetItemButtons().empty());
    // One preset in a bank of the user's own is enough to fill the home list. That bank then
    // stands before Factory, although Factory comes first by name.
    Add({"Mine", "User Keys", false, "Keys", "Electric", "Ann", {}});
    Refresh();
    EXPECT_EQ(home.shown, (Names{"User Keys", "Factory"}));
}

TEST_F(PresetBrowserFilterViewsTest, ANullToolbarIsRefused)
{
    // FAIL records a failure and returns without throwing, so the catch block sees nothing but
    // what SetToolbar throws.
    try {
        mBrowser->SetToolbar(nullptr);
        FAIL() << "a null toolbar";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to load toolbar browser");
    }
}

TEST_F(PresetBrowserFilterViewsTest, SupersededInstrumentsLiftTheRestrictionAndEveryConditionRuns)
{
    using Result = std::pair<std::string, std::string>;
    // The expected pair holds the WITH clause, empty when none is needed, and the condition for
    // WHERE. They are kept apart because the clause must stand before the SELECT.
    struct Case {
        std::vector<std::string> ids;
        int superseded;
        Result expected;
    };
    // With the flag at 1, 16 alone or with 28 gives (0=0), which holds for every row; with 0 the
    // same 16 is matched literally. In the last case 16 drops out, 5 is accepted in any mode and
    // 26 only where pi.mode is 1.
    const Case cases[] = {
        {{"5"}, 1, {"", "(pi.instrument_key=5)"}},
        {{"16"}, 1, {"", "(0=0)"}},
        {{"16"}, 0, {"", "(pi.instrument_key=16)"}},
        {{"16", "28"}, 1, {"", "(0=0)"}},
        {{"16", "5", "26"}, 1,
         {"WITH insts_any AS (VALUES (5)) , insts_multi AS (VALUES (26)) ",
          "(( (pi.instrument_key IN insts_any) OR (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"}},
    };
    for (const Case& c : cases) {
        const Result result = mBrowser->BuildInstrumentCondition(c.ids, c.superseded);
        EXPECT_EQ(result, c.expected) << c.ids.front() << " of " << c.ids.size();
        std::string count;
        // Each condition is also run against the real tables, which proves it is valid SQL for the
        // alias pi. COUNT(*) returns a row even when nothing matches, so a filled text shows that
        // the query ran.
        EXPECT_EQ(Model().GetDatabase().execute(result.first + "SELECT COUNT(*) FROM Preset_Id pi WHERE " +
                                                    result.second,
                                                OJ::Database::RowToText, &count),
                  0);
        EXPECT_FALSE(count.empty());
    }
}

TEST_F(PresetBrowserFilterViewsTest, ClearingEmptiesEverySelectionTheBankTilesOnlyWhenAllAreCleared)
{
    FakePage page;
    page.AddView("List Packs Filter");
    page.AddView("List Types Filter");
    mBrowser->setBrowserComponent(&page);
    const auto selectEverything = [this] {
        // The element type is spelled out because the controllers are of different classes and a
        // bare braced list would not deduce a common pointer type.
        for (OJ::SmartFilledController* category :
             std::initializer_list<OJ::SmartFilledController*>{
                 &mBrowser->GetPacksController(), &mBrowser->GetTypesController(), &mBrowser->GetSubtypesController(),
                 &mBrowser->GetCharacteristicsController(), &mBrowser->GetVariationsController(),
                 &mBrowser->GetArtistsController(), &mBrowser->GetDesignersController(),
                 &mBrowser->GetBankListController()})
            category->SetSelectedNames({"x"});
        mBrowser->SetSearchText("glass");
    };
    selectEverything();
    page.selectedCount = 2;
    // Both counters are read after the selecting, so the differences below belong to the clearing
    // alone.
    const int refreshes = page.listRefreshes;
    const int listed = page.View("List Packs Filter").itemNameCalls;
    mBrowser->ClearAllFilters(false);
    EXPECT_FALSE(mBrowser->HasActiveFilters());
    EXPECT_EQ(mBrowser->GetBankListController().GetSelectedNames(), Names{"x"});
    EXPECT_EQ(page.listRefreshes, refreshes) << "no query";
    EXPECT_EQ(page.View("List Packs Filter").itemNameCalls, listed + 1) << "the lists show the empty selection";
    EXPECT_EQ(page.resets, 1);
    EXPECT_EQ(page.selectedRow, Model().GetCurrentRow());
    EXPECT_EQ(page.selectionChanges, 1) << "two rows were selected";

    selectEverything();
    page.selectedCount = 1;
    mBrowser->ClearAllFilters(true);
    EXPECT_TRUE(mBrowser->GetBankListController().GetSelectedNames().empty());
    // The baseline is still the one from before the first clear, so both clears and the selecting
    // between them add up to a single refresh.
    EXPECT_EQ(page.listRefreshes, refreshes + 1);
    EXPECT_EQ(page.selectionChanges, 1);
    EXPECT_EQ(Model().ResultRows().size(), 8u);
}

TEST_F(PresetBrowserFilterViewsTest, OneOrTwoTypesAloneAreNoFilterBesideTheTypes)
{
    OJ::FilterTypesController& types = mBrowser->GetTypesController();
    // One type counts as a filter in neither question. Two types count in HasActiveFilters but not
    // in the question that leaves types out, until the search text joins them.
    types.SetSelectedNames({"Bass"});
    EXPECT_FALSE(mBrowser->HasActiveFilters());
    EXPECT_FALSE(mBrowser->HasActiveFiltersExceptTypes());
    types.SetSelectedNames({"Bass", "Keys"});
    EXPECT_TRUE(mBrowser->HasActiveFilters());
    EXPECT_FALSE(mBrowser->HasActiveFiltersExceptTypes());
    mBrowser->SetSearchText("glass");
    EXPECT_TRUE(mBrowser->HasActiveFiltersExceptTypes());
    // The tiles are selected before the text and the types are emptied, so that they are all that
    // remains for the last check.
    mBrowser->GetBankListController().SetSelectedNames({"Keys"});
    mBrowser->SetSearchText("");
    types.SetSelectedNames({});
    EXPECT_FALSE(mBrowser->HasActiveFilters()) << "the bank tiles never count";
}

TEST_F(PresetBrowserFilterViewsTest, WithoutPageOrToolbarTheDatabaseWorkIsStillDone)
{
    // Selecting the Keys bank with true as second argument narrows the 8 rows to 1 with nothing
    // attached; the clear below brings all 8 back.
    mBrowser->GetPacksController().SetSelectedNames({"Keys"}, true);
    EXPECT_EQ(Model().ResultRows().size(), 1u);
    mBrowser->GetPacksController().OnItemClicked(true);
    mBrowser->ClearAllFilters(true);
    EXPECT_EQ(Model().ResultRows().size(), 8u);
    EXPECT_EQ(mBrowser->GetToolbar(), nullptr);
}

} // namespace
} // namespace FilterCategoryTesting
