/*
 * Checks the SQL text and the bound values that the preset list builders produce, and then that
 * SQLite accepts the composed statements. The TEST cases call static builders and compare strings,
 * so they need no database. The PresetFragmentsTest cases run the same fragments and whole
 * PresetListQuery statements through the model and log of their base fixture. Fragments are joined
 * by plain concatenation, so blanks, commas and the order of placeholders are part of what is
 * checked.
 */
#include "BrowserDatabaseFixture.h"
#include "PresetListQuery.h"

#include "PresetBrowser/database/connection/EscapeSqlQuotes.h"
#include "PresetBrowser/database/connection/JoinStrings.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/database/connection/SqlStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::AppendSqlCondition;
using Ondrel::JuceOndrelLib::EscapeSqlQuotes;
using Ondrel::JuceOndrelLib::JoinPlaceholders;
using Ondrel::JuceOndrelLib::JoinStrings;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SqlStatement;
using Ondrel::JuceOndrelLib::SqlValues;
namespace Sql = Ondrel::JuceOndrelLib::PresetSql;

// Reads each bound value as text. std::get throws std::bad_variant_access when a value holds
// another type, so a number bound by mistake fails the calling test instead of being converted.
std::vector<std::string> TextValues(const SqlStatement& statement)
{
    std::vector<std::string> texts;
    for (const auto& value : statement.Values())
        texts.push_back(std::get<std::string>(value.Get()));
    return texts;
}

