/*
 * Runs the preset browser's list query, look-ups and row decoders against a test database and
 * compares the results with known presets. Most tests add presets through the base fixture, run a
 * composed statement or a model call, and then read the model's result rows or the tables.
 * PresetListQuery::Run replaces the model's result rows, so a test that compares two runs has to
 * copy the first result before starting the second. Other tests bypass the query: they hand
 * made-up rows straight to a handler, or fill the result rows themselves. Some also read SQLite's
 * query plan to pin down how a list is fetched, not just what it holds.
 */
#include "BrowserDatabaseFixture.h"
#include "PresetListQuery.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

using Ondrel::InstrumentCatalogue;
using Ondrel::InstrumentCatalogueFixture;
using Ondrel::JuceOndrelLib::AppendPresetIdRow;
using Ondrel::JuceOndrelLib::AppendResultRow;
using Ondrel::JuceOndrelLib::FillPresetIdFromDetailsRow;
using Ondrel::JuceOndrelLib::PresetResultRow;
namespace Sql = Ondrel::JuceOndrelLib::PresetSql;

// Adds two helpers to the database fixture: Plan shows how SQLite would run a statement, and
// SetRows fills the result rows without running a query, for tests of code that only looks at
// those rows.
class PresetQueriesTest : public BrowserDatabaseTest {
protected:
    // The lines of the statement's query plan.
    std::vector<std::string> Plan(const SqlStatement& statement)
    {
        std::vector<std::string> plan;
        // The last column of an EXPLAIN QUERY PLAN row is its readable text, hence columnCount -
        // 1. The lambda captures nothing, so that it converts to a plain function pointer; the
        // vector comes in through the user pointer. Returning 0 lets SQLite go on to the next row.
        const auto readPlan = [](void* user, int columnCount, char** texts, char**) -> int {
            static_cast<std::vector<std::string>*>(user)->push_back(texts[columnCount - 1]);
            return 0;
        };
        mModel.GetDatabase().execute(SqlStatement("EXPLAIN QUERY PLAN ") + statement, readPlan, &plan);
        return plan;
    }
    // Replaces the result rows with one row per bank and name. The row's index ends its path, so
    // rows with equal bank and name can still be told apart: the third row, {"B", "2"}, gets
    // "/B/2/2".
    void SetRows(const std::vector<std::pair<std::string, std::string>>& bankAndName)
    {
        mModel.ResultRows().clear();
        for (const auto& [bank, name] : bankAndName) {
            // The reference is used up before the next emplace_back, which may move the rows. The
            // new row is already counted by size() below, so the first path ends in 0.
            PresetResultRow& row = mModel.ResultRows().emplace_back();
            row.identity.bank = bank;
            row.identity.name = name;
            row.filePath = "/" + bank + "/" + name + "/" + std::to_string(mModel.ResultRows().size() - 1);
        }
    }
};

TEST_F(PresetQueriesTest, SearchFindsNamesWithAQuoteAndRanksNamesBeforeComments)
{
    Add(Identity("Rock'n Roll", "Bank"));
    Add(Identity("Calm", "Bank"));
    // The search text occurs only in this preset's comment, which shows that comments are searched
    // too and that such a match is listed after a name match.
    PresetDataId commented = Identity("Other", "Bank");
    commented.comment = "good for rock'n roll";
    Add(commented);

    ASSERT_EQ(PresetListQuery::Run(mModel, PresetListQuery::Compose({"Rock'n"})), 0);
    ASSERT_EQ(mModel.ResultRows().size(), 2u);
    EXPECT_EQ(mModel.ResultRows()[0].identity.name, "Rock'n Roll"); // name match, rank 1
    EXPECT_EQ(mModel.ResultRows()[1].identity.name, "Other");       // comment only, rank 2

    // The stored name is "Calm": the search ignores case.
    ASSERT_EQ(PresetListQuery::Run(mModel, PresetListQuery::Compose({"CALM"})), 0);
    ASSERT_EQ(mModel.ResultRows().size(), 1u);
    // A typed quote or wildcard is a value: it never changes the statement.
    EXPECT_EQ(PresetListQuery::Run(mModel, PresetListQuery::Compose({"x' OR 1=1 --"})), 0);
    EXPECT_TRUE(mModel.ResultRows().empty());
}

