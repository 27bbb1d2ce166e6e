// The names the save dialogs choose from: the banks in use and the standard
// types. Names reach SQL only as bound values.
#include "PresetBrowserController.h"

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// Each of these values switches its own filter off in GetPackNames. An argument equal to its
// constant adds no condition, so passing 2, 2 and 105 lists the banks of every visible preset.
constexpr int kAnyFactory = 2;
constexpr int kAnyMode = 2;
constexpr int kAnyInstrument = 105;

} // namespace

// The query grows piece by piece. The later conditions begin with AND, so the visibility condition
// has to be appended first.
std::vector<std::string> PresetBrowserController::GetPackNames(int factory, int mode, int instrument)
{
    // The inner join leaves out banks that no preset refers to, and DISTINCT folds a bank with
    // many presets into one name.
    SqlStatement statement("SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id ");
    AppendSqlCondition(statement, SqlStatement(PresetSql::VisibleInBrowser));
    if (factory != kAnyFactory) {
        statement += " AND t.factory = ";
        // The argument runs opposite to the column: 0 asks for rows with factory = 1, and 1 asks
        // for rows with factory = 0.
        statement.Bind(factory == 0 ? 1 : 0);
    }
    if (mode != kAnyMode) {
        statement += " AND pi.mode = ";
        statement.Bind(mode);
    }
    if (instrument != kAnyInstrument) {
        statement += " AND pi.instrument_key = ";
        statement.Bind(instrument);
    }
    statement += " ORDER BY LOWER(t.name) ASC";
    Database::TextRows rows;
    mModel.GetDatabase().execute(statement, Database::RowsToTextList, &rows);
    // A member of a local is not moved implicitly on return, so without std::move the whole list
    // would be copied.
    return std::move(rows.texts);
}

std::vector<std::string> PresetBrowserController::GetTypeNames()
{
    return FilterTypesController::TypeOrder();
}

} // namespace Ondrel::JuceOndrelLib
