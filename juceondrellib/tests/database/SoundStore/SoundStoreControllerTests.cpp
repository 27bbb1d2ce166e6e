// The store controller over a fixture database with filled store tables.
#include "SoundStoreFixture.h"

#include "log/CException.h"
#include "PresetBrowser/filters/FilterInfo.h"
#include "PresetBrowser/filters/SearchFilters.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>

namespace {

using namespace SoundStoreTesting;
using Ondrel::JuceOndrelLib::SqlStatement;
namespace fs = std::filesystem;

// A preset identity with just a name and the tool's own instrument, enough to stand as the model's
// current preset.
Ondrel::PresetDataId Current(const std::string& name)
{
    Ondrel::PresetDataId preset;
    preset.name = name;
    preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    return preset;
}

TEST_F(SoundStoreTest, OpeningSignalsRecordsAndMakesTheTemporaryFolderOnce)
{
    BrowserControllerTesting::FakePage browserPage;
    // The page is a local object and the store outlives it, so the test detaches it again at its
    // end.
    mStore->setBrowserComponent(&browserPage);
    Bind();
    // Set before the store opens, because opening is the moment when the current preset's path is
    // remembered.
    Model().SetCurrentPreset(Current("Before"), "/presets/Before", -1);

    // No store pack at all: the store is still initialising.
    mStore->SetStoreOpened(true);
    EXPECT_EQ("1", mPage.Last("StoreInitializing"));
    EXPECT_EQ(1u, Count(mManager.statistics, "Store/Open/-/1"));
    // The count is written to the slot even when it is zero, and without a notification.
    EXPECT_EQ(1u, Count(mManager.slotValues, "Pref_SoundStore_PacksViewedCount=0 notify 0 slot 0"));
    EXPECT_EQ("/presets/Before", mStore->GetRememberedPresetPath());
    EXPECT_FALSE(mStore->WasRememberedPresetPart());

    const fs::path folder = mStore->GetTemporaryDirectory();
    EXPECT_EQ(fs::path(mResources) / "tmp", folder.parent_path());
    // The folder name is four groups of four hexadecimal digits, so the test checks its form and
    // not its value.
    EXPECT_TRUE(std::regex_match(folder.filename().string(),
                                 std::regex("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}")));
    ASSERT_TRUE(fs::is_directory(folder));

    // Opened again with packs of two instruments: every distinct pack counts.
    AddPack({1, "Alpha"});
    AddPack({2, "Other", "2024-01-01", "$1", "$1", 0, "", "", "", "", 1});
    // Removed by hand, so that a second creation would be visible.
    fs::remove(folder);
    mStore->SetStoreOpened(true);
    EXPECT_EQ("0", mPage.Last("StoreInitializing"));
    // The value went from 0 to 2: the pack of the other instrument is counted although the store's
    // lists belong to one instrument.
    EXPECT_EQ(1u, Count(mManager.slotValues, "Pref_SoundStore_PacksViewedCount=2 notify 0 slot 0"));
    EXPECT_EQ(2u, Count(mManager.statistics, "Store/Open/-/1"));
    // The folder is made on the first opening only.
    EXPECT_FALSE(fs::exists(folder));
    mStore->ClearBrowserComponent();
}

TEST_F(SoundStoreTest, DestructionRemovesTheFolderAndFileSystemErrorsAreLogged)
{
    Open();
    const std::string folder = mStore->GetTemporaryDirectory();
    // A file inside makes the folder non-empty, so removing it has to take the contents along.
    std::ofstream(folder + "/kept.txt") << "x";
    mStore.reset();
    EXPECT_FALSE(fs::exists(folder));

    // A resources "folder" that is a file: the folder cannot be made; the store goes on.
    const std::string file = mFolder.Path() + "/plain-file";
    std::ofstream(file) << "x";
    // A directory cannot be made below a plain file. The new store is built after this line
    // because it takes its folder from the resources.
    CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(file);
    mStore = std::make_unique<SoundStoreController>(mFolder.Path() + "/db.db3", &mManager,
                                                    std::vector<std::string>{"Orvex V3"});
    mStore->Initialize(false, false, false);
    // Cleared after the start, so that the count holds the opening's errors alone.
    mLog.Clear();
    Open();
    EXPECT_EQ(1u, mLog.Count("SoundStoreController: failed to create temporary directory: "));
    // Without the folder the hidden clause stays the browser's.
    EXPECT_EQ("(pi.hide_in_browser = 0 AND pi.missing = 0)", mStore->GetHiddenPresetsClause(false).Text());
    mStore.reset();
    // Destroying a store that has no folder of its own leaves the file in the way untouched.
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SoundStoreTest, PathErrorsOfTheTemporaryFolderAreLoggedAndLeaveItEmpty)
{
    // A folder name longer than any file system takes makes every status read fail.
    const std::string tooLong = mFolder.Path() + "/" + std::string(300, 'a');
    CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(tooLong);
    // Cleared before the store is built, because here the error already arises in the constructor,
    // where the path is worked out, and not at the opening as in the test before.
    mLog.Clear();
    mStore = std::make_unique<SoundStoreController>(mFolder.Path() + "/db.db3", &mManager,
                                                    std::vector<std::string>{"Orvex V3"});
    EXPECT_EQ(1u, mLog.Count("SoundStoreController: failed to get temporary directory path: "));
    // After the failure the path is empty, and the pack's path, which is built on it, is empty
    // too.
    EXPECT_EQ("", mStore->GetTemporaryDirectory());
    EXPECT_EQ("", mStore->GetCurrentPackTemporaryPath());
    Open();
    EXPECT_EQ("(pi.hide_in_browser = 0 AND pi.missing = 0)", mStore->GetHiddenPresetsClause(false).Text());

    // Called directly with a path that cannot be examined: the error ends in the log and does not
    // reach the caller as an exception.
    SoundStoreController::RemoveTemporaryDirectory(tooLong + "/tmp");
    EXPECT_EQ(1u, mLog.Count("SoundStoreController: failed to delete temporary directory: "));
}

TEST_F(SoundStoreTest, HiddenClauseListsTheTemporaryFolderWhileTheStoreIsOpen)
{
    EXPECT_EQ("(pi.hide_in_browser = 0 AND pi.missing = 0)", mStore->GetHiddenPresetsClause(false).Text());
    Open();
    const SqlStatement clause = mStore->GetHiddenPresetsClause(false);
    EXPECT_EQ("((pi.hide_in_browser = 0 OR pi.file_path LIKE ?) AND pi.missing = 0)", clause.Text());
    ASSERT_EQ(1u, clause.Values().size());
    // The path is bound as a value and ends in "%", so LIKE matches everything below the folder.
    // It is the canonical path, with symbolic links resolved, and the stored preset paths must
    // have the same form to match.
    EXPECT_EQ(Ondrel::JuceOndrelLib::SqlValue::Storage(fs::canonical(mStore->GetTemporaryDirectory()).string() + "%"),
              clause.Values()[0].Get());
    // With true as its argument the clause leaves the folder out even while the store is open.
    EXPECT_EQ("(pi.hide_in_browser = 0 AND pi.missing = 0)", mStore->GetHiddenPresetsClause(true).Text());

    // A hidden preset under the folder is listed with its pack; one elsewhere is not.
    AddPack({7, "Alpha"});
    const std::string tmp = fs::canonical(mStore->GetTemporaryDirectory()).string();
    // Kept and Hidden carry the same hidden flag and differ in their paths alone, so the folder is
    // what decides between them.
    AddPreset("Kept", "Alpha", 7, tmp + "/Alpha/Kept", "Designer", true);
    AddPreset("Hidden", "Alpha", 7, "/elsewhere/Hidden", "Designer", true);
    AddPreset("Shown", "Alpha", 7);
    // The pack was added after the opening, so the lists have to be read again before it can be
    // selected.
    mStore->RefreshStoreLists(false);
    SelectPack("Alpha");
    EXPECT_EQ((std::vector<std::string>{"Kept", "Shown"}), mPage.PresetNames());
}

class SoundStoreQuotedFolderTest : public SoundStoreTest {
protected:
    // The resources folder gets a name with an apostrophe, which would end an SQL text literal if
    // the path were pasted into the statement.
    SoundStoreQuotedFolderTest() : SoundStoreTest("it's res") {}
};

TEST_F(SoundStoreQuotedFolderTest, HiddenClauseUnderAFolderNameHoldingAQuote)
{
    Open();
    AddPack({7, "Alpha"});
    const std::string tmp = fs::canonical(mStore->GetTemporaryDirectory()).string();
    // Makes sure that the apostrophe really is in the path; without it the rest of the test would
    // prove nothing.
    ASSERT_NE(std::string::npos, tmp.find("it's res"));
    AddPreset("Kept", "Alpha", 7, tmp + "/Kept", "Designer", true);
    mStore->RefreshStoreLists(false);
    SelectPack("Alpha");
    EXPECT_EQ((std::vector<std::string>{"Kept"}), mPage.PresetNames());
    EXPECT_EQ(0u, mLog.Count("SQL error"));
}

class SoundStoreSearchTest : public SoundStoreTest {
protected:
    // The issue dates fall from pack 1 to pack 5 in exactly the reverse of the search's ranking,
    // so an order by date cannot pass for an order by rank. Pack 6 holds the word nowhere.
    // Subgenres 10 and 11 belong to Rock and 20 to Jazz; packs 2 and 3 have none.
    SoundStoreSearchTest()
    {
        AddGenres();
        // "wave" in a different column of each pack; the newest issue first otherwise.
        AddPack({1, "By Parent", "2024-06-01", "$10", "$10", 0, "", "", "", "3,Wavetable"});
        AddPack({2, "By Description", "2024-05-01", "$10", "$10", 0, "", "", "long WAVES"});
        AddPack({3, "By Designer", "2024-04-01", "$10", "$10", 0, "", "Wavey Ann"});
        AddPack({4, "By Baseline", "2024-03-01", "$5", "$10", 0, "a wave"});
        AddPack({5, "Wave Name", "2024-02-01", "$10", "$10", 1});
        AddPack({6, "It's Quiet", "2024-01-01", "$10", "$10", 1});
        PutInSubgenre(1, 10);
        PutInSubgenre(5, 20);
        PutInSubgenre(6, 20);
        PutInSubgenre(4, 11);
    }
};

TEST_F(SoundStoreSearchTest, SearchRanksNameBaselineDesignerDescriptionParents)
{
    Open();
    EXPECT_EQ((std::vector<std::string>{"By Parent", "By Description", "By Designer", "By Baseline", "Wave Name",
                                        "It's Quiet"}),
              Items(mStore->GetAllPacksController()));
    EXPECT_EQ("LATEST BANKS", mPage.Last("CollectionTitle"));
    EXPECT_EQ("1", mPage.Last("ShowPromos"));
    EXPECT_EQ("1", mPage.Last("ShowCollection"));
    // Pack 4 is the one pack here whose two prices differ, $5 against $10, and so the one
    // promotion.
    EXPECT_EQ((std::vector<std::string>{"By Baseline"}), Items(mStore->GetPromotionsController()));
    // The free list goes by the pack's flag and not its price: both packs carry "$10".
    EXPECT_EQ((std::vector<std::string>{"Wave Name", "It's Quiet"}), Items(mStore->GetFreePacksController()));

    // Upper case on purpose: the search finds "wave", "Wavey", "WAVES" and "Wavetable" alike.
    mStore->SetStoreSearchText("WAVE");
    mStore->RefreshStoreLists(false);
    // The order is now the best column that matched: name, baseline, designer, description,
    // parents. "It's Quiet" drops out.
    EXPECT_EQ((std::vector<std::string>{"Wave Name", "By Baseline", "By Designer", "By Description", "By Parent"}),
              Items(mStore->GetAllPacksController()));
    EXPECT_EQ((std::vector<std::string>{"Wave Name"}), Items(mStore->GetFreePacksController()));
    // The genres of the packs found only (Rock by Punk and Grunge, Jazz by Swing).
    EXPECT_EQ(2u, Items(mStore->GetGenresController()).size());
    EXPECT_EQ("SEARCH RESULTS", mPage.Last("CollectionTitle"));
    EXPECT_EQ("0", mPage.Last("ShowPromos"));
    EXPECT_EQ("1", mPage.Last("ShowCollection"));
    // The first half of the pair tells whether the search found nothing; the text goes along in
    // both cases.
    EXPECT_EQ(std::make_pair(false, std::string("WAVE")), mPage.noResults);

    // A lone apostrophe is an ordinary search text. It finds the one pack whose name holds it, and
    // the log shows no SQL error.
    mStore->SetStoreSearchText("'");
    mStore->RefreshStoreLists(false);
    EXPECT_EQ((std::vector<std::string>{"It's Quiet"}), Items(mStore->GetAllPacksController()));

    mStore->SetStoreSearchText("abc");
    mStore->RefreshStoreLists(false);
    EXPECT_TRUE(Items(mStore->GetAllPacksController()).empty());
    EXPECT_EQ(std::make_pair(true, std::string("abc")), mPage.noResults);
    // An empty result hides the collection, while the earlier search that had hits kept it in
    // view.
    EXPECT_EQ("0", mPage.Last("ShowCollection"));
    EXPECT_EQ(0u, mLog.Count("SQL error"));
}

TEST_F(SoundStoreSearchTest, GenreFiltersNarrowThePackListsButNotTheFreeList)
{
    Open();
    // Jazz: packs 5 and 6 (Swing); the free list keeps both free packs anyway.
    mStore->GetGenresController().ToggleSelection("Jazz", false, true, false);
    EXPECT_EQ((std::vector<std::string>{"Wave Name", "It's Quiet"}), Items(mStore->GetAllPacksController()));
    EXPECT_EQ((std::vector<std::string>{"Wave Name", "It's Quiet"}), Items(mStore->GetFreePacksController()));
    // The promoted pack is a Rock pack, so the Jazz filter empties the promotions and their
    // section is hidden.
    EXPECT_TRUE(Items(mStore->GetPromotionsController()).empty());
    EXPECT_EQ("0", mPage.Last("ShowPromos"));
    EXPECT_EQ((std::vector<std::string>{"Swing"}), mStore->GetSubgenresController().GetShownSubgenres());

    // Rock replaces Jazz (no add flag); a Rock subgenre narrows Rock to itself.
    mStore->GetSubgenresController().ToggleSelection("Swing", true, false, false);
    mStore->GetGenresController().ToggleSelection("Rock", false, true, false);
    // The Swing subgenre was chosen under Jazz; replacing the genre drops it, or it would go on
    // filtering the Rock packs.
    EXPECT_EQ(0u, mStore->GetSubgenresController().GetSelectedCount());
    EXPECT_EQ((std::vector<std::string>{"By Parent", "By Baseline"}), Items(mStore->GetAllPacksController()));
    EXPECT_EQ((std::vector<std::string>{"By Baseline"}), Items(mStore->GetPromotionsController()));
    mStore->GetSubgenresController().ToggleSelection("Grunge", true, true, false);
    // Rock alone gives packs 1 and 4. With Grunge chosen inside it, pack 1, which is Punk, is left
    // out.
    EXPECT_EQ((std::vector<std::string>{"By Baseline"}), Items(mStore->GetAllPacksController()));
    // A subgenre of another genre adds its packs.
    mStore->GetSubgenresController().ToggleSelection("Swing", true, true, false);
    // The two subgenres are joined by OR: Grunge brings pack 4, Swing brings packs 5 and 6, and
    // the order is by date again.
    EXPECT_EQ((std::vector<std::string>{"By Baseline", "Wave Name", "It's Quiet"}),
              Items(mStore->GetAllPacksController()));
    // Swing is shown although its genre is not selected, because it is itself selected. Otherwise
    // the user could not switch it off.
    EXPECT_EQ((std::vector<std::string>{"Punk", "Grunge", "Swing"}),
              mStore->GetSubgenresController().GetShownSubgenres());

    // Clearing the genres clears the subgenres too.
    mStore->GetGenresController().ClearSelection(true);
    EXPECT_EQ(0u, mStore->GetSubgenresController().GetSelectedCount());
    // With no filter left, the packs without a subgenre are back, which makes six.
    EXPECT_EQ(6u, Items(mStore->GetAllPacksController()).size());
    EXPECT_TRUE(mStore->GetSubgenresController().GetShownSubgenres().empty());
}

TEST_F(SoundStoreTest, AllPacksStatementOfOneGenre)
{
    AddGenres();
    // A genre without subgenres or packs is enough, because the statement is compared as text and
    // not run.
    Execute("INSERT INTO Genres (key_id, name) VALUES (3, 'Pop')");
    mStore->GetGenresController().SetSelectedNames({"Pop"});
    std::string joins;
    const SqlStatement genre = mStore->GetGenresController().FilterCategoryCondition(" OR ", joins);
    SqlStatement where;
    Ondrel::JuceOndrelLib::AppendSqlCondition(where, genre);
    const SqlStatement query =
        mStore->GetAllPacksController().BuildMatchingNamesQuery(SqlStatement(), where, "pp", SqlStatement(), "");
    // Runs of blanks are reduced to one, so the comparison does not depend on how the parts of the
    // statement were joined.
    const std::string text = std::regex_replace(query.Text(), std::regex(" +"), " ");
    EXPECT_EQ("SELECT DISTINCT pp.name FROM Purchasable_Packs pp LEFT JOIN Purchasable_Packs_SubGenres ppg ON "
              "ppg.product_id = pp.product_id LEFT JOIN Subgenres sg ON sg.key_id = ppg.subgenre_id LEFT JOIN "
              "Genres g ON g.key_id = sg.genre_id WHERE (sg.genre_id=?) AND pp.instrument_id = ? ORDER BY "
              "date(pp.issued_on) DESC",
              text);
    ASSERT_EQ(2u, query.Values().size());
    // The values have to stand in the order of the question marks: the genre's key 3 from the
    // WHERE part first, then the instrument.
    EXPECT_EQ(Ondrel::JuceOndrelLib::SqlValue::Storage(int64_t{3}), query.Values()[0].Get());
    EXPECT_EQ(Ondrel::JuceOndrelLib::SqlValue::Storage(int64_t{kOwnId}), query.Values()[1].Get());
}

class SoundStorePackTest : public SoundStoreTest {
protected:
    // The designers are chosen so that their order (Abe, Bob, Cid) gives Mu, Zeta, Beta and
    // differs from the order by name. The second pack has an apostrophe, is free and has no demo,
    // which serves several tests below.
    SoundStorePackTest()
    {
        AddPack({7, "Alpha", "2024-02-01"});
        AddPack({8, "O'Brien", "2024-01-01", "$0", "$5", 1});
        AddDemo(7, "https://demo/alpha.mp3");
        AddPreset("Zeta", "Alpha", 7, "", "Bob");
        AddPreset("Beta", "Alpha", 7, "", "Cid");
        AddPreset("Mu", "Alpha", 7, "", "Abe");
        AddPreset("Quote", "O'Brien", 8);
    }
};

TEST_F(SoundStorePackTest, SelectingAPackShowsItsPresetsLoadsItsInformationAndPlaysItsDemo)
{
    // Open with nothing selected: the list is empty and no preset query runs.
    Open();
    EXPECT_TRUE(mPage.rows.empty());
    // Without a selected pack there is no query at all, which differs from a query that finds
    // nothing.
    EXPECT_FALSE(mStore->BuildPackPresetsQuery().has_value());

    SelectPack("Alpha");
    EXPECT_EQ(1u, Count(mManager.statistics, "Store/Selected/\"Alpha\"/1"));
    EXPECT_EQ(7, mStore->GetCurrentPackInfo().productId);
    EXPECT_EQ("Alpha", mStore->GetCurrentPackName());
    // The pack's folder is the store's temporary folder with the pack's name below it.
    EXPECT_EQ((fs::path(mStore->GetTemporaryDirectory()) / "Alpha").string(), mStore->GetCurrentPackTemporaryPath());
    EXPECT_EQ(1, mStore->GetPackViewState());
    EXPECT_EQ((std::vector<int>{1}), mView.states);
    EXPECT_EQ((std::vector<std::string>{"Beta", "Mu", "Zeta"}), mPage.PresetNames());
    EXPECT_EQ("Alpha", mPage.rows.front().packName);
    EXPECT_EQ(1, mPage.packPageShows);
    EXPECT_EQ(1, mPage.firstPresetSelections);
    EXPECT_EQ((std::vector<std::string>{"https://demo/alpha.mp3"}), mManager.previews);
    // The pack view shows the information once its timer fires.
    EXPECT_TRUE(mStore->IsStoreTimerRunning(SoundStoreController::kShowPackInfoTimer));
    // The callback is invoked by hand, so the test needs no message loop. The timer is stopped
    // once it has run, so the view is updated a single time.
    mStore->timerCallback(SoundStoreController::kShowPackInfoTimer);
    EXPECT_EQ(1, mView.updates);
    EXPECT_FALSE(mStore->IsStoreTimerRunning(SoundStoreController::kShowPackInfoTimer));

    // The same pack again: no second event nor reload, but presets and demo again.
    const int replacements = mPage.rowReplacements;
    SelectPack("Alpha");
    EXPECT_EQ(1u, Count(mManager.statistics, "Store/Selected/\"Alpha\"/1"));
    // The pack's information is loaded already, so choosing the pack again does not start the
    // timer.
    EXPECT_FALSE(mStore->IsStoreTimerRunning(SoundStoreController::kShowPackInfoTimer));
    EXPECT_GT(mPage.rowReplacements, replacements);
    EXPECT_EQ(2, mPage.packPageShows);
    EXPECT_EQ(2u, mManager.previews.size());

    // A pack with a quote in its name and without a demo.
    mStore->GetFreePacksController().SetSelectedNames({"O'Brien"}, true);
    // The lists share one current pack. Selecting in the free list makes that list the current
    // controller and clears the selection in the list of all packs.
    EXPECT_EQ(&mStore->GetFreePacksController(), mStore->GetCurrentPackController());
    EXPECT_EQ(0u, mStore->GetAllPacksController().GetSelectedCount());
    EXPECT_EQ((std::vector<std::string>{"Quote"}), mPage.PresetNames());
    // A pack without a demo still sends a preview request, with an empty address.
    EXPECT_EQ("", mManager.previews.back());

    // Emptying the selection empties the pack page.
    mStore->GetFreePacksController().ClearSelection(true);
    EXPECT_TRUE(mPage.rows.empty());
    EXPECT_EQ(0, mStore->GetPackViewState());
    EXPECT_EQ("", mStore->GetCurrentPackName());
    EXPECT_EQ(0, mStore->GetCurrentPackInfo().productId);
    // Three selections and one clearing gave two entries: the view hears of a state when it
    // changes, not at each selection.
    EXPECT_EQ((std::vector<int>{1, 0}), mView.states);
}

TEST_F(SoundStorePackTest, APackSelectedWhileTheStoreIsClosedIsDropped)
{
    // The views are bound but the store is not opened, so the refusal below comes from the closed
    // store and not from an absent page.
    Bind();
    mStore->RefreshStoreLists(false);
    SelectPack("Alpha");
    EXPECT_EQ(0u, mStore->GetAllPacksController().GetSelectedCount());
    // The selection is undone before it has effects: it leaves neither an event nor a demo behind.
    EXPECT_EQ(0u, Count(mManager.statistics, "Store/Selected/\"Alpha\"/1"));
    EXPECT_TRUE(mManager.previews.empty());
}

TEST_F(SoundStorePackTest, OpenPackPageSelectsTheNamedPackOfTheFirstListHoldingIt)
{
    mStore->OpenPackPage("Alpha"); // no page: nothing
    EXPECT_TRUE(mPage.signals.empty());
    Open();
    mPage.signals.clear();
    mStore->OpenPackPage("Nowhere");
    // The page is asked to open the store even for an unknown pack; what does not happen is the
    // selection.
    EXPECT_EQ(1u, Count(mPage.signals, "OpenStore="));
    EXPECT_EQ(0u, mStore->GetAllPacksController().GetSelectedCount());
    EXPECT_EQ(0, mPage.packPageShows);

    mStore->OpenPackPage("O'Brien");
    // O'Brien is free, so it stands in the free list too. The list of all packs is searched first
    // and becomes the current one.
    EXPECT_EQ(&mStore->GetAllPacksController(), mStore->GetCurrentPackController());
    EXPECT_EQ("O'Brien", mStore->GetCurrentPackName());
    EXPECT_EQ(1, mPage.packPageShows);
}

// The search's store chips: a pack name shows that pack, a store preset's name the pack that
// holds it; a name the store does not know shows nothing.
TEST_F(SoundStorePackTest, StoreChipsShowTheirPack)
{
    using Ondrel::JuceOndrelLib::FilterInfo;
    namespace SearchFilters = Ondrel::JuceOndrelLib::SearchFilters;
    // Ties preset Quote to product 8 and Mu to product 7; the chip's look-up of a preset goes
    // through these rows.
    Execute("INSERT INTO Purchasable_Packs_Presets (key_id, product_id, name) VALUES (1, 8, 'Quote'), (2, 7, 'Mu')");
    Open();
    // The store is passed twice, once as the browser controller and once as the store controller;
    // the last check of this test passes null for the second.
    FilterInfo(SearchFilters::StoreBank, "Alpha", mStore.get(), mStore.get()).Invoke();
    EXPECT_EQ("Alpha", mStore->GetCurrentPackName());
    FilterInfo(SearchFilters::StorePreset, "Quote", mStore.get(), mStore.get()).Invoke();
    EXPECT_EQ("O'Brien", mStore->GetCurrentPackName());
    FilterInfo(SearchFilters::StorePreset, "Unknown", mStore.get(), mStore.get()).Invoke();
    // The unknown name leaves the pack chosen before it in place and does not clear the page.
    EXPECT_EQ("O'Brien", mStore->GetCurrentPackName());
    // Without a store controller the chips do nothing.
    FilterInfo(SearchFilters::StoreBank, "Alpha", mStore.get(), nullptr).Invoke();
    EXPECT_EQ("O'Brien", mStore->GetCurrentPackName());
}

TEST_F(SoundStorePackTest, SortColumnsOrderThePackPresets)
{
    Open();
    SelectPack("Alpha");
    // An empty list of names means that the rows' order is not checked for that column, only the
    // ORDER BY text and the row count.
    struct Case {
        int column;
        bool ascending;
        const char* order;
        std::vector<std::string> names;
    };
    // Column 9 is not a known column and falls back to the preset's name. By designer, ascending,
    // Abe, Bob and Cid give Mu, Zeta, Beta.
    const std::array<Case, 6> cases{{
        {0, true, " ORDER BY pi.name ASC", {"Beta", "Mu", "Zeta"}},
        {0, false, " ORDER BY pi.name DESC", {"Zeta", "Mu", "Beta"}},
        {1, true, " ORDER BY sd.name ASC", {"Mu", "Zeta", "Beta"}},
        {2, false, " ORDER BY i.name DESC", {}},
        {3, true, " ORDER BY t.name ASC", {}},
        {9, true, " ORDER BY pi.name ASC", {"Beta", "Mu", "Zeta"}},
    }};
    for (const Case& testCase : cases) {
        mStore->SetSortColumn(testCase.column);
        mStore->SetSortAscending(testCase.ascending);
        EXPECT_EQ(testCase.order, mStore->BuildPresetOrder());
        // The sort settings are applied by an explicit refresh here, which runs the query with the
        // new order.
        mStore->RefreshPackPresets();
        // Three rows for each column show that the tables joined for sorting neither drop nor
        // repeat a preset.
        EXPECT_EQ(3u, mPage.rows.size()) << testCase.order;
        if (!testCase.names.empty()) {
            EXPECT_EQ(testCase.names, mPage.PresetNames()) << testCase.order;
        }
    }
}

TEST_F(SoundStorePackTest, NavigationMovesTheStoreListFocusAndLoadsLater)
{
    // The store is open but no pack is selected, so its list has no rows to move through.
    Open();
    // No rows: nothing moves.
    EXPECT_EQ(-1, mStore->SelectNextPreset(true));
    EXPECT_EQ(-1, mPage.focused);
    EXPECT_TRUE(mPage.hovered.empty());

    SelectPack("Alpha");
    // Cleared so that the requests counted below come from the navigation and not from selecting
    // the pack.
    mManager.requests.clear();
    // The call returns -1 although the focus moves to row 0: the move is reported through the
    // page, and no row is handed back for loading.
    EXPECT_EQ(-1, mStore->SelectNextInList(true));
    EXPECT_EQ(0, mPage.focused);
    EXPECT_EQ((std::vector<int>{0}), mPage.hovered);
    EXPECT_EQ(-1, mStore->SelectPreviousPreset(true)); // at row 0
    EXPECT_EQ(0, mPage.focused);
    EXPECT_EQ(-1, mStore->SelectNextPreset(false));
    EXPECT_EQ(-1, mStore->SelectNextPreset(false));
    EXPECT_EQ(-1, mStore->SelectNextPreset(false)); // past the last row
    // The steps go 0, 1, 2 and stop there; the list does not wrap round at its end.
    EXPECT_EQ(2, mPage.focused);
    EXPECT_EQ(-1, mStore->SelectPreviousInList(true));
    EXPECT_EQ(1, mPage.focused);
    // The two moves blocked at the ends add no entry, so a row is not hovered twice in succession.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1}), mPage.hovered);
    // The load is left to a timer, so stepping quickly through the rows does not request each
    // preset on the way.
    EXPECT_TRUE(mManager.requests.empty());

    // The focused row loads when the timer fires, as a click does.
    ASSERT_TRUE(mStore->IsStoreTimerRunning(SoundStoreController::kLoadFocusedRowTimer));
    mStore->timerCallback(SoundStoreController::kLoadFocusedRowTimer);
    ASSERT_EQ(1u, mManager.requests.size());
    // The path's beginning depends on the test's folder, so its last 17 characters are compared,
    // the length of "/presets/Alpha/Mu". The size is tested first, because the subtraction is
    // unsigned and would wrap round on a shorter path. Mu is row 1, where the focus stopped.
    EXPECT_TRUE(mManager.requests[0].path.size() >= 17 &&
                mManager.requests[0].path.compare(mManager.requests[0].path.size() - 17, 17, "/presets/Alpha/Mu") == 0)
        << mManager.requests[0].path;
    EXPECT_EQ(0, mManager.requests[0].partIndex);
}

TEST_F(SoundStorePackTest, ClosingRestoresTheRememberedPresetAndTheBrowserNavigatesAgain)
{
    Model().SetCurrentPreset(Current("Zeta"), "/presets/Alpha/Zeta", -1);
    Open();
    SelectPack("Alpha");
    mManager.requests.clear();
    // Closing just starts the timer. Until it fires the store counts as open, and its hidden
    // clause with it.
    mStore->SetStoreOpened(false);
    EXPECT_TRUE(mStore->IsStoreOpen());
    ASSERT_TRUE(mStore->IsStoreTimerRunning(SoundStoreController::kRestorePresetTimer));
    mStore->timerCallback(SoundStoreController::kRestorePresetTimer);
    ASSERT_EQ(1u, mManager.requests.size());
    // The remembered preset is requested again when the timer fires, and only then is the store
    // closed.
    EXPECT_NE(std::string::npos, mManager.requests[0].path.find("/presets/Alpha/Zeta"));
    EXPECT_FALSE(mStore->IsStoreOpen());
    EXPECT_EQ("(pi.hide_in_browser = 0 AND pi.missing = 0)", mStore->GetHiddenPresetsClause(false).Text());
    // Closed: the browser's own list moves, not the store's.
    const int focused = mPage.focused;
    mStore->SelectNextPreset(false);
    // The move goes to the browser's own list, so the store page's focus stays where it was.
    EXPECT_EQ(focused, mPage.focused);

    // Opening again before the timer fired keeps the store open.
    Open();
    // Opening must stop the pending timer; if it fired later, it would close the store that has
    // just been opened again.
    mStore->SetStoreOpened(false);
    mStore->SetStoreOpened(true);
    EXPECT_FALSE(mStore->IsStoreTimerRunning(SoundStoreController::kRestorePresetTimer));
    EXPECT_TRUE(mStore->IsStoreOpen());
}

TEST_F(SoundStorePackTest, ThePageGoingClearsItsReferencesSoANewPageBindsAgain)
{
    Open();
    SelectPack("Alpha");
    FakeStorePage other;
    // The address is compared with the bound page, so a page that is not in use cannot unbind the
    // one that is.
    mStore->ClearSoundStore(&other); // not the bound page
    EXPECT_EQ(&mPage, mStore->GetSoundStore());
    mStore->ClearSoundStore(&mPage);
    EXPECT_EQ(nullptr, mStore->GetSoundStore());
    // The pack view goes together with the page, so neither pointer is left to an object that may
    // be destroyed next.
    EXPECT_EQ(nullptr, mStore->GetPackInfoViewer());
    EXPECT_FALSE(mStore->AreViewsBound());
    // Without a page nothing is shown, and no badge follows the new flags.
    mStore->SetAllPacksNewFlag(0);
    mStore->SetSoundStore(&other);
    mStore->SetAllPacksNewFlag(0);
    // The flag was set twice but one badge update arrived: the first call found no page to tell.
    EXPECT_EQ(1, other.badgeUpdates);
    EXPECT_EQ(0u, mStore->CountNewPacks(false));
}

TEST_F(SoundStorePackTest, NewPackCountsAndGuiRebuildForgetsTheBrowsingState)
{
    EXPECT_EQ(2u, mStore->CountNewPacks(false));
    // Passing true narrows the count from both packs to one.
    EXPECT_EQ(1u, mStore->CountNewPacks(true));
    Open();
    SelectPack("Alpha");
    // Reports that the view is no longer loaded. The selected pack and the view state are dropped,
    // and the list of all packs is the current one again.
    mStore->SetViewLoaded(false);
    EXPECT_EQ(0u, mStore->GetAllPacksController().GetSelectedCount());
    EXPECT_EQ(0, mStore->GetPackViewState());
    EXPECT_EQ(&mStore->GetAllPacksController(), mStore->GetCurrentPackController());
}

TEST_F(SoundStorePackTest, HardwareStoreBrowsingWalksThePackList)
{
    Open();
    EXPECT_TRUE(mStore->IsStorePageShowing());
    // Nothing is selected yet, so the first step forward lands on the first pack.
    const auto first = mStore->BrowseStoreFilter(1, true);
    EXPECT_EQ("Alpha", first.label);
    EXPECT_EQ("Banks", first.category);
    EXPECT_EQ("O'Brien", mStore->BrowseStoreFilter(1, true).label);
    // After the last pack the walk begins again at the first, unlike the preset list, which stops
    // at its end.
    EXPECT_EQ("Alpha", mStore->BrowseStoreFilter(1, true).label);
    mPage.showing = false;
    EXPECT_FALSE(mStore->IsStorePageShowing());
}

// A store whose population blocks until the test (or its destruction) lets it end.
class BlockingStore : public SoundStoreController {
public:
    using SoundStoreController::SoundStoreController;
    // Lets the task end and waits for it while the gate it waits on still exists (the base's
    // destructor would wait only after this class's members are gone).
    ~BlockingStore() override
    {
        // The release has to come before the wait: in the other order StopPopulation would wait
        // for a task that is itself waiting for the release, until its 30 seconds ran out.
        mRelease.set_value();
        StopPopulation();
    }