TEST_F(PresetQueriesTest, CharacteristicsFilterKeepsPresetsWithAllOfThemAndStartsFromThem)
{
    // Three presets cover the filter: one with both characteristics, one with what Identity gives
    // by default, and one with "Bright" alone. A filter that accepted either characteristic would
    // list more than "Both".
    PresetDataId both = Identity("Both", "Bank");
    both.characteristics = {{"Mood", {"Dark"}}, {"Timbre", {"Bright"}}};
    PresetDataId dark = Identity("Dark only", "Bank");
    PresetDataId bright = Identity("Bright only", "Bank");
    bright.characteristics = {{"Timbre", {"Bright"}}};
    for (const PresetDataId& preset : {both, dark, bright}) {
        const int key = Add(preset); // adds the characteristics' rows
        // Loaded again for each preset, because the Add just before may have created
        // characteristic rows that an earlier look-up doesn't hold.
        auto lookup = mModel.LoadCharacteristicKeys();
        mModel.LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
    }
    const SqlStatement statement = PresetListQuery::Compose({}, PresetListQuery::Characteristics({"Dark", "Bright"}));
    ASSERT_EQ(PresetListQuery::Run(mModel, statement), 0);
    ASSERT_EQ(mModel.ResultRows().size(), 1u);
    EXPECT_EQ(mModel.ResultRows()[0].identity.name, "Both");

    // The planner starts from the chosen characteristics, not from every
    // preset of the instrument.
    const std::vector<std::string> plan = Plan(statement);
    // Gives the position of the first plan line that contains the text, or the plan's size if
    // there is none. A missing " c0 " or index name therefore fails the comparisons below, since
    // the plan's size is less than no position. The spaces around an alias keep it from matching
    // inside a longer word.
    const auto step = [&plan](const std::string& text) {
        return std::find_if(plan.begin(), plan.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; }) -
               plan.begin();
    };
    EXPECT_LT(step(" c0 "), step(" pi "));
    EXPECT_LT(step("browser_pc_characteristic"), step(" pi "));
}

// The list in name order reads the presets through the name index instead of
// sorting every row with its joined columns; the order ignores case.
TEST_F(PresetQueriesTest, TheNameOrderedListReadsPresetsInNameOrder)
{
    // Mixed case on purpose: byte order would give Alpha, Gamma, beta, delta, while an order that
    // ignores case puts Gamma last.
    for (const char* name : {"beta", "Alpha", "Gamma", "delta"})
        Add(Identity(name, "Bank"));
    const SqlStatement statement = PresetListQuery::Compose({});
    ASSERT_EQ(PresetListQuery::Run(mModel, statement), 0);
    std::vector<std::string> names;
    for (const PresetResultRow& row : mModel.ResultRows())
        names.push_back(row.identity.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));

    const std::vector<std::string> plan = Plan(statement);
    const auto mentions = [&plan](const std::string& text) {
        return std::any_of(plan.begin(), plan.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("browser_pid_lower_name"));
    // SQLite reports a sort of the whole result as "USE TEMP B-TREE FOR ORDER BY". Its absence,
    // together with the index above, shows that the rows already arrive in name order.
    EXPECT_FALSE(mentions("FOR ORDER BY"));
}

