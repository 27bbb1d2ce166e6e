/*
 * Builds the instrument list's query and its filter condition, with special handling for excluded
 * instruments and "Multi". Images are looked up by the instrument's name, while the list shows
 * aliases, so the alias is translated first.
 */
#include "FilterVariationsController.h"

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel::JuceOndrelLib {

SqlStatement FilterVariationsController::BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                                                 const std::string& alias,
                                                                 const SqlStatement& extraColumns,
                                                                 const std::string& prefix) const
{
    SqlStatement query =
        NamesQueryFrame(prefix, "SELECT DISTINCT " + alias + ".display_name as name0 ", extraColumns, joins, where);
    // An empty table still gives the list one (empty) value.
    SqlValues excluded;
    for (const auto& entry : InstrumentCatalogue::ExcludedInstruments())
        excluded.emplace_back(entry.first);
    if (excluded.empty())
        excluded.emplace_back("");
    // Starts with AND, so the framed query must already end inside a WHERE clause. The keys are
    // passed as bound values, one placeholder each.
    query += " AND pi.instrument_key NOT IN (";
    query += JoinPlaceholders(",", excluded);
    query += ")";
    return query;
}

std::string FilterVariationsController::GetItemImagePath(const std::string& name)
{
    return SmartFilledController::GetItemImagePath(InstrumentCatalogue::GetNameFromAlias(name));
}

SqlStatement FilterVariationsController::FilterCategoryCondition(const std::string& separator,
                                                                 std::string& joins) const
{
    // Applies only when "Multi" is the sole selection; together with other names the base
    // condition is used for the whole set.
    if (mSelection.size() == 1 && *mSelection.begin() == kMultiItem)
        return SqlStatement(std::string("(v.name='") + InstrumentCatalogue::PresetLibraryHostName +
                            "' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)");
    return SmartFilledController::FilterCategoryCondition(separator, joins);
}

} // namespace Ondrel::JuceOndrelLib
