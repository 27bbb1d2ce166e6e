#pragma once

// The result-list statement as the browser composes it from the model's
// pieces, for tests and benchmarks: select (with the search rank), the fixed
// joins with the plug-in's instrument bound, extra joins, the visibility and
// instrument conditions, further conditions, a tail and the ORDER BY.
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/database/queries/ResultListSelect.h"

#include <string>
#include <vector>

namespace PresetListQuery {

using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SqlStatement;

struct Filters {
    std::string extraJoins;
    std::vector<SqlStatement> conditions;
    std::string tail; // GROUP BY
};

inline SqlStatement Compose(const PresetBrowserModel::ListSettings& settings, const Filters& filters = {})
{
    namespace Sql = Ondrel::JuceOndrelLib::PresetSql;
    const uint32_t instrument = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
    SqlStatement statement =
        Ondrel::JuceOndrelLib::BuildResultListSelect(settings.searchText, !filters.extraJoins.empty());
    statement += SqlStatement(Sql::PresetListJoins, {instrument});
    statement += filters.extraJoins;
    SqlStatement where;
    AppendSqlCondition(where, SqlStatement(Sql::VisibleInBrowser));
    AppendSqlCondition(where, SqlStatement("(pi.instrument_key=?)", {instrument}));
    for (const SqlStatement& condition : filters.conditions)
        AppendSqlCondition(where, condition);
    if (!settings.searchText.empty())
        AppendSqlCondition(where, SqlStatement(" search_found "));
    statement += where;
    statement += filters.tail;
    statement += PresetBrowserModel::BuildOrderBy(settings.favoritesFirst, settings.featuredFirst, settings.sortColumn,
                                                  settings.sortDescending, settings.secondaryColumn,
                                                  settings.secondaryDescending, !settings.searchText.empty());
    return statement;
}

// Runs the statement into the model's result rows, read as typed rows (or
// as texts, the row handler form of the other statements).
inline int Run(PresetBrowserModel& model, const SqlStatement& statement, bool typedRows = true)
{
    model.ResultRows().clear();
    if (typedRows)
        return model.GetDatabase().executeTyped(statement, Ondrel::JuceOndrelLib::AppendTypedResultRow, &model);
    return model.GetDatabase().execute(statement, Ondrel::JuceOndrelLib::AppendResultRow, &model);
}

// The characteristics filter: presets that carry every one of the names.
inline Filters Characteristics(const std::vector<std::string>& names)
{
    Filters filters;
    filters.extraJoins = " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                         "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = "
                         "ct0.key_id ";
    SqlStatement condition("c0.name IN ( ");
    condition += JoinPlaceholders(" , ", Ondrel::JuceOndrelLib::SqlValues(names.begin(), names.end()));
    condition += " )";
    filters.conditions.push_back(condition);
    filters.tail = " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(names.size()) + " ";
    return filters;
}

} // namespace PresetListQuery
