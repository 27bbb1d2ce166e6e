// The browser's result list over a database of a few presets: the composed
// WHERE text, the categories, scopes, search, shuffle and first-only forms,
// the selection by path, and the other preset lists with their guards; and
// choosing and loading presets through a recording preset manager.
#include "BrowserControllerFixture.h"

#include "PresetBrowser/database/queries/PresetSqlFragments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace BrowserControllerTesting;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::IPresetBrowserPage;
using Ondrel::JuceOndrelLib::IResultListHeader;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetResultRow;

// The order ignores case: a byte order would put Gamma before beta. Hidden presets are left out,
// so Epsilon does not show.
TEST_F(PresetBrowserResultListTest, TheUnfilteredListHoldsEveryVisiblePresetInNameOrder)
{
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
    EXPECT_EQ(Where(), " WHERE (pi.hide_in_browser = 0 AND pi.missing = 0) AND (pi.instrument_key=5)");
    EXPECT_EQ(Model().GetPendingRow(), -1);
    // The counter goes up by one with a filter run, which later tests use to tell whether a run
    // took place.
    EXPECT_EQ(mBrowser->GetMatchingNamesUpdateCount(), 1);
    // Only the fixed one-to-one joins: no duplicate check is asked for.
    EXPECT_NE(LastMessageStartingWith("[Filter Query] SELECT pi.key_id,"), "");
    EXPECT_NE(LastMessageStartingWith("Time to filterPresetList : "), "");
}

TEST_F(PresetBrowserResultListTest, CharacteristicsMustAllBeCarried)
{
    // Joining the characteristics gives a preset one row for each selected name it carries. Alpha
    // has Dark and Warm, so it counts 2 and stays, while a preset with Dark alone counts 1 and is
    // dropped by the HAVING term.
    mBrowser->GetCharacteristicsController().SetSelectedNames({"Dark", "Warm"});
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Alpha", "Gamma"}));
    // The number in the HAVING term is the number of selected names, so it has to follow the
    // selection.
    const std::string tail = " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = 2 ";
    ASSERT_GE(Where().size(), tail.size());
    EXPECT_EQ(Where().substr(Where().size() - tail.size()), tail);

    // One row asked: no grouping, a limit, and the filter lists keep the last full condition.
    const std::string before = Where();
    Model().Settings().firstOnly = true;
    EXPECT_EQ(Filtered().size(), 1u);
    EXPECT_EQ(Where(), before);
    const std::string query = LastMessageStartingWith("[Filter Query] ");
    EXPECT_EQ(query.find("GROUP BY"), std::string::npos);
    // The limit text is nine characters long with its two spaces, hence the offset. It must be the
    // very end of the statement.
    EXPECT_EQ(query.substr(query.size() - 9), " LIMIT 1 ");
}

TEST_F(PresetBrowserResultListTest, ScopesCategoriesAndTheVariationNarrowTheList)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> expected;
    };
    // Names within one category are alternatives, so two banks list the presets of both. Type and
    // subtype are alternatives to each other as well: Pad alone gives delta, and adding Sub brings
    // in the other three. An unknown variation key differs from an unknown designer: it is still
    // compared and leaves no rows.
    const std::vector<Case> cases = {
        {"favourites", [&] { Model().Settings().scope = 1; }, {"Gamma"}},
        {"user presets", [&] { Model().Settings().scope = 3; }, {"delta", "Gamma"}},
        {"one bank", [&] { mBrowser->GetPacksController().SetSelectedNames({"Bank"}); }, {"Alpha", "beta"}},
        {"two banks", [&] { mBrowser->GetPacksController().SetSelectedNames({"Bank", "Mine"}); },
         {"Alpha", "beta", "delta", "Gamma"}},
        {"type", [&] { mBrowser->GetTypesController().SetSelectedNames({"Pad"}); }, {"delta"}},
        {"type or subtype", [&] {
             mBrowser->GetTypesController().SetSelectedNames({"Pad"});
             mBrowser->GetSubtypesController().SetSelectedNames({"Sub"});
         },
         {"Alpha", "beta", "delta", "Gamma"}},
        // A selected name without a row has no key: the category does not filter.
        {"unknown designer", [&] { mBrowser->GetDesignersController().SetSelectedNames({"Nobody"}); },
         {"Alpha", "beta", "delta", "Gamma"}},
        {"designer", [&] { mBrowser->GetDesignersController().SetSelectedNames({"Designer"}); },
         {"Alpha", "beta", "delta", "Gamma"}},
        {"unknown variation", [&] { mBrowser->SetVariationFilter(12345); }, {}},
    };
    for (const Case& c : cases) {
        // Scope, selected names and variation stay in the model and the controller between cases,
        // so each case first undoes what an earlier one may have set. A new case that sets
        // something else needs its own reset here.
        Model().Settings().scope = 0;
        for (Ondrel::JuceOndrelLib::SmartFilledController* category :
             std::initializer_list<Ondrel::JuceOndrelLib::SmartFilledController*>{
                 &mBrowser->GetPacksController(), &mBrowser->GetTypesController(),
                 &mBrowser->GetSubtypesController(), &mBrowser->GetDesignersController()})
            category->SetSelectedNames({});
        mBrowser->SetVariationFilter(std::nullopt);
        c.set();
        EXPECT_EQ(Filtered(), c.expected) << c.what;
    }
}