// The result list without DISTINCT (only the fixed joins) gives the very rows
// of the DISTINCT form, in the same order: a preset featured twice for the
// plug-in (and once for another instrument), equal names, searches and sorts.
TEST_F(PresetQueriesTest, TheListWithoutDistinctGivesTheSameRows)
{
    // Alpha and alpha, like beta and Beta, are equal once case is ignored, so the comparison also
    // covers the order among ties. The bank takes the name's first letter, which gives the sort by
    // bank different values to work on.
    for (const char* name : {"beta", "Alpha", "alpha", "Gamma", "delta", "Beta"})
        Add(Identity(name, std::string("Bank ") + name[0]));
    PresetDataId featured = Identity("Featured", "Bank F", true);
    featured.favorite = true;
    const int key = Add(featured);
    // Two Featured rows for the plug-in's instrument make the join return this preset twice.
    // DISTINCT doesn't fold the two, because their featured_idx values, 0 and 3, differ.
    for (const int index : {0, 3})
        Execute("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (?, ?, ?)", {index, kOwnId, key});
    // A row for another instrument must not add a third listing; the count of 2 in the loop below
    // would catch it.
    Execute("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (1, 26, ?)", {key});

    struct Case {
        const char* what;
        PresetBrowserModel::ListSettings settings;
    };
    PresetBrowserModel::ListSettings search;
    search.searchText = "a";
    PresetBrowserModel::ListSettings byBank;
    byBank.sortColumn = 5;
    byBank.secondaryColumn = 1;
    byBank.favoritesFirst = true;
    PresetBrowserModel::ListSettings featuredFirst;
    featuredFirst.featuredFirst = true;
    featuredFirst.secondaryColumn = 3;
    const Case cases[] = {{"plain", {}}, {"search", search}, {"by bank", byBank}, {"featured first", featuredFirst}};
    // Runs a statement and copies key, name, featured and favourite flags out of the model. The
    // copy is needed because the next run overwrites the result rows. Comparing the vectors checks
    // the order as well as the content.
    const auto rows = [this](const SqlStatement& statement) {
        EXPECT_EQ(PresetListQuery::Run(mModel, statement), 0);
        std::vector<std::tuple<int, std::string, bool, bool>> read;
        for (const PresetResultRow& row : mModel.ResultRows())
            read.emplace_back(row.key, row.identity.name, row.featured, row.identity.favorite);
        return read;
    };
    namespace Sql = Ondrel::JuceOndrelLib::PresetSql;
    for (const Case& c : cases) {
        const SqlStatement plain = PresetListQuery::Compose(c.settings);
        // The DISTINCT form is made by swapping the leading SELECT text, so the statement must
        // begin with exactly that text; otherwise the substr below would cut at the wrong place.
        // The part after it and the bound values stay the same.
        ASSERT_EQ(plain.Text().rfind(Sql::SelectPresets, 0), 0u) << c.what;
        const SqlStatement distinct(Sql::SelectDistinctPresets + plain.Text().substr(Sql::SelectPresets.size()),
                                    plain.Values());
        const auto expected = rows(distinct);
        EXPECT_EQ(rows(plain), expected) << c.what;
        // The preset featured twice for the plug-in is listed twice by both.
        EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                                [key](const auto& row) { return std::get<0>(row) == key; }),
                  2)
            << c.what;
    }
}

TEST_F(PresetQueriesTest, ResultRowsDecodeEveryField)
{
    // "Pad" carries the optional fields and "Plain" leaves them out. The default list is in name
    // order, so Pad is row 0 and Plain row 1.
    PresetDataId preset = Identity("Pad", "Bank", true);
    preset.artist = "Artist";
    preset.favorite = true;
    preset.mode = 1;
    const int key = Add(preset);
    Add(Identity("Plain", "Bank"));
    // Index 0 is the edge case: being featured depends on whether the column has a value, not on
    // whether that value is above zero. Plain has no Featured row and reads as not featured.
    Execute("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (0, ?, ?)", {kOwnId, key});
    Execute("UPDATE Preset_Id SET polyvane_factory = 1 WHERE key_id = ?", {key});

    ASSERT_EQ(PresetListQuery::Run(mModel, PresetListQuery::Compose({})), 0);
    ASSERT_EQ(mModel.ResultRows().size(), 2u);
    const PresetResultRow& row = mModel.ResultRows()[0];
    EXPECT_EQ(row.key, key);
    EXPECT_EQ(row.filePath, PathOf(preset));
    EXPECT_TRUE(row.featured); // featured_idx 0 counts
    EXPECT_TRUE(row.hostFactory);
    EXPECT_EQ(row.identity.name, "Pad");
    EXPECT_EQ(row.identity.bank, "Bank");
    EXPECT_EQ(row.identity.type, "Bass");
    EXPECT_EQ(row.identity.subtype, "Sub Bass");
    EXPECT_EQ(row.identity.soundDesigner, "Designer");
    EXPECT_EQ(row.identity.artist, "Artist");
    EXPECT_EQ(row.identity.instrumentId, kOwnId);
    EXPECT_TRUE(row.identity.favorite);
    EXPECT_TRUE(row.identity.isFactory);
    EXPECT_EQ(row.identity.mode, 1);
    EXPECT_EQ(row.identity.variation, 0);
    EXPECT_EQ(row.identity.part1VariationIdx, 0);
    EXPECT_EQ(row.identity.instrumentVersion, "3.0");
    const PresetResultRow& plain = mModel.ResultRows()[1];
    EXPECT_FALSE(plain.featured);
    EXPECT_FALSE(plain.hostFactory);
    EXPECT_EQ(plain.identity.artist, "");
}

