// The filter categories' item lists read from the database, and the names that
// still match the other filters, over the result-list fixture's five presets.
#include "BrowserControllerFixture.h"

#include <set>

namespace BrowserControllerTesting {
namespace {

using Ondrel::JuceOndrelLib::SmartFilledController;
using ItemNames = std::vector<std::string>;
using NameSet = std::set<std::string>;

// Checks the lists each filter category offers, the selections it keeps and the names still marked
// as matching, against rows changed directly through SQL. Items are read from the tables by
// FinishInitialization and UpdateSmartFilledControllers, which also prune selections; matching
// names are worked out by filterPresetList, and only for categories whose panel is open. A test
// therefore changes rows or filters first, then runs the matching step, then compares. What the
// hardware may browse is derived from the same items and matching names.
class PresetBrowserFilterListsTest : public PresetBrowserResultListTest {
protected:
    // The lists stay empty until the initialisation has finished, so that call comes first. The
    // second one reads the tables again, which lets a test change rows and call Refresh once more.
    void Refresh()
    {
        mBrowser->FinishInitialization();
        mBrowser->UpdateSmartFilledControllers(0);
    }
    // Opens the panels of the types, banks and characteristics categories.
    void OpenPanels()
    {
        // The element type is spelled out so that each pointer converts to the common base; a bare
        // braced list would need pointers of one type. Subtypes and designers are left closed.
        for (SmartFilledController* category :
             std::initializer_list<SmartFilledController*>{&mBrowser->GetTypesController(),
                                                           &mBrowser->GetPacksController(),
                                                           &mBrowser->GetCharacteristicsController()})
            category->SetPanelShown(true);
    }
    // Matches the beginning of a message, so a test can leave out the part that varies, such as a
    // measured time.
    bool Logged(const std::string& text) const { return !LastMessageStartingWith(text).empty(); }
};

TEST_F(PresetBrowserFilterListsTest, ItemListsAreReadOnceTheInitialisationHasFinished)
{
    // Too early a request is dropped without a log line, as the two checks on the log below show.
    mBrowser->UpdateSmartFilledControllers(1);
    EXPECT_TRUE(mBrowser->GetTypesController().GetItems().empty()) << "nothing before the initialisation";
    EXPECT_FALSE(Logged("Time to filterPresetList"));
    EXPECT_FALSE(Logged("UpdateSmartFilledControllers"));

    Model().Settings().scope = 2; // a tag no preset has: the full lists know no scope
    mBrowser->FinishInitialization();
    EXPECT_EQ(mBrowser->GetTypesController().GetItems(), (ItemNames{"Bass", "Pad"}));
    // Factory banks before user banks.
    EXPECT_EQ(mBrowser->GetPacksController().GetItems(), (ItemNames{"Bank", "Mine"}));
    EXPECT_EQ(mBrowser->GetBankListController().GetItems(), (ItemNames{"Bank", "Mine"}));
    EXPECT_EQ(mBrowser->GetSubtypesController().GetItems(), (ItemNames{"Sub"}));
    // Characteristics are grouped by their type, so the names are looked up under "Mood" and not
    // in one flat list.
    const auto& moods = mBrowser->GetCharacteristicsController().GetNamesByType();
    ASSERT_EQ(moods.count("Mood"), 1u);
    EXPECT_EQ(moods.at("Mood"), (ItemNames{"Dark", "Warm"}));
    // No panel is open, so every name counts as matching although no preset is within the scope
    // set above.
    EXPECT_EQ(mBrowser->GetTypesController().GetMatchingNames(), (NameSet{"Bass", "Pad"}));
    EXPECT_TRUE(Logged("UpdateSmartFilledControllers + Refilter"));
    EXPECT_TRUE(Logged("Time to filterPresetList"));
}

TEST_F(PresetBrowserFilterListsTest, ItemsOrderAndLeaveOutAsTheirCategoryDoes)
{
    // Types follow the type order, which has no "acid"; a hidden preset's type is not listed.
    // Designers credited with fewer than 15 presets are left out.
    for (int index = 0; index < 14; ++index) {
        PresetDataId preset;
        preset.name = "many " + std::to_string(index);
        preset.bank = "Mine";
        preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        // Of the 14 presets one is "acid", one "Lead" and twelve "Bass", all by one designer,
        // which leaves that designer one short of 15.
        preset.type = index == 0 ? "acid" : index == 1 ? "Lead" : "Bass";
        preset.soundDesigner = "Prolific";
        Model().AddOrUpdatePreset(preset, PathOf(preset.name), 1700000000);
    }
    // "many 1" is the only Lead preset, so hiding it takes the whole type off the list.
    Model().GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'many 1'");
    Refresh();
    EXPECT_EQ(mBrowser->GetTypesController().GetItems(), (ItemNames{"Bass", "Pad"}));
    EXPECT_EQ(mBrowser->GetDesignersController().GetItems(), ItemNames{}) << "both below 15 presets";
    Add("one more", "Mine", false, {});
    // Add takes no designer, so the new row is pointed at the existing one afterwards. That makes
    // 15 rows for Prolific, the hidden "many 1" among them: hidden presets count towards the limit
    // though their types are not listed.
    Model().GetDatabase().execute("UPDATE Preset_Id SET sound_designer = (SELECT key_id FROM Sound_Designers WHERE "
                                  "name = 'Prolific') WHERE name = 'one more'");
    Refresh();
    EXPECT_EQ(mBrowser->GetDesignersController().GetItems(), (ItemNames{"Prolific"}));
}

TEST_F(PresetBrowserFilterListsTest, ARefreshDropsSelectedNamesThatAreGoneWhereTheCategoryPrunes)
{
    Refresh();
    // Selecting does not check the names: "Lead", which no preset here has, stays selected until
    // the next refresh.
    mBrowser->GetTypesController().SetSelectedNames({"Bass", "Lead"});
    // A bank the file holds without a preset of the list's keeps its place; one the file no longer
    // holds (deleted, renamed elsewhere) filters nothing and goes.
    Model().GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Empty', 0)");
    mBrowser->GetPacksController().SetSelectedNames({"Bank", "Empty", "Gone"});
    // Types are pruned against the listed items, banks against the rows of Packs. "Empty" has such
    // a row and no presets, so it stays, while "Gone" has none and is dropped.
    mBrowser->UpdateSmartFilledControllers(0);
    EXPECT_EQ(mBrowser->GetTypesController().GetSelectedNames(), (ItemNames{"Bass"}));
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), (ItemNames{"Bank", "Empty"})) << "banks keep theirs";
}