TEST_F(PresetBrowserResultListTest, ATagScopeMatchesTheTagNameAsAValue)
{
    Model().AddTag("Rock'n'Roll", "Rock'n'Roll", 0, true, "");
    // Ties beta to the new tag. The key is looked up by a name with apostrophes, which would end a
    // quoted SQL literal early, so the name has to travel as a bound value.
    ASSERT_EQ(Model().GetDatabase().execute(
                  "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) SELECT pi.key_id, ?, '' FROM Preset_Id pi "
                  "WHERE "
                  "pi.name = 'beta'",
                  {Ondrel::JuceOndrelLib::SqlValue::Key(Model().GetTagKey("Rock'n'Roll"))}),
              0);
    mBrowser->GetTagsController().SetCurrentTagName("Rock'n'Roll");
    // The scope needs the tag name set above: the number picks tag filtering and the name says
    // which tag.
    Model().Settings().scope = 2;
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"beta"}));
    EXPECT_NE(LastMessageStartingWith("[Filter Query] ").find("LEFT JOIN Preset_Tags_V2 pt"), std::string::npos);
    // A join that can repeat a preset keeps the duplicate check.
    EXPECT_NE(LastMessageStartingWith("[Filter Query] SELECT DISTINCT(pi.key_id),"), "");
    EXPECT_NE(Where().find("(tags.name = ?)"), std::string::npos);
}

TEST_F(PresetBrowserResultListTest, ASearchListsNameMatchesBeforeCommentMatches)
{
    // Its name does not hold the searched word, so it can enter the list through its comment
    // alone, which is set below.
    Add("Plain", "Bank", true, {"Dark"});
    Model().GetDatabase().execute("UPDATE Preset_Id SET comment = 'like gamma' WHERE name = 'Plain'");
    Model().Settings().searchText = "GAMMA";
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Gamma", "Plain"}));
    // Favourites first orders within each rank.
    Add("Gamma Two", "Mine", false, {"Dark"}, true);
    // Gamma and Gamma Two both match by name and are both favourites, so their names decide
    // between them. Plain matches by comment and stays in the rank after them.
    Model().Settings().favoritesFirst = true;
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Gamma", "Gamma Two", "Plain"}));
}