TEST_F(PresetQueriesTest, ResultRowHandlerReadsNullsAndSkipsOddColumnCounts)
{
    // Column i holds the text of i, so a decoded value tells which column it came from: key 4 is
    // column 4 and artist "25" is column 25. The 29 slots are one more than the widest accepted
    // row, so the call with 29 columns stays inside the array.
    std::array<std::string, 29> texts;
    std::array<char*, 29> row{};
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::to_string(i);
        row[i] = texts[i].data();
    }
    std::string zero = "0";
    row[Sql::kColumnFeaturedIdx] = zero.data();
    row[Sql::kColumnVariationIdx] = nullptr;
    row[Sql::kColumnName] = nullptr;

    // 24 and 29 lie just outside the accepted range of 25 to 28 columns. Such rows are skipped, as
    // is a row that comes with a null user pointer.
    for (const int columns : {24, 29})
        AppendResultRow(&mModel, columns, row.data(), nullptr);
    AppendResultRow(nullptr, 26, row.data(), nullptr);
    EXPECT_TRUE(mModel.ResultRows().empty());

    for (const int columns : {25, 26, 27, 28})
        AppendResultRow(&mModel, columns, row.data(), nullptr);
    ASSERT_EQ(mModel.ResultRows().size(), 4u);
    // Row 1 is the one decoded from 26 columns, the smallest count that includes the artist. Its
    // null variation reads as 0 and its null name as an empty text.
    const PresetResultRow& decoded = mModel.ResultRows()[1];
    EXPECT_TRUE(decoded.featured);
    EXPECT_EQ(decoded.identity.variation, 0);
    EXPECT_EQ(decoded.identity.name, "");
    EXPECT_EQ(decoded.key, 4);
    EXPECT_EQ(decoded.filePath, "5");
    EXPECT_EQ(decoded.identity.artist, "25");
    EXPECT_EQ(mModel.ResultRows()[0].identity.artist, ""); // 25 columns: no artist
    // With the index NULL the same row is no longer featured, while the text "0" above was.
    row[Sql::kColumnFeaturedIdx] = nullptr;
    AppendResultRow(&mModel, 26, row.data(), nullptr);
    EXPECT_FALSE(mModel.ResultRows().back().featured);
}

