#pragma once

#include "PresetBrowser/database/connection/SqlStatement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Database;

// The statements behind the store's pack lists and genre filters. Names,
// ids and the search reach SQL only as bound values.
namespace StorePackQueries {

// Which packs a pack list shows.
enum class PackListMode : int32_t { All = 0, Promos = 2, Free = 5 };

struct PackNamesQuery {
    std::string alias = "pp";
    // The search rank column (", ... AS search_found") and the where text that
    // uses it (" WHERE search_found ..."), with the genre condition; both may be empty.
    SqlStatement extraColumns;
    SqlStatement where;
    std::string prefix;
    int32_t instrumentId = 0;
    PackListMode mode = PackListMode::All;
    // Put before the date order (" search_found ASC" while searching).
    std::string orderPrefix;
};

// The search rank column of the packs under `alias`: 1 when the name holds
// the text, else 2 the baseline, 3 the sound designer, 4 the description,
// 5 the parents (ASCII letters in any case); empty for an empty search.
SqlStatement BuildPackSearchRankColumn(const std::string& alias, const std::string& search);
// What keeps the packs the search finds: " WHERE search_found ", empty
// for an empty search.
SqlStatement BuildPackSearchCondition(const std::string& search);

// The names of the packs of the list, newest issue date first.
SqlStatement BuildPackNamesQuery(const PackNamesQuery& query);
// The genres or subgenres of the packs that the search (extraColumns, where) matches.
SqlStatement BuildGenreNamesQuery(const std::string& alias, const SqlStatement& extraColumns,
                                  const SqlStatement& where);
SqlStatement BuildSubgenreNamesQuery(const std::string& alias, const SqlStatement& extraColumns,
                                     const SqlStatement& where);

// Pack name -> product id of every pack of the table (listed by `listQuery` or not),
// and the icons folder of the last row that has one.
struct PackProductIds {
    std::map<std::string, int32_t> productIdByName;
    std::string iconsFolder;
};
PackProductIds ReadPackProductIds(Database& database, const SqlStatement& listQuery);

// The condition the selected packs put on the store's preset query, and the
// join it needs (appended to `joins`). No pack selected: "1=0" while the store
// is open (its preset list stays empty), else nothing.
SqlStatement BuildPackSelectionClause(Database& database, const std::vector<std::string>& selectedPacks,
                                      int32_t instrumentId, bool storeOpen, const std::string& joinWord,
                                      std::string& joins);

// The condition the selected genres and subgenres put on the pack lists: a
// genre with a selected subgenre of its own is narrowed to that subgenre.
SqlStatement BuildGenreSelectionClause(Database& database, const std::vector<std::string>& selectedGenres,
                                       const std::vector<std::string>& selectedSubgenres,
                                       const std::string& joinWord);

} // namespace StorePackQueries

} // namespace Ondrel::JuceOndrelLib
