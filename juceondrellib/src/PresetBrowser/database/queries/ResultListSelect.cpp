/*
 * Joins three fragments in the order SQL needs them: the columns, the rank column built from the
 * search text, then the FROM part.
 */
#include "ResultListSelect.h"

#include "PresetBrowserModel.h"
#include "PresetSqlFragments.h"

namespace Ondrel::JuceOndrelLib {

SqlStatement BuildResultListSelect(const std::string& search, bool distinct)
{
    SqlStatement select(distinct ? PresetSql::SelectDistinctPresets : PresetSql::SelectPresets);
    select += PresetBrowserModel::BuildSearchRankColumn(search);
    select += PresetSql::FromPresetId;
    return select;
}

} // namespace Ondrel::JuceOndrelLib