// Typed rows read each column as the text handler reads its text: integers,
// numeric texts with a tail, a real, the flag texts and NULLs, at every
// accepted column count.
TEST_F(PresetQueriesTest, TypedResultRowsDecodeAsTextRows)
{
    using Ondrel::JuceOndrelLib::AppendTypedResultRow;
    using Ondrel::JuceOndrelLib::SqlValue;
    // Values for the 28 columns an accepted row can have, in a cycle of six kinds. Column 1 gets
    // "1 tail", column 2 NULL, and column 4, the key, the real 1.0, which both handlers must read
    // as the same integer.
    Ondrel::JuceOndrelLib::SqlValues values;
    for (int column = 0; column < 28; ++column) {
        switch (column % 6) {
        case 0: values.push_back(SqlValue(int64_t{column})); break;
        case 1: values.push_back(SqlValue(std::to_string(column) + " tail")); break;
        case 2: values.push_back(SqlValue(nullptr)); break;
        case 3: values.push_back(SqlValue("1")); break;
        case 4: values.push_back(SqlValue(1.0)); break;
        default: values.push_back(SqlValue(int64_t{1})); break;
        }
    }
    for (const int columns : {24, 25, 27, 28, 29}) {
        std::string select = "SELECT ?";
        for (int column = 1; column < columns; ++column)
            select += ", ?";
        // Takes at most the 28 prepared values; at 29 columns the loop below adds one "extra", so
        // the number of values matches the number of placeholders.
        Ondrel::JuceOndrelLib::SqlValues used(values.begin(), values.begin() + std::min(columns, 28));
        while (static_cast<int>(used.size()) < columns)
            used.push_back(SqlValue("extra"));
        const Ondrel::JuceOndrelLib::SqlStatement statement(select, used);
        mModel.ResultRows().clear();
        ASSERT_EQ(mModel.GetDatabase().execute(statement, AppendResultRow, &mModel), 0);
        // A copy, not a reference: the model's rows are cleared and filled again by the typed run.
        const std::vector<PresetResultRow> texts = mModel.ResultRows();
        mModel.ResultRows().clear();
        ASSERT_EQ(mModel.GetDatabase().executeTyped(statement, AppendTypedResultRow, &mModel), 0);
        const std::vector<PresetResultRow>& typed = mModel.ResultRows();
        ASSERT_EQ(typed.size(), texts.size()) << columns << " columns";
        // Equal sizes alone would also hold if both handlers dropped everything, so the expected
        // count is checked too: one row for 25 to 28 columns, none for 24 or 29.
        ASSERT_EQ(typed.size(), columns >= 25 && columns <= 28 ? 1u : 0u) << columns << " columns";
        if (typed.empty())
            continue;
        const PresetResultRow& a = typed[0];
        const PresetResultRow& b = texts[0];
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.filePath, b.filePath);
        EXPECT_EQ(a.featured, b.featured);
        EXPECT_EQ(a.hostFactory, b.hostFactory);
        for (const auto& [left, right] :
             {std::pair(a.identity.name, b.identity.name), std::pair(a.identity.type, b.identity.type),
              std::pair(a.identity.bank, b.identity.bank), std::pair(a.identity.soundDesigner, b.identity.soundDesigner),
              std::pair(a.identity.subtype, b.identity.subtype), std::pair(a.identity.artist, b.identity.artist),
              std::pair(a.identity.instrumentVersion, b.identity.instrumentVersion),
              std::pair(a.identity.instVersionPart1, b.identity.instVersionPart1),
              std::pair(a.identity.instVersionPart2, b.identity.instVersionPart2)})
            EXPECT_EQ(left, right) << columns << " columns";
        // A braced list in a range-for needs a single element type, so the two flags are cast to
        // int32_t to match the other numbers.
        for (const auto& [left, right] :
             {std::pair(a.identity.instrumentId, b.identity.instrumentId), std::pair(a.identity.mode, b.identity.mode),
              std::pair(a.identity.variation, b.identity.variation),
              std::pair(a.identity.instrumentPart1, b.identity.instrumentPart1),
              std::pair(a.identity.instrumentPart2, b.identity.instrumentPart2),
              std::pair(a.identity.part1VariationIdx, b.identity.part1VariationIdx),
              std::pair(a.identity.part2VariationIdx, b.identity.part2VariationIdx),
              std::pair(static_cast<int32_t>(a.identity.favorite), static_cast<int32_t>(b.identity.favorite)),
              std::pair(static_cast<int32_t>(a.identity.isFactory), static_cast<int32_t>(b.identity.isFactory))})
            EXPECT_EQ(left, right) << columns << " columns";
    }
}

TEST_F(PresetQueriesTest, LookUpsWithoutAValueRunNoStatement)
{
    // An empty pack name and a playlist copy looked up with false both give an empty text before
    // any SQL runs, which the statement count of zero confirms.
    PresetDataId playlistCopy = Identity("Copy", "Bank");
    playlistCopy.playlistPreset = 3;
    EXPECT_EQ(mModel.GetPackKey("", true), "");
    EXPECT_EQ(mModel.GetPresetFilePath(playlistCopy, false), "");
    EXPECT_EQ(Statements(), 0u);
}

TEST_F(PresetQueriesTest, PresetLookUpsByPathPackAndIdentity)
{
    // The same name and bank, once as factory and once as user preset: two rows and two packs,
    // since a pack is told apart by its factory flag as well as its name.
    const int factoryKey = Add(Identity("P", "Bank", true));
    const int userKey = Add(Identity("P", "Bank", false));
    EXPECT_EQ(mModel.GetPresetKeyFromPath(PathOf(Identity("P", "Bank", true))), std::to_string(factoryKey));
    EXPECT_EQ(mModel.GetPresetKeyFromPath("/missing"), "");
    EXPECT_NE(mModel.GetPackKey("Bank", true), mModel.GetPackKey("Bank", false));
    EXPECT_EQ(mModel.GetPackKey("Bank'; DROP TABLE Packs; --", true), "");

    EXPECT_EQ(mModel.GetPresetFilePath(Identity("P", "Bank", true), true), PathOf(Identity("P", "Bank", true)));
    EXPECT_EQ(mModel.GetPresetFilePath(Identity("P", "Bank", false), true), PathOf(Identity("P", "Bank", false)));
    EXPECT_EQ(mModel.GetPresetFilePath(Identity("P", "Bank", false), false),
              PathOf(Identity("P", "Bank", false))); // the last row
    EXPECT_EQ(mModel.GetPresetFilePath(Identity("Q", "Bank", false), false), "");
    EXPECT_NE(userKey, factoryKey);

    // A subtype is looked up together with its type. "Sub Bass" exists under Bass only, so asking
    // for it under Keys finds nothing, and neither does an empty subtype.
    EXPECT_FALSE(mModel.GetSubtypeV2Key("Sub Bass", "Bass").empty());
    EXPECT_EQ(mModel.GetSubtypeV2Key("Sub Bass", "Keys"), "");
    EXPECT_EQ(mModel.GetSubtypeV2Key("", "Bass"), "");
}