TEST_F(PresetBrowserResultListTest, FilteringIsNotReentrantAndARefreshAloneRunsNoQuery)
{
    FakePage page;
    // Makes the page call the controller again during its refresh. If the controller did not turn
    // the nested call away, the refresh count would pass 1.
    page.reenter = mBrowser.get();
    page.selectedCount = 2;
    mBrowser->setBrowserComponent(&page);
    mBrowser->filterPresetList(true, false);
    EXPECT_EQ(page.refreshes, 1); // the nested call returned at once
    EXPECT_FALSE(page.lastReselect);
    EXPECT_EQ(page.selectionChanges, 1);
    EXPECT_EQ(Names().size(), 4u);

    page.reenter = nullptr;
    // Cleared after the first run, so that the statements counted below belong to the refresh
    // alone.
    mLog.Clear();
    // The first argument asks for a new query, and the second is handed to the page as its
    // reselect flag.
    mBrowser->filterPresetList(false, true);
    EXPECT_EQ(page.refreshes, 2);
    EXPECT_TRUE(page.lastReselect);
    EXPECT_EQ(mLog.Count("[execute] "), 0u);
    // The page is a local while the controller belongs to the fixture and lives longer, so it is
    // detached before the page goes away.
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, AfterAnEditOnlyTheEditedRowsAreReadAgainAndTheListIsAsAFullRead)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    ASSERT_EQ(Filtered(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
    // The key is kept because the name and the path change below, while the key goes on naming the
    // same row.
    const std::string alpha = std::to_string(Model().ResultRows().front().key);
    // Copies the fields of the rows by value, so the list from a partial refresh can be compared
    // with the one a full read puts in its place.
    const auto rowsAsRead = [this] {
        std::vector<std::tuple<std::string, int, std::string, std::string, bool, bool>> rows;
        for (const PresetResultRow& row : Model().ResultRows())
            rows.emplace_back(row.identity.name, row.key, row.filePath, row.identity.bank, row.identity.favorite,
                              row.featured);
        return rows;
    };

    // Renamed: it moves to its new place, the others are kept.
    Model().GetDatabase().execute("UPDATE Preset_Id SET name = 'Zeta', file_path = '/presets/Zeta' WHERE name = 'Alpha'");
    mLog.Clear();
    // The rename went straight to the database, so the controller learns of it through this key
    // alone. The second argument reaches the page as its reselect flag.
    mBrowser->RefilterEditedPresets({alpha}, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"beta", "delta", "Gamma", "Zeta"}));
    EXPECT_EQ(Model().ResultRows().back().filePath, "/presets/Zeta");
    EXPECT_EQ(page.refreshes, 2);
    EXPECT_TRUE(page.lastReselect);
    EXPECT_NE(LastMessageStartingWith("Time to refilter edited presets : "), "");
    // The single logged query is the check made for the edited preset; a full read would add a
    // second one.
    EXPECT_EQ(mLog.Count("[Filter Query] "), 1u) << "no full read";
    const auto kept = rowsAsRead();
    mBrowser->filterPresetList(true, true);
    EXPECT_EQ(rowsAsRead(), kept) << "as a full read";

    // Under a search it no longer matches, it leaves the list.
    Model().Settings().searchText = "ta";
    // Gamma has no "ta" in it and drops out, while the renamed preset is still found as Zeta. That
    // makes its leaving after the next rename visible.
    ASSERT_EQ(Filtered(), (std::vector<std::string>{"beta", "delta", "Zeta"}));
    Model().GetDatabase().execute("UPDATE Preset_Id SET name = 'Omega' WHERE name = 'Zeta'");
    mBrowser->RefilterEditedPresets({alpha}, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"beta", "delta"}));
    EXPECT_FALSE(page.lastReselect);

    // A row the list does not hold (added behind its back): the whole list is read.
    Model().Settings().searchText.clear();
    // Lists all four presets again, so that Aaron is the one row the list lacks when the refresh
    // runs.
    Filtered();
    Add("Aaron", "Bank", true, {"Dark"});
    mLog.Clear();
    mBrowser->RefilterEditedPresets({alpha}, true);
    EXPECT_EQ(mLog.Count("[Filter Query] "), 2u) << "the full read after the check";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Aaron", "beta", "delta", "Gamma", "Omega"}));
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, ShuffleGivesAPermutationFromTheModelsEngine)
{
    const std::vector<std::string> sorted = Filtered();
    mBrowser->SetShuffle(true);
    // Filtering sorts before it shuffles, so the same seed meets the same starting order and must
    // give the same result.
    Model().RandomEngine().seed(7);
    const std::vector<std::string> first = Filtered();
    Model().RandomEngine().seed(7);
    EXPECT_EQ(Filtered(), first); // the same seed, the same order
    // The shuffle may change the order but must not lose or double a row.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), sorted.begin(), sorted.end()));

    // One row or none draws nothing from the engine.
    for (size_t count : {0u, 1u}) {
        std::vector<PresetResultRow> rows(count);
        // Two engines with one seed give equal numbers until one of them is used. If the shuffle
        // drew anything for such a short list, the next numbers would differ.
        std::mt19937 engine(3);
        std::mt19937 untouched(3);
        PresetBrowserController::ShuffleRows(rows, engine);
        EXPECT_EQ(engine(), untouched());
    }
    // Every order of three rows comes up.
    std::set<std::string> orders;
    // The fixed seed makes the draws repeatable. With six equally likely orders, the chance that a
    // given one is missing after 300 draws is (5/6)^300, about 2 in 10^24, so a missing order
    // points at the shuffle.
    std::mt19937 engine(11);
    for (int draw = 0; draw < 300; ++draw) {
        std::vector<PresetResultRow> rows(3);
        for (int n = 0; n < 3; ++n)
            rows[static_cast<size_t>(n)].key = n;
        PresetBrowserController::ShuffleRows(rows, engine);
        // The three keys make a text such as "201", one for each order, and three rows have 3 x 2
        // x 1 = 6 orders.
        orders.insert(std::to_string(rows[0].key) + std::to_string(rows[1].key) + std::to_string(rows[2].key));
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(PresetBrowserResultListTest, SelectingByPath)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    Filtered();
    // In the sorted list Alpha, beta, delta, Gamma the path belongs to row 2, and model and page
    // must both be told.
    EXPECT_TRUE(mBrowser->SelectPresetByPath(PathOf("delta")));
    EXPECT_EQ(Model().GetCurrentRow(), 2);
    EXPECT_EQ(Model().GetCurrentPresetPath(), PathOf("delta"));
    EXPECT_EQ(page.selectedRow, 2);

    // Two rows of one path: the first.
    Model().ResultRows().push_back(Model().ResultRows()[0]);
    // Alpha now stands at rows 0 and 4, and the search stops at the first.
    EXPECT_TRUE(mBrowser->SelectPresetByPath(PathOf("Alpha")));
    EXPECT_EQ(Model().GetCurrentRow(), 0);

    // A path that is not listed does not leave Alpha current: row, path and page selection are all
    // cleared.
    EXPECT_FALSE(mBrowser->SelectPresetByPath("/presets/missing"));
    EXPECT_EQ(Model().GetCurrentRow(), -1);
    EXPECT_EQ(Model().GetCurrentPresetPath(), "");
    EXPECT_EQ(page.selectedRow, -1);
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, OtherPresetListsComposeOnlyTheirGivenTerms)
{
    // Sorts by bytes, capitals first, which is why Gamma stands before beta in the expected lists.
    // These checks are about which presets come back, not in what order.
    const auto names = [](const std::vector<PresetDataId>& identities) {
        std::vector<std::string> list;
        for (const PresetDataId& identity : identities)
            list.push_back(identity.name);
        std::sort(list.begin(), list.end());
        return list;
    };
    // Mode 2 and instrument 105 add no condition of their own, so the visibility term is followed
    // directly by the ordering.
    EXPECT_EQ(names(mBrowser->GetPresets(2, 105)), (std::vector<std::string>{"Alpha", "Gamma", "beta", "delta"}));
    const std::string getPresets = LastMessageStartingWith("[GetPresets] ");
    EXPECT_NE(getPresets.find(" WHERE (pi.hide_in_browser = 0 AND pi.missing = 0) ORDER BY"), std::string::npos) << getPresets;
    EXPECT_TRUE(mBrowser->GetPresets(1, 5).empty());

    // Empty bank and type texts add no condition either; of the arguments given here, just the
    // instrument reaches the WHERE text.
    EXPECT_EQ(names(mBrowser->GetPresetsByTypesAndPacks(2, "", 2, "", 5, "", {}, false)).size(), 4u);
    const std::string byTypes = LastMessageStartingWith("[GetPresetsByTypesAndPacks] ");
    EXPECT_NE(byTypes.find(" WHERE (pi.hide_in_browser = 0 AND pi.missing = 0) AND  pi.instrument_key =5 ORDER BY"), std::string::npos)
        << byTypes;
    // Every term narrows at once: user bank Mine, type Bass and both characteristics. Delta shares
    // the bank but is a Pad, so Gamma is left.
    EXPECT_EQ(names(mBrowser->GetPresetsByTypesAndPacks(2, "Mine", 1, "Bass", 5, "", {"Dark", "Warm"}, false)),
              (std::vector<std::string>{"Gamma"}));
    EXPECT_NE(LastMessageStartingWith("[GetPresetsByTypesAndPacks] ").find("GROUP BY pi.name HAVING nbCharacs = 2"),
              std::string::npos);

    EXPECT_EQ(mBrowser->GetTypeNames(2, "", 2, 105), (std::vector<std::string>{"Bass", "Pad"}));
    EXPECT_EQ(mBrowser->GetTypeNames(2, "Bank", 0, 5), (std::vector<std::string>{"Bass"}));

    // Adds a user bank whose name differs from the factory bank by case alone. The lookup must
    // compare case exactly and look at the factory flag, or "Bank" would be found.
    Model().GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('bank', 0)");
    EXPECT_TRUE(mBrowser->UserBankExists("bank"));
    EXPECT_TRUE(mBrowser->UserBankExists("Mine"));
    EXPECT_FALSE(mBrowser->UserBankExists("Bank")); // a factory bank
    EXPECT_FALSE(mBrowser->UserBankExists("MINE"));
}

// The preset and type lists answer what a plain reading answers: every
// visible preset's details row read as texts, in the list's sort order, and
// the distinct type names of the visible presets joined with their banks.
TEST_F(PresetBrowserResultListTest, PresetAndTypeListsEqualAPlainReadingOfTheJoinedRows)
{
    namespace Sql = Ondrel::JuceOndrelLib::PresetSql;
    using Ondrel::JuceOndrelLib::PresetBrowserModel;
    Database& database = Model().GetDatabase();
    // A NULL-free row whose numbers differ from the others', and one preset of another mode.
    database.execute("UPDATE Preset_Id SET favorite = 1, mode = 1, instrument_key_part1 = 7, "
                     "instrument_key_part2 = 9, instrument_variation_key_id = 3 WHERE name = 'beta'");

    struct PresetCase {
        int mode;
        const char* where;
    };
    // Beta was moved to mode 1 above, so mode 1 expects it alone, mode 0 the others, and mode 2
    // sets no condition and expects them all.
    for (const PresetCase& item : {PresetCase{2, ""}, PresetCase{1, " AND pi.mode = 1"}, PresetCase{0, " AND pi.mode = 0"}}) {
        SCOPED_TRACE(item.mode);
        std::vector<PresetDataId> expected;
        // The expected rows come from a statement written here, with its own conditions, so a
        // wrong condition in GetPresets shows up as a difference. The column list and the ordering
        // are shared with the browser.
        const std::string plain = Sql::SelectPresetDetails + " WHERE (pi.hide_in_browser = 0) AND pi.instrument_key = " +
                                  std::to_string(Ondrel::InstrumentCatalogue::kOwnInstrumentId) + item.where +
                                  PresetBrowserModel::BuildOrderBy(false, false, 1, false, 3, false, false);
        ASSERT_EQ(database.execute(plain, Ondrel::JuceOndrelLib::AppendPresetIdRow, &expected), 0);
        // Without this, two empty lists would compare as equal and the case would prove nothing.
        ASSERT_FALSE(expected.empty());
        const std::vector<PresetDataId> listed =
            mBrowser->GetPresets(item.mode, static_cast<int>(Ondrel::InstrumentCatalogue::kOwnInstrumentId));
        // Stops here when the sizes differ, because the loop below uses one index for both lists.
        ASSERT_EQ(listed.size(), expected.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_TRUE(listed[i] == expected[i]);
            // These fields are compared on their own as well, so they are checked whatever the
            // comparison above covers.
            EXPECT_EQ(std::tie(listed[i].variation, listed[i].playlistPreset, listed[i].instrumentPart1,
                               listed[i].instrumentPart2),
                      std::tie(expected[i].variation, expected[i].playlistPreset, expected[i].instrumentPart1,
                               expected[i].instrumentPart2));
        }
    }

    struct TypeCase {
        int mode;
        std::string bank;
        int bankKind;
        int instrument;
    };
    const int own = static_cast<int>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    // Bank kind 0 keeps factory banks, 1 keeps user banks and 2 keeps both; instrument 105 sets no
    // instrument condition. Asking for the user bank Mine as a factory bank is a contradiction,
    // which both readings must answer alike.
    const std::vector<TypeCase> typeCases = {
        {2, "", 2, 105}, {2, "Bank", 0, own}, {2, "Mine", 1, own}, {2, "Mine", 0, own},
        {1, "", 2, own}, {0, "", 2, own},     {2, "", 2, own + 1}, {2, "", 0, 105},
    };
    for (const TypeCase& item : typeCases) {
        SCOPED_TRACE(item.bank + " " + std::to_string(item.mode) + " " + std::to_string(item.bankKind) + " " +
                     std::to_string(item.instrument));
        // An empty bank turns into NULL and then into the row's own pack name, so the condition
        // holds for every named pack. With "Bank" it becomes p.name = 'Bank'. One statement thus
        // serves both forms.
        std::string plain = "SELECT DISTINCT(t.name) FROM Types_V2 t INNER JOIN Preset_Id pi ON pi.type_v2 = t.key_id "
                            "INNER JOIN Packs p ON pi.pack = p.key_id INNER JOIN Instruments i ON i.key_id = "
                            "pi.instrument_key WHERE pi.hide_in_browser = 0 AND p.name = COALESCE(NULLIF(?, ''), p.name)";
        if (item.bankKind == 0 || item.bankKind == 1)
            plain += item.bankKind == 0 ? " AND p.factory = 1" : " AND p.factory = 0";
        if (item.mode != 2)
            plain += " AND pi.mode = " + std::to_string(item.mode);
        if (item.instrument != 105)
            plain += " AND pi.instrument_key = " + std::to_string(item.instrument);
        // Added last, since the optional conditions above must stand before the ordering.
        plain += " ORDER BY LOWER(t.name) ASC";
        Database::TextRows rows;
        ASSERT_EQ(database.execute(plain, {item.bank}, Database::RowsToTextList, &rows), 0);
        // The whole lists are compared, so the order of the names counts here too.
        EXPECT_EQ(mBrowser->GetTypeNames(item.mode, item.bank, item.bankKind, item.instrument), rows.texts);
    }
}

// The suggestions take what was typed as a value and only the search box's
// own table and column pairs.
TEST_F(PresetBrowserResultListTest, NameSuggestionsMatchTheTypedTextOnly)
{
    Add("50% off", "Bank", true, {"Dark"});
    Add("Rock'n", "Bank", true, {"Dark"});
    const auto suggest = [&](const std::string& typed) {
        // The builder gives no statement for a table and column it does not know; the list of
        // texts then stays empty.
        const auto statement = mBrowser->BuildNameSuggestionQuery(typed, "Preset_Id", "key_id");
        Database::TextRows rows;
        if (statement)
            Model().GetDatabase().execute(*statement, Database::RowsToTextList, &rows);
        return rows.texts;
    };
    // As a LIKE wildcard the percent sign would match every name. Here it has to be found as a
    // character, which one name holds.
    EXPECT_EQ(suggest("%"), (std::vector<std::string>{"50% off"}));
    EXPECT_EQ(suggest("K'N"), (std::vector<std::string>{"Rock'n"}));
    EXPECT_TRUE(suggest("' OR 1=1 --").empty());
    // Table and column names cannot be bound as values, so they are accepted only as known pairs;
    // a text with anything added to it gets no statement.
    EXPECT_FALSE(mBrowser->BuildNameSuggestionQuery("a", "Preset_Id; DROP TABLE Packs", "key_id"));
    EXPECT_FALSE(mBrowser->BuildNameSuggestionQuery("a", "Packs", "name = 1 OR pi.key_id"));
    EXPECT_TRUE(mBrowser->BuildNameSuggestionQuery("a", "Characteristics", "characteristic_key"));
}

TEST_F(PresetBrowserResultListTest, LoadingAResultRowHandsOneRequestToTheManager)
{
    Filtered();
    // The list has rows 0 to 3, so these are the nearest numbers on either side of it.
    for (const int row : {-1, 4})
        EXPECT_FALSE(mBrowser->LoadResultRow(row));
    Model().ResultRows()[1].filePath.clear();
    EXPECT_FALSE(mBrowser->LoadResultRow(1));
    // A refused row leaves no trace: no request goes out and the current row stays unset.
    EXPECT_TRUE(mManager.requests.empty());
    EXPECT_EQ(Model().GetCurrentRow(), -1);

    // One call sends the request, records the undo step for part 0 and makes the row current.
    ASSERT_TRUE(mBrowser->LoadResultRow(2));
    ASSERT_EQ(mManager.requests.size(), 1u);
    const auto& request = mManager.requests[0];
    EXPECT_EQ(request.path, PathOf("delta"));
    EXPECT_EQ(request.partIndex, 0);
    EXPECT_EQ(request.targetInstrumentId, 5);
    EXPECT_EQ(request.readFlags, 1u);
    EXPECT_FALSE(request.notifyListeners);
    EXPECT_EQ(request.asynchronous, 1);
    EXPECT_EQ(mManager.undoParts, std::vector<int>{0});
    EXPECT_EQ(Model().GetCurrentRow(), 2);
}

TEST_F(PresetBrowserResultListTest, APathLoadsUnlessTheInfoPanelEditsAndAStoredPathIsResolved)
{
    EXPECT_FALSE(mBrowser->LoadPresetFromPath(1, 0, "", 1));
    // The same kind of path that loads further down is refused while the flag is set, so the
    // refusal comes from the flag and not from the path.
    mManager.SetInfoPanelEditing(true);
    EXPECT_FALSE(mBrowser->LoadPresetFromPath(1, 0, PathOf("beta"), 1));
    EXPECT_EQ(mLog.Count("Do not load the preset when we changed its info through the info panel"), 1u);
    mManager.SetInfoPanelEditing(false);

    // Argument 2 arrives as the part index and 0 as the asynchronous flag. The options 3 are 1 +
    // 2, and the request carries 1, so the bit of value 2 was taken out.
    ASSERT_TRUE(mBrowser->LoadPresetFromPath(0, 2, "Orvex V3/User/Mine/Saved", 3));
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_EQ(mManager.requests[0].path, Model().ResolveStoredPresetPath("Orvex V3/User/Mine/Saved"));
    // With a start position of 0, rfind answers 0 just when the path begins with the data root.
    EXPECT_EQ(mManager.requests[0].path.rfind(Model().GetDataRoot(), 0), 0u);
    EXPECT_EQ(mManager.requests[0].partIndex, 2);
    EXPECT_EQ(mManager.requests[0].readFlags, 1u); // the upgrade option cleared
    EXPECT_EQ(mManager.requests[0].asynchronous, 0);

    // A load the manager did not carry out is not told as done.
    mManager.loadAnswer = false;
    EXPECT_FALSE(mBrowser->LoadPresetFromPath(0, 0, PathOf("beta"), 3));
    EXPECT_EQ(mLog.Count("The preset could not be loaded"), 1u);
}

TEST_F(PresetBrowserResultListTest, TheLoadedPresetsRowBecomesCurrentWhenTheManagerReports)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    Filtered();
    Ondrel::PresetData loaded;
    loaded.id = Model().ResultRows()[3].identity;
    // The manager is set before the notification, because the call itself passes no preset: the
    // controller has to ask the manager what is now loaded.
    mManager.SetCurrentPreset(loaded, PathOf("Gamma"), 0);
    mBrowser->NotifyPresetLoaded(0);
    EXPECT_EQ(Model().GetCurrentRow(), 3);
    const int refreshes = page.refreshes;

    // A part load leaves the current preset; a playlist copy clears it.
    mManager.SetCurrentPreset(loaded, PathOf("beta"), 0);
    // The manager already names beta, but the load was for part 1, so Gamma stays current. The
    // page is refreshed all the same.
    mBrowser->NotifyPresetLoaded(1);
    EXPECT_EQ(Model().GetCurrentRow(), 3);
    EXPECT_EQ(page.refreshes, refreshes + 1);
    // Gamma's path is in the list, so a search by path alone would find row 3. The playlist number
    // is what keeps the copy from being taken for that row.
    loaded.id.playlistPreset = 2;
    mManager.SetCurrentPreset(loaded, PathOf("Gamma"), 0);
    mBrowser->NotifyPresetLoaded(0);
    EXPECT_EQ(Model().GetCurrentRow(), -1);
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, TheEncoderMovesAPendingRowAndWraps)
{
    Add("Zeta", "Bank", true, {"Dark"});
    Filtered(); // Alpha beta delta Gamma Zeta
    using Movement = PresetBrowserController::EncoderMovement;
    // Fractions add up and are rounded to whole steps: 0.3 gives none, 0.6 gives one and leaves
    // -0.4, and -0.4 with -0.6 gives -1.0, one step back.
    EXPECT_EQ(mBrowser->MovePresetSelection({0, 0.3f}).name, "Alpha"); // no step yet: row 0
    EXPECT_EQ(mBrowser->MovePresetSelection({0, 0.3f}).name, "beta");
    EXPECT_NEAR(mBrowser->GetEncoderRemainder(), -0.4f, 1e-6f);
    EXPECT_EQ(mBrowser->MovePresetSelection({0, -0.6f}).name, "Alpha");
    Model().SetPendingRow(4);
    // From row 4 of 0 to 4 a step forward lands on 0, and the step back returns to 4.
    EXPECT_EQ(mBrowser->MovePresetSelection({1, 0.0f}).name, "Alpha");
    EXPECT_EQ(mBrowser->MovePresetSelection({-1, 0.0f}).name, "Zeta");
    EXPECT_EQ(Model().GetPendingRow(), 4);

    // Rows of instrument 0 are passed over; with all of them so, the last tried.
    Model().ResultRows()[0].identity.instrumentId = 0;
    // From row 4 the step comes to row 0, which is passed over, and goes on to beta at row 1.
    EXPECT_EQ(mBrowser->MovePresetSelection({1, 0.0f}).name, "beta");
    for (PresetResultRow& row : Model().ResultRows())
        row.identity.instrumentId = 0;
    Model().SetPendingRow(1);
    // With every row passed over, the search goes 2, 3, 4, 0, 1 and ends after one round at the
    // row it started from, rather than running on.
    EXPECT_EQ(mBrowser->MovePresetSelection({1, 0.0f}).name, "beta");

    // The upper 32 bits hold the bits of the float and the lower 32 the step count as a signed
    // number, so both halves are checked through one value.
    const Movement packed = Movement::FromPacked((uint64_t{0x3F000000} << 32) | uint32_t(-2));
    EXPECT_EQ(packed.steps, -2);
    EXPECT_FLOAT_EQ(packed.fraction, 0.5f);
    // A fraction that is not a number becomes 0, since adding it to the remainder would spoil
    // every later step.
    EXPECT_EQ(Movement::FromPacked(uint64_t{0x7FC00000} << 32).fraction, 0.0f); // not a number
}

