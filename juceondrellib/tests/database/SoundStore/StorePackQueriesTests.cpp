// The pack lists and genre filters of the store over a fixture catalogue.
#include "BrowserDatabaseFixture.h"

#include "SoundStore/StorePackQueries.h"

#include <regex>

namespace {

namespace Queries = Ondrel::JuceOndrelLib::StorePackQueries;
using Queries::PackListMode;

std::string OneSpaced(const std::string& text)
{
    return std::regex_replace(std::regex_replace(text, std::regex(" +"), " "), std::regex("^ | $"), "");
}

std::vector<long long> Integers(const Ondrel::JuceOndrelLib::SqlStatement& statement)
{
    std::vector<long long> values;
    for (const auto& value : statement.Values())
        values.push_back(std::get<int64_t>(value.Get()));
    return values;
}

class StorePackQueriesTest : public BrowserDatabaseTest {
protected:
    StorePackQueriesTest()
    {
        // Genres 1 Rock (10 Punk, 11 Rock'n'Roll), 2 Jazz (20 Swing).
        Execute("INSERT INTO Genres (key_id, name) VALUES (1, 'Rock'), (2, 'Jazz')");
        Execute("INSERT INTO SubGenres (key_id, genre_id, name) VALUES (10, 1, 'Punk'), (11, 1, 'Rock''n''Roll'), "
                "(20, 2, 'Swing')");
        AddPack(1, "Punk Pack", "2024-01-01", "$10", "$10", "", 0, 0, {10});
        AddPack(2, "Roller's Pack", "2024-02-01", "$10", "$10", "", 0, 0, {11});
        AddPack(3, "Swing Pack", "2024-03-01", "$5", "$10", "", 0, 0, {20});
        AddPack(4, "Both Pack", "2024-04-01", "$10", "$10", "-20%", 0, 0, {10, 11});
        AddPack(5, "Gift Pack", "2024-05-01", "", "", "", 1, 0, {});
        AddPack(6, "Now Free", "2024-06-01", "$10", "$10", "", 0, 1, {});
    }
    void AddPack(int id, const std::string& name, const std::string& date, const std::string& price,
                 const std::string& basePrice, const std::string& discount, int isFree, int isCurrentlyFree,
                 const std::vector<int>& subgenres)
    {
        ASSERT_EQ(0, Execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, "
                             "issued_on, price, base_price, discount, is_free, is_currently_free) VALUES "
                             "(?, ?, ?, '', '', ?, ?, ?, ?, ?, ?)",
                             {id, kOwnId, name, date, price, basePrice, discount, isFree, isCurrentlyFree}));
        for (int sub : subgenres)
            ASSERT_EQ(0, Execute("INSERT INTO Purchasable_Packs_SubGenres VALUES (?, ?)", {id, sub}));
    }
    std::vector<std::string> Names(const SqlStatement& statement)
    {
        std::vector<std::string> names;
        mModel.GetDatabase().execute(statement, Database::RowsToNameList, &names);
        return names;
    }
    Queries::PackNamesQuery ListQuery(PackListMode mode, const SqlStatement& genreCondition = {})
    {
        Queries::PackNamesQuery query;
        query.instrumentId = kOwnId;
        query.mode = mode;
        if (!genreCondition.Empty()) {
            query.where = SqlStatement(" WHERE ");
            query.where += genreCondition;
        }
        return query;
    }
    SqlStatement Genres(const std::vector<std::string>& genres, const std::vector<std::string>& subgenres)
    {
        return Queries::BuildGenreSelectionClause(mModel.GetDatabase(), genres, subgenres, " OR ");
    }
};

TEST_F(StorePackQueriesTest, AllPacksStatementOfOneGenreBindsItsValues)
{
    const SqlStatement genre("(sg.genre_id=?)", {3});
    Queries::PackNamesQuery query = ListQuery(PackListMode::All, genre);
    query.instrumentId = 5;
    const SqlStatement statement = Queries::BuildPackNamesQuery(query);
    EXPECT_EQ("SELECT DISTINCT pp.name FROM Purchasable_Packs pp LEFT JOIN Purchasable_Packs_SubGenres ppg ON "
              "ppg.product_id = pp.product_id LEFT JOIN Subgenres sg ON sg.key_id = ppg.subgenre_id LEFT JOIN "
              "Genres g ON g.key_id = sg.genre_id WHERE (sg.genre_id=?) AND pp.instrument_id = ? ORDER BY "
              "date(pp.issued_on) DESC",
              OneSpaced(statement.Text()));
    EXPECT_EQ((std::vector<long long>{3, 5}), Integers(statement));
}