TEST_F(PresetQueriesTest, PathUpdatesAndRenames)
{
    Add(Identity("A", "Bank"));
    Add(Identity("B", "Bank"));
    mModel.UpdatePresetFilePath("/presets/User/Bank/A", "/moved/A");
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {"/moved/A"}), "A");
    EXPECT_EQ(mModel.RenamePresetEntry("/moved/A", "A'2", "/moved/A'2"), 0);
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {"/moved/A'2"}), "A'2");
    // A path already taken: the statement's own result code.
    EXPECT_EQ(mModel.RenamePresetEntry("/moved/A'2", "B", "/presets/User/Bank/B"), 19);
}

TEST_F(PresetQueriesTest, FindResultRowPrefersAValidHint)
{
    PresetDataId wanted;
    wanted.bank = "Bank";
    wanted.name = "P";
    // With no result rows even hint 0 is out of range, and the search gives -1.
    EXPECT_EQ(mModel.FindResultRow(wanted, 0), -1);
    SetRows({{"Bank", "Other"}, {"Bank", "P"}, {"Other", "P"}, {"Bank", "P"}});
    // Rows 1 and 3 both match. A hint that points at a match wins, so 3 stays 3; a hint that is
    // out of range or points at another preset falls back to the first match, row 1. This keeps
    // the selection on the right one of two equal entries.
    EXPECT_EQ(mModel.FindResultRow(wanted, 3), 3);
    for (const int hint : {-1, 0, 2, 4, 99})
        EXPECT_EQ(mModel.FindResultRow(wanted, hint), 1) << hint;
    // Names are compared with case here, unlike in the search.
    wanted.name = "p";
    EXPECT_EQ(mModel.FindResultRow(wanted, 1), -1);
}