// The bank "Mine" filters the list while another instance changes it: the statements its commit leaves
// in the file, then what the filter holds and lists here. A rename keeps the bank's key and its
// presets; a new bank on a freed key holds other presets and is not followed.
TEST_F(PresetBrowserFilterListsTest, ASelectedBankRenamedElsewhereStaysTheFilterUnderItsNewName)
{
    Refresh();
    struct Case {
        const char* what;
        std::vector<std::string> elsewhere;
        ItemNames selected;
        bool listsMine;
    };
    const std::string renamed = "UPDATE Packs SET name = 'Kept' WHERE name = 'Mine' AND factory = 0";
    // The third case keeps the key but renames every preset in the bank, which to the filter looks
    // like a new bank on a freed key: the selection is emptied and the full list returns. The last
    // case renames only the factory bank, so the selected user bank must be left as it is.
    const Case cases[] = {
        {"renamed", {renamed}, {"Kept"}, true},
        {"renamed twice", {renamed, "UPDATE Packs SET name = 'Later' WHERE name = 'Kept'"}, {"Later"}, true},
        {"its key taken by a bank of other presets",
         {renamed, "UPDATE Preset_Id SET name = name || ' other' WHERE pack = (SELECT key_id FROM Packs WHERE "
                   "name = 'Kept')"},
         {}, false},
        {"a factory bank's name", {"UPDATE Packs SET name = 'Bank2' WHERE name = 'Bank'"}, {"Mine"}, true},
    };
    // With true as second argument the list is filtered at once, so the rows counted next are
    // those of "Mine" alone. That count is the measure for each case.
    mBrowser->GetPacksController().SetSelectedNames({"Mine"}, true);
    const size_t mine = mBrowser->GetModel().ResultRows().size();
    ASSERT_GT(mine, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits the tables inside a savepoint, so the next one finds the bank under its
        // first name again.
        ASSERT_EQ(Model().GetDatabase().execute("SAVEPOINT elsewhere"), 0);
        // Selected before the statements run, while the table still calls the bank "Mine". Only
        // then does the filter have a known bank to follow through the rename.
        mBrowser->GetPacksController().SetSelectedNames({"Mine"}, true);
        for (const std::string& statement : c.elsewhere)
            ASSERT_EQ(Model().GetDatabase().execute(statement), 0) << statement;
        mBrowser->UpdateSmartFilledControllers(0);
        EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), c.selected);
        EXPECT_EQ(mBrowser->GetModel().ResultRows().size() == mine, c.listsMine)
            << mBrowser->GetModel().ResultRows().size() << " rows listed";
        // Cleared before the rollback, so that a name such as "Later", which is about to vanish
        // from the table, is not carried into the next case.
        mBrowser->GetPacksController().ClearSelection(false);
        ASSERT_EQ(Model().GetDatabase().execute("ROLLBACK TO elsewhere"), 0);
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE closes it, so the
        // next case does not nest inside it.
        ASSERT_EQ(Model().GetDatabase().execute("RELEASE elsewhere"), 0);
    }
}