TEST(PresetQueryComposition, OrderByClauses)
{
    struct Case {
        bool favoritesFirst, featuredFirst;
        int column;
        bool descending;
        int secondary;
        bool secondaryDescending, search;
        std::string expected;
    };
    // The expected texts are compared blank for blank. Favourites and the search rank bring their
    // own leading blank, which gives two blanks after ORDER BY. Column 2 sorts by two expressions,
    // type name and then subtype name, and both take the direction of the main column, while the
    // secondary column keeps its own. With column 3 and secondary 1, the featured rank stands
    // directly before the preset name and not at the front.
    const std::vector<Case> cases = {
        // No sort column: no clause, whatever the rest.
        {true, true, 0, true, 3, true, true, ""},
        {false, false, 7, false, 1, false, false, ""},
        // No secondary column: neither the rank nor favourites first.
        {true, false, 1, false, 0, false, true, " ORDER BY LOWER(pi.name) ASC "},
        {false, true, 1, false, 0, false, false, " ORDER BY f.featured_idx DESC, LOWER(pi.name) ASC "},
        {true, false, 1, false, 3, false, false, " ORDER BY  favorite DESC, LOWER(pi.name) ASC , LOWER(sd.name) ASC "},
        {false, false, 2, true, 3, false, true,
         " ORDER BY  cast(search_found as text) ASC, LOWER(t.name) DESC , LOWER(st.name) DESC , LOWER(sd.name) ASC "},
        {false, true, 3, false, 1, true, false, " ORDER BY LOWER(sd.name) ASC , f.featured_idx DESC, LOWER(pi.name) DESC "},
        {false, false, 5, false, 0, false, false,
         " ORDER BY (CASE WHEN pi.polyvane_factory > 0 THEN LOWER('Polyvane Factory') ELSE LOWER(p.name) END) ASC "},
        {false, false, 4, true, 0, false, false,
         " ORDER BY (CASE WHEN pi.instrument_key_part1 != 0 THEN LOWER(v1.name) ELSE (CASE WHEN "
         "pi.instrument_key_part2 != 0 THEN LOWER(v2.name) ELSE LOWER(i.name) END) END) DESC "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetBrowserModel::BuildOrderBy(c.favoritesFirst, c.featuredFirst, c.column, c.descending,
                                                   c.secondary, c.secondaryDescending, c.search),
                  c.expected)
            << "column " << c.column << ", secondary " << c.secondary;
}

TEST(PresetQueryComposition, SearchRankBindsTheLowerCasedPattern)
{
    // An empty search adds neither the search_found column nor a value, so the statement is just
    // the two fragments.
    const SqlStatement plain = PresetBrowserModel::BuildPresetListSelect("");
    EXPECT_TRUE(PresetBrowserModel::BuildSearchRankColumn("").Empty());
    EXPECT_EQ(plain.Text(), Sql::SelectDistinctPresets + Sql::FromPresetId);
    EXPECT_TRUE(plain.Values().empty());

    const SqlStatement rank = PresetBrowserModel::BuildSearchRankColumn("Bass");
    // The text starts with a comma because it is appended to a finished column list.
    EXPECT_EQ(rank.Text(), ", CASE WHEN LOWER(pi.name) LIKE ? THEN 1 WHEN LOWER(pi.comment) LIKE ? THEN 2 END "
                           "search_found ");
    // The pattern is bound once for each of the two placeholders, name and comment.
    EXPECT_EQ(TextValues(rank), (std::vector<std::string>{"%bass%", "%bass%"}));
    // Only A to Z are lower-cased; a quote stays one quote, it is a value.
    EXPECT_EQ(TextValues(PresetBrowserModel::BuildSearchRankColumn("Rock'n")),
              (std::vector<std::string>{"%rock'n%", "%rock'n%"}));
    // The two escaped bytes are one UTF-8 letter and stay as they are, while X becomes x. The
    // percent sign of the input is kept and the closing one follows it, hence two at the end.
    EXPECT_EQ(PresetBrowserModel::SearchPattern("\xC3\x84X_1%"), "%\xC3\x84x_1%%");
    EXPECT_EQ(PresetBrowserModel::SearchPattern("Rock'n Roll"), "%rock'n roll%");

    const SqlStatement select = PresetBrowserModel::BuildPresetListSelect("Bass");
    // The rank has to stand between the select list and FROM.
    EXPECT_EQ(select.Text(), Sql::SelectDistinctPresets + rank.Text() + Sql::FromPresetId);
    EXPECT_EQ(select.Values().size(), 2u);
}

TEST(PresetQueryComposition, ConditionsJoinWithWhereThenAnd)
{
    SqlStatement where;
    // The empty condition is skipped and does not count as the first: "a" gets WHERE, "b" and "c"
    // get AND.
    for (const char* condition : {"a", "", "b", "c"})
        AppendSqlCondition(where, SqlStatement(condition));
    EXPECT_EQ(where.Text(), " WHERE a AND b AND c");

    SqlStatement bound;
    AppendSqlCondition(bound, SqlStatement(""));
    AppendSqlCondition(bound, SqlStatement("p.name = ?", {"O'Hara"}));
    // Two values become the text "?,?" and travel with it, so with the name before them the
    // statement holds three. Only the joining is tested here; this text is never executed.
    AppendSqlCondition(bound, JoinPlaceholders(",", SqlValues{1, 2}));
    EXPECT_EQ(bound.Text(), " WHERE p.name = ? AND ?,?");
    EXPECT_EQ(bound.Values().size(), 3u);
    EXPECT_TRUE(JoinPlaceholders(",", {}).Empty());

    // The separator carries the inner quotes and the caller supplies the outer pair. The escape
    // function runs on each item before joining, so b'c becomes b''c and the separator's own
    // quotes stay single.
    EXPECT_EQ(JoinStrings("', '", {"a", "b'c"}, EscapeSqlQuotes), "a', 'b''c");
    EXPECT_EQ(JoinStrings(",", {"x"}), "x");
    EXPECT_EQ(JoinStrings(",", {}), "");
}

class PresetFragmentsTest : public BrowserDatabaseTest {};

TEST_F(PresetFragmentsTest, EveryFragmentAndComposedStatementIsAccepted)
{
    const uint32_t instrument = 5;
    // Each statement binds exactly the values listed beside it, in the order of its placeholders.
    // The fragments follow each other without added blanks, so one that lost its leading or
    // trailing blank would fuse two words and fail here.
    const std::vector<SqlStatement> statements = {
        SqlStatement(Sql::SelectDistinctPresets + Sql::FromPresetId + Sql::PresetListJoins, {instrument}),
        SqlStatement(Sql::SelectPresets + Sql::FromPresetId + Sql::PresetListJoins + Sql::JoinTags + Sql::JoinMetadata +
                         Sql::JoinPresetCharacteristics + " WHERE " + Sql::VisibleInBrowser,
                     {instrument}),
        SqlStatement(Sql::SelectVariationParts + Sql::FromPresetId + Sql::JoinVariations),
        SqlStatement(Sql::SelectDistinctPresets + Sql::FromPresetId + Sql::JoinTypes + Sql::JoinSubtypes +
                     Sql::JoinInstruments + Sql::JoinPacks + Sql::JoinVariations + Sql::JoinArtists +
                     Sql::JoinSoundDesigners + Sql::JoinFeatured,
                     {instrument}),
        SqlStatement(Sql::SelectCharacteristics),
        SqlStatement(Sql::SelectCharacteristics + Sql::JoinCharacteristicPresets),
        SqlStatement(Sql::SelectPresetCharacteristics, {1}),
        SqlStatement(Sql::SelectPackName, {1}),
        SqlStatement(Sql::SelectPresetDetails),
        SqlStatement(Sql::CountPresets, {instrument}),
        PresetListQuery::Compose({}),
        PresetListQuery::Compose({"Rock'n", 3, true, true, 5, true, 2, true, false}),
        PresetListQuery::Compose({}, PresetListQuery::Characteristics({"Dark", "Warm"})),
    };
    // A result of 0 means that SQLite accepted the statement; an unknown table, column or alias
    // gives another code.
    for (const SqlStatement& statement : statements)
        EXPECT_EQ(mModel.GetDatabase().execute(statement), 0) << statement.Text();
    // Every sort column, with every clause of the ORDER BY present.
    for (int column = 0; column <= 7; ++column)
        EXPECT_EQ(mModel.GetDatabase().execute(PresetListQuery::Compose({"x", 0, true, true, column, false, 2})), 0)
            << column;
    EXPECT_EQ(mLog.Count("failed"), 0u) << mLog.All();
}

TEST_F(PresetFragmentsTest, ResultColumnsAreAtTheirPositions)
{
    // The column names arrive through a row callback, so at least one preset must match. "Pad" is
    // found by "pad" because both sides are lower-cased.
    Add(Identity("Pad", "Bank"));
    std::vector<std::string> names;
    // Assigning replaces the list on each row, so several rows would still leave one set of names.
    // Returning 0 lets the query go on.
    const auto readNames = [](void* user, int columnCount, char**, char** columnNames) -> int {
        auto& list = *static_cast<std::vector<std::string>*>(user);
        list.assign(columnNames, columnNames + columnCount);
        return 0;
    };
    ASSERT_EQ(mModel.GetDatabase().execute(PresetListQuery::Compose({"pad"}), readNames, &names), 0);
    // Code that reads rows by position depends on this order. The name variation_idx occurs three
    // times, at positions 16, 19 and 20 counted from 0, so a lookup by name could not tell them
    // apart. The column search_found comes last and is there only because the query has a search
    // text.
    const std::vector<std::string> expected = {
        "key_id", "pName", "typeName", "pkName", "pKey", "pPath", "sdName", "packName", "subtypeName", "iName",
        "pID", "instrument_key", "favorite", "factory", "mode", "featured_idx", "variation_idx",
        "instrument_key_part1", "instrument_key_part2", "variation_idx", "variation_idx", "instrument_version",
        "instrument_version_part1", "instrument_version_part2", "polyvane_factory", "artistName", "search_found"};
    EXPECT_EQ(names, expected);
}

} // namespace