TEST_F(StorePackQueriesTest, GenreSelectionsRestrictTheLists)
{
    struct Case {
        std::vector<std::string> genres;
        std::vector<std::string> subgenres;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // No selection: every pack, newest first, each once.
        {{}, {}, {"Now Free", "Gift Pack", "Both Pack", "Swing Pack", "Roller's Pack", "Punk Pack"}},
        {{"Rock"}, {}, {"Both Pack", "Roller's Pack", "Punk Pack"}},
        // A genre with one of its subgenres: that subgenre only.
        {{"Rock"}, {"Rock'n'Roll"}, {"Both Pack", "Roller's Pack"}},
        // A genre with another genre's subgenre: the packs of either.
        {{"Jazz"}, {"Punk"}, {"Both Pack", "Swing Pack", "Punk Pack"}},
        {{}, {"Swing"}, {"Swing Pack"}},
        {{"Nothing'"}, {}, {"Now Free", "Gift Pack", "Both Pack", "Swing Pack", "Roller's Pack", "Punk Pack"}},
    };
    for (const Case& testCase : cases) {
        const SqlStatement condition = Genres(testCase.genres, testCase.subgenres);
        EXPECT_EQ(testCase.expected, Names(Queries::BuildPackNamesQuery(ListQuery(PackListMode::All, condition))))
            << condition.Text();
    }
    EXPECT_EQ("(sg.genre_id=? OR ppg.subgenre_id=?)", Genres({"Jazz"}, {"Punk"}).Text());
}

TEST_F(StorePackQueriesTest, PromotionAndFreeLists)
{
    EXPECT_EQ((std::vector<std::string>{"Now Free", "Both Pack", "Swing Pack"}),
              Names(Queries::BuildPackNamesQuery(ListQuery(PackListMode::Promos))));
    EXPECT_EQ((std::vector<std::string>{"Gift Pack"}),
              Names(Queries::BuildPackNamesQuery(ListQuery(PackListMode::Free))));
    EXPECT_EQ((std::vector<std::string>{"Swing Pack"}),
              Names(Queries::BuildPackNamesQuery(ListQuery(PackListMode::Promos, Genres({"Jazz"}, {})))));
}

TEST_F(StorePackQueriesTest, ProductIdMapHoldsEveryPackWhateverTheList)
{
    Execute("UPDATE Purchasable_Packs SET icons_folder = 'icons'");
    const auto ids = Queries::ReadPackProductIds(mModel.GetDatabase(),
                                                 Queries::BuildPackNamesQuery(ListQuery(PackListMode::Free)));
    EXPECT_EQ(6u, ids.productIdByName.size());
    EXPECT_EQ(2, ids.productIdByName.at("Roller's Pack"));
    EXPECT_EQ("icons", ids.iconsFolder);
}

TEST_F(StorePackQueriesTest, PackSelectionClause)
{
    std::string joins;
    Database& database = mModel.GetDatabase();
    EXPECT_EQ("1=0", Queries::BuildPackSelectionClause(database, {}, kOwnId, true, " OR ", joins).Text());
    EXPECT_TRUE(Queries::BuildPackSelectionClause(database, {}, kOwnId, false, " OR ", joins).Empty());
    EXPECT_TRUE(Queries::BuildPackSelectionClause(database, {"Not a pack"}, kOwnId, true, " OR ", joins).Empty());
    EXPECT_TRUE(joins.empty());

    const SqlStatement clause =
        Queries::BuildPackSelectionClause(database, {"Roller's Pack", "Swing Pack"}, kOwnId, true, " OR ", joins);
    EXPECT_EQ("(prod_ids.product_id=? OR prod_ids.product_id=?)", clause.Text());
    EXPECT_EQ((std::vector<long long>{2, 3}), Integers(clause));
    EXPECT_EQ(" LEFT OUTER JOIN Preset_ProductIds prod_ids ON pi.key_id = prod_ids.preset_key ", joins);
}

TEST_F(StorePackQueriesTest, GenreAndSubgenreListsFollowTheSearchedPacks)
{
    auto genres = Names(Queries::BuildGenreNamesQuery("g", {}, {}));
    std::sort(genres.begin(), genres.end());
    EXPECT_EQ((std::vector<std::string>{"Jazz", "Rock"}), genres);
    SqlStatement where(" WHERE pp.name = ?", {std::string("Swing Pack")});
    EXPECT_EQ((std::vector<std::string>{"Jazz"}), Names(Queries::BuildGenreNamesQuery("g", {}, where)));
    EXPECT_EQ((std::vector<std::string>{"Swing"}), Names(Queries::BuildSubgenreNamesQuery("sg", {}, where)));
    EXPECT_EQ(3u, Names(Queries::BuildSubgenreNamesQuery("sg", {}, {})).size());
}

} // namespace
