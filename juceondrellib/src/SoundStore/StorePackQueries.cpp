/*
 * Builds the SQL text and bound values for the store's pack, genre and subgenre lists, and turns
 * selected names into conditions for such lists. Most builders are pure: they append fragments in
 * text order, so a value's position in the statement matches its placeholder. The search parts
 * work as a pair, the rank column defining search_found and the condition testing it, so a caller
 * passes both or neither. The two selection clauses and the product id reader also query the
 * database while they run, resolving names to ids first and then emitting terms on those ids.
 */
#include "SoundStore/StorePackQueries.h"

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <algorithm>
#include <set>

namespace Ondrel::JuceOndrelLib::StorePackQueries {

namespace {

// The most names or ids one selection turns into terms.
constexpr size_t kMaxSelected = 1000;

// The texts hold bare conditions without WHERE or AND, because BuildPackNamesQuery chooses the
// joining word. An empty text means no restriction.
const char* ListFilter(PackListMode mode)
{
    switch (mode) {
    case PackListMode::Promos:
        // The outer parentheses keep the OR parts together when the caller puts AND in front;
        // without them a discounted pack of another instrument would pass.
        return "(is_currently_free=1 OR NOT discount='' OR price != base_price)";
    case PackListMode::Free:
        return "is_free=1";
    case PackListMode::All:
        break;
    }
    return "";
}

// Names past the first kMaxSelected are dropped without notice, which caps how many placeholders
// one IN list can get.
SqlValues Bounded(const std::vector<std::string>& names)
{
    SqlValues values;
    for (const std::string& name : names) {
        if (values.size() >= kMaxSelected)
            break;
        values.emplace_back(name);
    }
    return values;
}

// Runs the statement and collects its first column. NULL values are skipped, and once kMaxSelected
// texts are held the remaining rows are read but not kept, since the handler answers 0 in every
// case.
std::vector<std::string> ReadFirstColumn(Database& database, const SqlStatement& statement)
{
    Database::TextRows rows;
    database.execute(statement, [](void* user, int columnCount, char** texts, char**) -> int {
        auto& list = *static_cast<Database::TextRows*>(user);
        if (columnCount >= 1 && texts[0] != nullptr && list.texts.size() < kMaxSelected)
            list.texts.emplace_back(texts[0]);
        return 0;
    }, &rows);
    return rows.texts;
}

// "(column=? joinWord column=? ...)" over the ids, or empty.
SqlStatement IdTerms(const std::string& column, const std::string& joinWord, const std::vector<std::string>& ids)
{
    // With column "sg.genre_id", join word " OR " and ids "3" and "7" this gives "(sg.genre_id=?
    // OR sg.genre_id=?)" with the values 3 and 7. The join word must bring its own spaces, as none
    // are added here.
    SqlStatement terms;
    for (const std::string& id : ids) {
        // An empty statement marks the first term, so it gets the opening parenthesis and later
        // ones get the join word.
        terms += terms.Empty() ? "(" : joinWord;
        terms += column + "=";
        terms.Bind(static_cast<long long>(Database::ColumnToInt(id.c_str())));
    }
    // Without ids no parenthesis was opened, so the result stays empty and callers can test it
    // with Empty().
    if (!terms.Empty())
        terms += ")";
    return terms;
}

// The table name is pasted into the text because SQL cannot bind identifiers, so it must be a
// literal from this code; the names are bound.
SqlStatement KeyIdsOf(const char* table, const std::vector<std::string>& names)
{
    SqlStatement statement(std::string("SELECT key_id FROM ") + table + " WHERE name IN(");
    statement += JoinPlaceholders(",", Bounded(names));
    statement += ")";
    return statement;
}

// Inner select shared by the genre and subgenre lists. The rank column has to be selected here
// because the where text refers to it by its alias search_found.
SqlStatement SearchedPacks(const SqlStatement& extraColumns, const SqlStatement& where)
{
    SqlStatement inner("SELECT pp.product_id ");
    inner += extraColumns;
    inner += " FROM Purchasable_Packs pp ";
    inner += where;
    return inner;
}

} // namespace

SqlStatement BuildPackSearchRankColumn(const std::string& alias, const std::string& search)
{
    if (search.empty())
        return {};
    const std::string pattern = PresetBrowserModel::SearchPattern(search);
    static const char* const kColumns[] = {"name", "baseline", "sound_designer", "description", "parents"};
    // The CASE has no ELSE, so a pack that matches no column gets NULL, and " WHERE search_found "
    // then drops it. Matches get 1 to 5, which count as true and also sort name hits first.
    SqlStatement column(", CASE");
    int rank = 1;
    for (const char* name : kColumns) {
        column += std::string(" WHEN LOWER(") + alias + "." + name + ") LIKE ";
        // The same pattern is bound once per column, so a search adds five values to the
        // statement.
        column.Bind(pattern);
        column += " THEN " + std::to_string(rank++);
    }
    column += " END search_found ";
    return column;
}

SqlStatement BuildPackSearchCondition(const std::string& search)
{
    return search.empty() ? SqlStatement() : SqlStatement(" WHERE search_found ");
}

SqlStatement BuildPackNamesQuery(const PackNamesQuery& query)
{
    const std::string& a = query.alias;
    SqlStatement statement(query.prefix + "SELECT DISTINCT " + a + ".name ");
    statement += query.extraColumns;
    statement += " FROM Purchasable_Packs " + a;
    // LEFT JOINs keep packs that have no subgenre or genre. A pack with several subgenres comes
    // back as several rows, which DISTINCT folds into one. The aliases ppg and sg are also the
    // ones BuildGenreSelectionClause uses in its terms, so they must stay in step.
    statement += " LEFT JOIN Purchasable_Packs_SubGenres ppg ON ppg.product_id = " + a + ".product_id ";
    statement += "LEFT JOIN Subgenres sg ON sg.key_id = ppg.subgenre_id ";
    statement += "LEFT JOIN Genres g ON g.key_id = sg.genre_id ";
    // A where text brings its own WHERE, so later conditions must start with AND; without one, the
    // first added condition supplies the WHERE. For alias pp, mode Free and no search the tail
    // reads " WHERE pp.instrument_id = ? AND is_free=1 ORDER BY date(pp.issued_on) DESC".
    bool first = query.where.Empty();
    if (!first) {
        statement += " ";
        statement += query.where;
    }
    const auto addCondition = [&](const SqlStatement& condition) {
        statement += first ? " WHERE " : " AND ";
        statement += condition;
        first = false;
    };
    SqlStatement instrument(a + ".instrument_id = ?");
    // The text already contains its "?", so the statement is rebuilt with the value attached; Bind
    // would add a second placeholder.
    instrument = SqlStatement(instrument.Text(), {query.instrumentId});
    addCondition(instrument);
    const std::string filter = ListFilter(query.mode);
    if (!filter.empty())
        addCondition(SqlStatement(filter));
    statement += " ORDER BY ";
    // The prefix goes before the date, so while searching the rank decides first and the issue
    // date orders packs of equal rank.
    if (!query.orderPrefix.empty())
        statement += query.orderPrefix + ", ";
    statement += "date(" + a + ".issued_on) DESC";
    return statement;
}

SqlStatement BuildGenreNamesQuery(const std::string& alias, const SqlStatement& extraColumns,
                                  const SqlStatement& where)
{
    SqlStatement statement("SELECT DISTINCT " + alias + ".name FROM (");
    // The packs are searched in a subquery first, then joined to their genres. Inner joins leave
    // out packs without a genre, and DISTINCT lists a genre once however many packs carry it.
    statement += SearchedPacks(extraColumns, where);
    statement += ") AS res JOIN Purchasable_Packs_SubGenres ppg ON res.product_id = ppg.product_id JOIN SubGenres "
                 "sg ON sg.key_id = ppg.subgenre_id JOIN Genres " +
                 alias + " ON sg.genre_id = " + alias + ".key_id ";
    return statement;
}

SqlStatement BuildSubgenreNamesQuery(const std::string& alias, const SqlStatement& extraColumns,
                                     const SqlStatement& where)
{
    SqlStatement statement("SELECT DISTINCT " + alias + ".name FROM (");
    statement += SearchedPacks(extraColumns, where);
    statement += ") AS res JOIN Purchasable_Packs_SubGenres ppg ON res.product_id = ppg.product_id JOIN SubGenres " +
                 alias + " ON sg.key_id = ppg.subgenre_id JOIN Genres g ON g.key_id = " + alias + ".genre_id ";
    return statement;
}

PackProductIds ReadPackProductIds(Database& database, const SqlStatement& listQuery)
{
    PackProductIds result;
    // The list query sits on the right of a LEFT JOIN, so it filters nothing out; it must yield a
    // column called name for the ON clause.
    SqlStatement statement("SELECT DISTINCT p.name, p.product_id, p.icons_folder FROM Purchasable_Packs p LEFT JOIN (");
    statement += listQuery;
    statement += ") AS r ON r.name = p.name";
    database.execute(statement, [](void* user, int columnCount, char** texts, char**) -> int {
        auto& target = *static_cast<PackProductIds*>(user);
        if (columnCount < 3)
            return 0;
        // If two rows share a name the later product id replaces the earlier one. A row lacking a
        // name or id can still supply the icons folder below.
        if (texts[0] != nullptr && texts[1] != nullptr)
            target.productIdByName[texts[0]] = Database::ColumnToInt(texts[1]);
        if (texts[2] != nullptr)
            target.iconsFolder = texts[2];
        return 0;
    }, &result);
    return result;
}

SqlStatement BuildPackSelectionClause(Database& database, const std::vector<std::string>& selectedPacks,
                                      int32_t instrumentId, bool storeOpen, const std::string& joinWord,
                                      std::string& joins)
{
    // Nothing selected is settled before any database access, and `joins` stays as it was.
    if (selectedPacks.empty())
        return storeOpen ? SqlStatement("1=0") : SqlStatement();
    SqlStatement query("SELECT product_id FROM Purchasable_Packs WHERE name IN (");
    query += JoinPlaceholders(",", Bounded(selectedPacks));
    query += ") AND instrument_id = ";
    query.Bind(instrumentId);
    const std::vector<std::string> ids = ReadFirstColumn(database, query);
    // When no selected name belongs to this instrument, the result is empty and no join is added,
    // so the preset query gets no pack restriction from here.
    if (ids.empty())
        return {};
    // The join refers to the alias pi, which the caller's preset query must define, and the terms
    // returned below depend on prod_ids, so the condition and the join have to be used together.
    joins += " LEFT OUTER JOIN Preset_ProductIds prod_ids ON pi.key_id = prod_ids.preset_key ";
    return IdTerms("prod_ids.product_id", joinWord, ids);
}

SqlStatement BuildGenreSelectionClause(Database& database, const std::vector<std::string>& selectedGenres,
                                       const std::vector<std::string>& selectedSubgenres,
                                       const std::string& joinWord)
{
    std::vector<std::string> genres(selectedGenres);
    std::sort(genres.begin(), genres.end());
    const std::set<std::string> subs(selectedSubgenres.begin(), selectedSubgenres.end());
    // A genre with one of its subgenres selected narrows to that subgenre.
    genres.erase(std::remove_if(genres.begin(), genres.end(),
                                [&](const std::string& genre) {
                                    // Runs one query per selected genre to list its subgenres.
                                    // With an OR join word, a genre left in beside its own
                                    // subgenre would let through the packs of its other subgenres
                                    // too.
                                    SqlStatement query("SELECT Subgenres.name FROM Subgenres JOIN Genres ON "
                                                       "Genres.key_id=Subgenres.genre_id WHERE Genres.name=?");
                                    query = SqlStatement(query.Text(), {genre});
                                    for (const std::string& sub : ReadFirstColumn(database, query))
                                        if (subs.count(sub) != 0)
                                            return true;
                                    return false;
                                }),
                 genres.end());
    // Names are resolved to key ids only after the narrowing, so a dropped genre adds no term.
    const SqlStatement genreTerms =
        genres.empty() ? SqlStatement() : IdTerms("sg.genre_id", joinWord, ReadFirstColumn(database, KeyIdsOf("Genres", genres)));
    std::vector<std::string> sortedSubs(subs.begin(), subs.end());
    const SqlStatement subTerms = sortedSubs.empty()
        ? SqlStatement()
        : IdTerms("ppg.subgenre_id", joinWord, ReadFirstColumn(database, KeyIdsOf("SubGenres", sortedSubs)));
    if (genreTerms.Empty())
        return subTerms;
    if (subTerms.Empty())
        return genreTerms;
    // One parenthesised list: the genre terms' ")" and the subgenre terms' "(" go.
    SqlStatement joined(genreTerms.Text().substr(0, genreTerms.Text().size() - 1), genreTerms.Values());
    joined += joinWord;
    joined += SqlStatement(subTerms.Text().substr(1), subTerms.Values());
    return joined;
}

} // namespace Ondrel::JuceOndrelLib::StorePackQueries