    // May be called once for each store, because a promise hands out its future a single time and
    // throws at the second request.
    bool AwaitStart() { return mStarted.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready; }
    // Outlives the store: where the task writes whether the folder was still there.
    std::atomic<bool>* folderExistedAtEnd = nullptr;

protected:
    // Runs as the population task. It reports its start, waits for the release and then looks for
    // the folder. It can run once for each store, since the promise cannot be set twice.
    void populateDatabase() override
    {
        mStarted.set_value();
        // The wait is limited, so a test that never releases the task ends with a failure and does
        // not hang.
        mReleased.wait_for(std::chrono::seconds(30));
        if (folderExistedAtEnd != nullptr)
            *folderExistedAtEnd = fs::exists(GetTemporaryDirectory());
    }

private:
    std::promise<void> mStarted;
    std::promise<void> mRelease;
    // Built from mRelease's future, so it has to be declared after that promise: members are
    // initialised in the order of their declaration.
    std::shared_future<void> mReleased = mRelease.get_future().share();
};

TEST_F(SoundStorePackTest, WhileThePopulationRunsTheListsWaitAndDestructionAwaitsIt)
{
    // The fixture's store goes first, so that two controllers do not have the same database file
    // open.
    mStore.reset();
    auto store = std::make_unique<BlockingStore>(mFolder.Path() + "/db.db3", &mManager,
                                                 std::vector<std::string>{"Orvex V3"});
    // Kept because mStore has the base type, which does not offer AwaitStart. The reference ends
    // with the reset below.
    BlockingStore& blocking = *store;
    // Atomic because the task writes it, and declared here so that it is still there after the
    // store is gone.
    std::atomic<bool> folderExistedAtEnd{false};
    blocking.folderExistedAtEnd = &folderExistedAtEnd;
    mStore = std::move(store);
    // The other tests pass false for the first two arguments; with true the population starts.
    mStore->Initialize(true, true, false);
    ASSERT_TRUE(mStore->IsPopulating());
    // Waits until the task has really begun, so that what follows happens during the population
    // and not ahead of it.
    ASSERT_TRUE(blocking.AwaitStart());
    ASSERT_TRUE(mStore->IsDatabaseUpdating());

    Open();
    // Gives the position of a signal's first occurrence, or the number of signals when it did not
    // occur.
    const auto at = [this](const std::string& signal) {
        return std::find(mPage.signals.begin(), mPage.signals.end(), signal) - mPage.signals.begin();
    };
    // An absent signal would give a position equal to the size, so this is settled before
    // positions are compared.
    ASSERT_LT(static_cast<size_t>(at("StoreInitializing=1")), mPage.signals.size());
    EXPECT_LT(at("StoreInitializing=1"), at("ShowPromos=0"));
    EXPECT_LT(at("ShowPromos=0"), at("ShowCollection=0"));
    EXPECT_EQ("LATEST BANKS", mPage.Last("CollectionTitle"));
    EXPECT_EQ(0u, Count(mPage.signals, "ShowPromos=1"));
    // No preset query while the population runs.
    SelectPack("Alpha");
    // The pack can be selected, but its rows are not touched while the population has the
    // database.
    EXPECT_EQ(0, mPage.rowReplacements);

    const std::string folder = mStore->GetTemporaryDirectory();
    ASSERT_TRUE(fs::is_directory(folder));
    // Runs the derived destructor, which releases the task and waits for it, and then the base's,
    // which removes the folder.
    mStore.reset();
    // The task still found the folder as its last act, so the removal came after the wait and not
    // during the task.
    EXPECT_TRUE(folderExistedAtEnd);
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