TEST_F(PresetBrowserResultListTest, LoadingTheSelectionAndItsFailures)
{
    Filtered();
    mBrowser->LoadSelectedPreset(); // no pending row, no current row
    EXPECT_TRUE(mManager.requests.empty());
    // With no pending and no current row, the step counts from row 0, so one step loads beta at
    // row 1. The load uses up the pending row and makes it current.
    mBrowser->MoveAndLoadPreset({1, 0.0f});
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_EQ(mManager.requests[0].path, PathOf("beta"));
    EXPECT_EQ(Model().GetPendingRow(), -1);
    EXPECT_EQ(Model().GetCurrentRow(), 1);

    mManager.throwOnLoad = true;
    // The exception must not leave the call. It ends as a logged message, and the manager's
    // loading state is switched off, so the browser does not stay in a loading state.
    mBrowser->MoveAndLoadPreset({1, 0.0f});
    EXPECT_EQ(mLog.Count("Error during preset loading ! broken file"), 1u);
    EXPECT_EQ(mManager.loadingStates, std::vector<bool>{false});
}

TEST_F(PresetBrowserResultListTest, BrowsingModesSwitchTheScope)
{
    Filtered();
    mBrowser->GetTypesController().SetSelectedNames({"Pad"});
    mBrowser->GetPacksController().SetSelectedNames({"Mine"});
    const int queries = mBrowser->GetMatchingNamesUpdateCount();
    // The two selections above were made without filtering, so an unchanged count shows that the
    // same mode returns before any run.
    mBrowser->SetBrowsingMode(0, true); // the same mode: nothing
    EXPECT_EQ(mBrowser->GetMatchingNamesUpdateCount(), queries);

    mBrowser->SetBrowsingMode(2, true); // clears the filters, then filters
    EXPECT_TRUE(mBrowser->GetTypesController().GetSelectedNames().empty());
    EXPECT_EQ(Model().Settings().scope, 2);
    EXPECT_EQ(mBrowser->GetMatchingNamesUpdateCount(), queries + 1);

    mBrowser->SetBrowsingMode(1, false);
    mBrowser->GetPacksController().SetSelectedNames({"Mine"});
    // The bank was selected after the switch to mode 1, which clears nothing itself, so its
    // removal can be put down to this call.
    mBrowser->SetBrowsingMode(0, true); // from 1 with clearFilters: everything, the bank list too
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedNames().empty());
    // With Mine still selected just delta and Gamma would be listed; four rows show that the bank
    // filter is gone from the query as well as from the selection.
    EXPECT_EQ(Names().size(), 4u);
}

} // namespace
