// The store's catalogue work of one list refresh over 500 packs in 20 genres.
#include "StoreTablesBenchSupport.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "SoundStore/StoreCatalogue.h"
#include "SoundStore/StorePackQueries.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
namespace Queries = StorePackQueries;

// Runs the store's list queries directly on the model, without controller or page, so their cost
// can be told apart from that of the user interface. StoreDatabase fills the tables once; each
// iteration then rebuilds the pack map, builds the SQL statements anew and reads their results.
// Statement building is therefore part of the measured time.
constexpr int kPacks = 500;
constexpr int kGenres = 20;
constexpr int kSubgenresPerGenre = 3;
constexpr int32_t kOwnId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);

struct StoreDatabase {
    StoreDatabase() : model(folder.Path() + "/db.db3")
    {
        // The tables have to exist before the transaction below inserts into them.
        model.EnsureSchema();
        Database& database = model.GetDatabase();
        database.BeginTransaction();
        model.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        OrvexBench::FillStoreTables(database, kPacks, kGenres, kSubgenresPerGenre);
        database.CommitTransaction();
    }
    // Declared before model, because members are initialised in this order and the model's
    // database path comes from the folder.
    TemporaryFolder folder;
    PresetBrowserModel model;
};

// The data side of a list refresh with a search and one genre selected: the
// pack map, the genre condition, the three pack lists with their product ids,
// and the genre and subgenre lists.
void BM_StoreListsRefreshWithSearch(benchmark::State& state)
{
    StoreDatabase store;
    Database& database = store.model.GetDatabase();
    StoreCatalogue catalogue(store.model, kOwnId);
    // LIKE pattern that matches text containing "ack 1", so "Pack 1" and "Pack 120" match and
    // "Pack 21" does not.
    const std::string pattern = "%ack 1%";
    for (auto _ : state) {
        catalogue.RebuildPackMap();
        // A match in the name ranks 1, one in the baseline 2, and no match 0. The pattern is
        // passed twice, once for each placeholder.
        SqlStatement rank(", (CASE WHEN pp.name LIKE ? THEN 1 WHEN pp.baseline LIKE ? THEN 2 ELSE 0 END) AS "
                          "search_found",
                          {pattern, pattern});
        // SQL takes 0 as false, so this condition drops the packs without a match, and the
        // ascending order below puts name matches ahead of baseline matches.
        SqlStatement where(" WHERE search_found ");
        size_t names = 0;
        const SqlStatement genre = Queries::BuildGenreSelectionClause(database, {"Genre 3"}, {}, " OR ");
        for (const auto mode : {Queries::PackListMode::All, Queries::PackListMode::Promos, Queries::PackListMode::Free}) {
            Queries::PackNamesQuery query;
            query.extraColumns = rank;
            query.where = where;
            // The genre condition applies to the All and Promos lists; the Free list is narrowed
            // by the search alone.
            if (mode != Queries::PackListMode::Free) {
                query.where += " AND ";
                query.where += genre;
            }
            query.instrumentId = kOwnId;
            query.mode = mode;
            query.orderPrefix = " search_found ASC";
            const SqlStatement list = Queries::BuildPackNamesQuery(query);
            // The same statement runs twice, once for the product ids and once for the names in
            // order, so both reads count in the measured time.
            names += Queries::ReadPackProductIds(database, list).productIdByName.size();
            std::vector<std::string> listed;
            database.execute(list, Database::RowsToNameList, &listed);
            names += listed.size();
        }
        std::vector<std::string> filters;
        database.execute(Queries::BuildGenreNamesQuery("g", rank, where), Database::RowsToNameList, &filters);
        database.execute(Queries::BuildSubgenreNamesQuery("sg", rank, where), Database::RowsToNameList, &filters);
        // The sums use every query's result, which keeps the compiler from treating the reads as
        // unused.
        benchmark::DoNotOptimize(names + filters.size());
    }
}
BENCHMARK(BM_StoreListsRefreshWithSearch)->Unit(benchmark::kMillisecond);

} // namespace