TEST_F(PresetBrowserFilterListsTest, MatchingNamesLeaveOutTheCategorysOwnFilter)
{
    Refresh();
    // Without open panels no matching query runs, and every case would report the full lists.
    OpenPanels();
    struct Case {
        const char* what;
        std::function<void()> set;
        NameSet types;
        NameSet banks;
        NameSet characteristics;
    };
    // Each category ignores its own selection and obeys the others. With the type Pad chosen,
    // types still offer Bass and Pad, while banks shrink to "Mine" and characteristics to "Warm".
    // A search or the favourites scope belongs to no category and so narrows all three; "BETA"
    // finds a preset whatever the case of its letters.
    const Case cases[] = {
        {"nothing", [] {}, {"Bass", "Pad"}, {"Bank", "Mine"}, {"Dark", "Warm"}},
        {"the factory bank", [&] { mBrowser->GetPacksController().SetSelectedNames({"Bank"}); },
         {"Bass"}, {"Bank", "Mine"}, {"Dark", "Warm"}},
        {"the type Pad", [&] { mBrowser->GetTypesController().SetSelectedNames({"Pad"}); },
         {"Bass", "Pad"}, {"Mine"}, {"Warm"}},
        {"Dark", [&] { mBrowser->GetCharacteristicsController().SetSelectedNames({"Dark"}); },
         {"Bass"}, {"Bank", "Mine"}, {"Dark", "Warm"}},
        {"a search", [&] { mBrowser->SetSearchText("BETA"); }, {"Bass"}, {"Bank"}, {"Dark"}},
        {"favourites", [&] { Model().Settings().scope = 1; }, {"Bass"}, {"Mine"}, {"Dark", "Warm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the search text as well. Left in place, "BETA", which matches only in "Bank",
        // would keep the favourites case from reaching "Mine".
        mBrowser->ClearAllFilters(false);
        Model().Settings().scope = 0;
        c.set();
        // Matching names are worked out here, so the filter has to be set before this call.
        mBrowser->filterPresetList(true, true);
        EXPECT_EQ(mBrowser->GetTypesController().GetMatchingNames(), c.types);
        EXPECT_EQ(mBrowser->GetPacksController().GetMatchingNames(), c.banks);
        EXPECT_EQ(mBrowser->GetCharacteristicsController().GetMatchingNames(), c.characteristics);
    }
    EXPECT_TRUE(Logged("Update Types & Subtypes."));
    EXPECT_TRUE(Logged("Time to UpdateSmartFilledMatchingNames"));
}

TEST_F(PresetBrowserFilterListsTest, ClosedPanelsKeepEveryNameAndTheHardwareSkipsNamesThatNoLongerMatch)
{
    Refresh();
    SmartFilledController& types = mBrowser->GetTypesController();
    mBrowser->GetPacksController().SetSelectedNames({"Bank"});
    mBrowser->filterPresetList(true, true);
    EXPECT_EQ(types.GetMatchingNames(), (NameSet{"Bass", "Pad"})) << "no panel open: no query";
    EXPECT_FALSE(Logged("Update Types & Subtypes."));
    EXPECT_TRUE(types.AcceptsName("Pad"));

    types.SetPanelShown(true);
    // The list is filtered again once the panel is open; this run queries the matching names, and
    // Pad, absent from the factory bank, drops out.
    mBrowser->filterPresetList(true, true);
    EXPECT_FALSE(types.AcceptsName("Pad"));
    EXPECT_TRUE(types.AcceptsName("Bass"));
    types.SetSelectedNames({"Pad"});
    EXPECT_TRUE(types.AcceptsName("Pad")) << "a selected name stays";
}

TEST_F(PresetBrowserFilterListsTest, TheHardwareBrowsesTheCharacteristicsOfTheShownType)
{
    Add("theta", "Mine", false, {});
    // The statements run in this order because each looks up the key of the one before: the type,
    // then its characteristic, then the link to the preset.
    Model().GetDatabase().execute(
        "INSERT INTO Characteristics_Types (name) VALUES ('Genres'); INSERT INTO Characteristics (name, type_key) "
        "VALUES ('Techno', (SELECT key_id FROM Characteristics_Types WHERE name = 'Genres')); INSERT INTO "
        "Preset_Characteristics (preset_key, characteristic_key) VALUES ((SELECT key_id FROM Preset_Id WHERE name = "
        "'theta'), (SELECT key_id FROM Characteristics WHERE name = 'Techno'))");
    Refresh();
    auto& characteristics = mBrowser->GetCharacteristicsController();
    // Dark, Warm and Techno: the full item list does not depend on the shown type.
    EXPECT_EQ(characteristics.GetItems().size(), 3u);
    characteristics.SetShownType("Genres");
    EXPECT_EQ(characteristics.GetBrowsedItems(), (ItemNames{"Techno"}));
    // Indices count within the shown type, so 0 is Techno here. A step of 1 in this list of one
    // ends on 0 again.
    EXPECT_EQ(characteristics.GetItemName(0), "Techno");
    EXPECT_EQ(characteristics.MoveIndex(0, 1, true), 0);
    characteristics.SetShownType("Mood");
    EXPECT_EQ(characteristics.GetItemName(1), "Warm");
    characteristics.SetShownType("None of them");
    EXPECT_EQ(characteristics.GetBrowsedItems().size(), 3u) << "an unknown type browses every item";
}

TEST_F(PresetBrowserFilterListsTest, ASearchTextIsCountedInTheUsageStatistics)
{
    mBrowser->SetSearchText("");
    mBrowser->SetSearchText("Rock'n");
    // One entry for two calls: an empty text is not counted. The search stands in quotes with its
    // apostrophe unchanged.
    EXPECT_EQ(mManager.statistics, (ItemNames{"Filter/Search/\"Rock'n\"/1"}));
    EXPECT_EQ(Model().Settings().searchText, "Rock'n");
}

} // namespace
} // namespace BrowserControllerTesting