TEST_F(PresetQueriesTest, SubtypesOfATypeMergeTheUsedAndTheStandardOnes)
{
    InstrumentCatalogueFixture catalogue;
    // Entry 30 is made an effect, because the standard subtypes depend on the instrument's
    // category: "EQ" has some for 30 but none for the plug-in's own instrument.
    catalogue.SetEntry(30, InstrumentCatalogue::Entry{"Fx", 1, "fx", InstrumentCatalogue::kEffectCategory, " ", ""});
    EXPECT_EQ(mModel.GetSubtypesOfType("Bass", kOwnId),
              (std::vector<std::string>{"Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}));
    PresetDataId used = Identity("A", "Bank");
    // Lower case on purpose: "acid" comes before "Bass Line" only when case is ignored. The "Sub
    // Bass" of the standard list still appears once.
    used.subtype = "acid";
    Add(used);
    PresetDataId custom = Identity("B", "Bank");
    custom.type = "Custom";
    custom.subtype = "zed";
    Add(custom);
    EXPECT_EQ(mModel.GetSubtypesOfType("Bass", kOwnId),
              (std::vector<std::string>{"acid", "Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}));
    // A type without standard subtypes lists just those its presets use; an unknown type gives an
    // empty list.
    EXPECT_EQ(mModel.GetSubtypesOfType("Custom", kOwnId), (std::vector<std::string>{"zed"}));
    EXPECT_TRUE(mModel.GetSubtypesOfType("Nothing", kOwnId).empty());
    EXPECT_TRUE(mModel.GetSubtypesOfType("EQ", kOwnId).empty());
    const std::vector<std::string> eq = mModel.GetSubtypesOfType("EQ", 30);
    ASSERT_FALSE(eq.empty());
    EXPECT_EQ(eq.front(), "Classic EQ");
    EXPECT_TRUE(mModel.GetSubtypesOfType("EQ", 105).empty()); // out of the catalogue: instruments
}

TEST_F(PresetQueriesTest, DetailsRowsFillIdentities)
{
    PresetDataId preset = Identity("Pad", "Bank", true);
    preset.comment = "";
    preset.favorite = true;
    Add(preset);
    std::vector<PresetDataId> identities;
    ASSERT_EQ(mModel.GetDatabase().execute(Sql::SelectPresetDetails, AppendPresetIdRow, &identities), 0);
    ASSERT_EQ(identities.size(), 1u);
    const PresetDataId& read = identities[0];
    EXPECT_EQ(read.name, "Pad");
    EXPECT_EQ(read.bank, "Bank");
    EXPECT_EQ(read.instrumentId, kOwnId);
    EXPECT_EQ(read.soundDesigner, "Designer");
    EXPECT_EQ(read.type, "Bass");
    EXPECT_EQ(read.subtype, "Sub Bass");
    EXPECT_TRUE(read.favorite);
    EXPECT_TRUE(read.isFactory);
    EXPECT_EQ(read.timestamp, 1700000000u);
    EXPECT_EQ(read.artist, "");

    // NULL comment and artist: empty texts; numbers read leniently.
    std::array<const char*, 18> row = {"1", "N", " -12x", "v", "sd", "t", "b", "1", "2", nullptr, "1", "abc",
                                       "7", "0", "st", nullptr, "+3", ""};
    // Old values are set first, to show that a NULL column empties the field instead of leaving it
    // untouched. The numbers are read as far as they go: " -12x" gives -12, "+3" gives 3, while
    // "abc" and an empty text give 0.
    PresetDataId identity;
    identity.comment = "old";
    identity.artist = "old";
    // The handler takes char**, so the cast drops the const of the string literals; writing
    // through these pointers would be undefined behaviour.
    FillPresetIdFromDetailsRow(identity, 18, const_cast<char**>(row.data()));
    EXPECT_EQ(identity.comment, "");
    EXPECT_EQ(identity.artist, "");
    EXPECT_EQ(identity.instrumentId, -12);
    EXPECT_FALSE(identity.isFactory); // "2" is not "1"
    EXPECT_EQ(identity.timestamp, 0u);
    EXPECT_EQ(identity.variation, 7);
    EXPECT_EQ(identity.instrumentPart1, 3);
    EXPECT_EQ(identity.instrumentPart2, 0);
}

TEST_F(PresetQueriesTest, LookupTables)
{
    PresetBrowserModel::LookupTables tables;
    // A leftover entry shows that loading empties the tables it is given before it fills them.
    tables.packs[{"stale", true}] = 1;
    mModel.LoadLookupTables(tables);
    EXPECT_TRUE(tables.packs.empty() && tables.soundDesigners.empty() && tables.artists.empty() &&
                tables.typesV2.empty() && tables.types.empty() && tables.subtypesV2.empty() &&
                tables.characteristics.empty());

    Add(Identity("A", "Bank", true));
    PresetDataId user = Identity("B", "Bank", false);
    user.artist = "Artist";
    Add(user);
    Execute("INSERT INTO Packs (name, factory) VALUES ('Two', 2)");
    Execute("INSERT INTO Types (name) VALUES ('Legacy')");
    mModel.LoadLookupTables(tables);
    // "Bank" as factory, "Bank" as user pack, and "Two".
    EXPECT_EQ(tables.packs.size(), 3u);
    EXPECT_EQ(tables.packs.count({"Bank", true}), 1u);
    EXPECT_EQ(tables.packs.count({"Bank", false}), 1u);
    EXPECT_EQ(tables.packs.count({"Two", false}), 1u); // factory 2 is not "1"
    EXPECT_EQ(std::to_string(tables.packs.at({"Bank", true})), mModel.GetPackKey("Bank", true));
    EXPECT_EQ(tables.soundDesigners.count("Designer"), 1u);
    EXPECT_EQ(tables.artists.count("Artist"), 1u);
    EXPECT_EQ(tables.typesV2.count("Bass"), 1u);
    EXPECT_EQ(tables.types.count("Legacy"), 1u);
    // Subtypes are keyed by name and the key of their type, so that two types can each have a
    // subtype of the same name.
    EXPECT_EQ(tables.subtypesV2.count({"Sub Bass", tables.typesV2.at("Bass")}), 1u);
    EXPECT_EQ(tables.characteristics.count({"Dark", "Mood"}), 1u);
    EXPECT_EQ(mModel.LoadCharacteristicKeys(), tables.characteristics);
}

TEST_F(PresetQueriesTest, FilePathsOfRowsAndTheCurrentPreset)
{
    SetRows({{"B", "0"}, {"B", "1"}, {"B", "2"}});
    // The requested order and the duplicate are kept, while the indices -1 and 99 are left out.
    EXPECT_EQ(mModel.GetFilePathsOfRows({2, -1, 2, 99}), (std::vector<std::string>{"/B/2/2", "/B/2/2"}));

    PresetDataId current = Identity("P", "Bank");
    mModel.SetCurrentPreset(current, "/p", 1);
    EXPECT_EQ(mModel.GetCurrentPreset().name, "P");
    EXPECT_EQ(mModel.GetCurrentPresetPath(), "/p");
    EXPECT_EQ(mModel.GetCurrentRow(), 1);

    // A preset with instrument id 0 is ignored as a whole: the current preset and row stay, and so
    // does the pending row, which an accepted preset would clear.
    PresetDataId noInstrument = Identity("Q", "Bank");
    noInstrument.instrumentId = 0;
    mModel.SetPendingRow(2);
    mModel.SetCurrentPreset(noInstrument, "/q", 2);
    EXPECT_EQ(mModel.GetCurrentPreset().name, "P");
    EXPECT_EQ(mModel.GetCurrentRow(), 1);
    EXPECT_EQ(mModel.GetPendingRow(), 2);

    // An empty path clears the current preset, its path and its row, whatever identity and row
    // come with it.
    mModel.SetCurrentPreset(current, "", 1);
    EXPECT_EQ(mModel.GetCurrentPreset(), PresetDataId());
    EXPECT_EQ(mModel.GetCurrentPreset().variation, -1);
    EXPECT_EQ(mModel.GetCurrentPresetPath(), "");
    EXPECT_EQ(mModel.GetCurrentRow(), -1);
    EXPECT_EQ(mModel.GetPendingRow(), 2); // kept

    // The pending row is reset although it was 2 and the new current row is 0: accepting a preset
    // drops it without comparing the two.
    mModel.SetCurrentPreset(current, "/p", 0);
    EXPECT_EQ(mModel.GetPendingRow(), -1);
}

TEST_F(PresetQueriesTest, StoredPresetPaths)
{
    const std::string init = mFolder.WriteFile("Factory/Init", "preset");
    // The flag decides whether the path below the data root keeps its leading separator.
    EXPECT_EQ(mModel.ToStoredPresetPath(init, true), "/Factory/Init");
    EXPECT_EQ(mModel.ToStoredPresetPath(init, false), "Factory/Init");
    // No such file was written: the "." and ".." parts are resolved from the text of the path, so
    // a preset can be given its stored path before it exists.
    EXPECT_EQ(mModel.ToStoredPresetPath(mFolder.Path() + "/User/./B/../Later", true), "/User/Later");

    // A read-only install: factory files are stored below the factory folder,
    // in the same form, and a stored path resolves below the data root first.
    TemporaryFolder bundle;
    const std::string bundled = bundle.WriteFile("Orvex/Factory/Bank/Pad", "preset");
    mModel.SetFactoryFolder(bundle.Path());
    EXPECT_EQ(mModel.ToStoredPresetPath(bundled, true), "/Orvex/Factory/Bank/Pad");
    // The data root has no such file yet, so the factory folder answers. The expected paths go
    // through canonical because the resolved path has its symbolic links followed.
    EXPECT_EQ(mModel.ResolveStoredPresetPath("/Orvex/Factory/Bank/Pad"),
              std::filesystem::canonical(bundled).string());
    // Once the same relative path exists below the data root, that copy wins over the bundled
    // file. The stored path resolves with or without its leading separator.
    const std::string copy = mFolder.WriteFile("Orvex/Factory/Bank/Pad", "preset");
    EXPECT_EQ(mModel.ResolveStoredPresetPath("Orvex/Factory/Bank/Pad"), std::filesystem::canonical(copy).string());
    EXPECT_EQ(mModel.ResolveStoredPresetPath("/Factory/Init"), std::filesystem::canonical(init).string());
    // Below neither folder: the whole path, never a cut-off tail.
    EXPECT_EQ(mModel.ToStoredPresetPath("/elsewhere/P", false), "/elsewhere/P");
}

} // namespace
