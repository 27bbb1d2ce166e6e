/*
 * Prepares the preset database and offers helpers to query it, keep status values and drop rows no
 * longer referred to. EnsureSchema is the entry: it reads the file's version, creates or rebuilds
 * the tables where needed, lets PresetSchemaMend check tables and columns, and then sees to the
 * browser's indexes. Other instances may have the same file open, so CreateTables and
 * createBrowserIndexes ask for a transaction and check whether the work is already done. Status
 * values are stored by name with a timestamp. RemoveOrphanEntries runs a fixed list of deletes,
 * inside its own transaction or the caller's.
 */
#include "PresetBrowserModel.h"

#include "log/CLog.h"
#include "PresetBrowser/database/connection/DatabaseError.h"
#include "PresetBrowser/database/schema/PresetDatabaseSchema.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"

#include <chrono>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr const char* kCategory = "database";

template <typename... Parts>
void Log(int level, const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs(kCategory, level, parts...);
}
} // namespace

PresetBrowserModel::PresetBrowserModel(const std::string& databasePath, int busyTimeoutMs)
    : mDatabase(databasePath, busyTimeoutMs), mRandomEngine(std::random_device{}())
{
    mNamedPresetPaths.reserve(3);
}

PresetBrowserModel::~PresetBrowserModel() = default;

// The result code of the query is not passed on: the text starts empty and stays so when no row is
// delivered.
std::string PresetBrowserModel::readText(const std::string& sql, const SqlValues& values)
{
    std::string text;
    mDatabase.execute(sql, values, Database::RowToText, &text);
    return text;
}

// Reads a key as text and turns it into a number, with 0 standing for no key. "12" gives 12; an
// empty text, one that does not start with a number and one too large for an int all give 0, so
// callers cannot tell these apart.
int PresetBrowserModel::readKey(const std::string& sql, const SqlValues& values)
{
    const std::string text = readText(sql, values);
    try {
        return text.empty() ? 0 : std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void PresetBrowserModel::CreateTables()
{
    // The two flags tell the guard how far the transaction got, so they have to be set from the
    // results of the calls below.
    ScopedTransaction transaction(mDatabase);
    transaction.began = mDatabase.BeginTransaction();
    if (!transaction.began) {
        // Outside a transaction another instance could see half a schema.
        Log(CLog::kError, "Tables not created correctly :(");
        return;
    }
    // Another instance may have created the schema while this one waited for
    // the writer lock: then there is nothing left to do.
    if (mDatabase.GetUserVersion() >= PresetDatabaseSchema::kSchemaVersion && countTables() > 0) {
        // Nothing was written, but the transaction still has to end to give up the writer lock.
        transaction.committed = mDatabase.CommitTransaction();
        return;
    }
    try {
        for (const PresetDatabaseSchema::Table& table : PresetDatabaseSchema::kTables) {
            Log(CLog::kNotice, "Creating table ", table.logName, " : ");
            const int result = mDatabase.execute(table.statement);
            Log(CLog::kNotice, result == 0 ? "-> success" : "-> fail");
        }
        for (const char* index : PresetDatabaseSchema::kIndexes)
            mDatabase.execute(index);
        // The version number is part of the same transaction as the tables: other instances see
        // both after the commit, or neither when it is rolled back.
        mDatabase.SetUserVersion(PresetDatabaseSchema::kSchemaVersion);
    } catch (...) {
        // Logged here and thrown on, so the caller learns of it; the guard goes out of scope on
        // the way.
        Log(CLog::kNotice, "-> fail");
        throw;
    }
    transaction.committed = mDatabase.CommitTransaction();
    if (!transaction.committed) {
        Log(CLog::kError, "Tables not created correctly :(");
        mDatabase.RollbackTransaction();
        // The rollback has just been done by hand, so the guard must no longer take the
        // transaction for open.
        transaction.began = false;
    }
}

// Brings the file to a usable schema and reports what it took. The steps build on each other:
// version and foreign objects first, then the presence of tables, then their columns, then the
// indexes.
PresetSchemaMend::Result PresetBrowserModel::EnsureSchema()
{
    const int version = mDatabase.GetUserVersion();
    bool created = false;
    if (version < PresetDatabaseSchema::kSchemaVersion) {
        // Version 0 is what SQLite reports for a new file, so there is nothing to empty; a lower
        // version other than 0 is emptied before the tables are made again.
        if (version == 0)
            CreateTables();
        else if (mDatabase.EmptyDatabase())
            CreateTables();
        created = true;
    } else if (!PresetDatabaseSchema::IsOwnSchema(schemaObjects(), version > PresetDatabaseSchema::kSchemaVersion)) {
        // Views, triggers or objects this version never creates make queries
        // do unbounded work: the file is emptied and rebuilt from the presets.
        Log(CLog::kWarning, "The database holds objects of another schema: it is rebuilt");
        if (mDatabase.EmptyDatabase())
            CreateTables();
        created = true;
    }
    // Reached with no tables when the file carries a current version number but is bare, or when
    // the creation above did not succeed. CreateTables does not return early for such a file,
    // because its own check also asks for at least one table. A second miss ends with kNotChecked.
    if (countTables() == 0) {
        CreateTables();
        if (countTables() == 0)
            return PresetSchemaMend::Result::kNotChecked;
        created = true;
    }
    // Every table and column of this version, whatever the file's version number says.
    PresetSchemaMend mend(mDatabase);
    const PresetSchemaMend::Result result = mend.Run();
    // After the mend, because an index can only be made on columns that exist.
    createBrowserIndexes();
    if (mend.Checked() && (result == PresetSchemaMend::Result::kWhole || result == PresetSchemaMend::Result::kMended))
        mend.RememberWhole();
    // A file made or rebuilt in this run is reported as mended even though the check found it
    // whole, so kWhole is left for files that were already complete.
    return created && result == PresetSchemaMend::Result::kWhole ? PresetSchemaMend::Result::kMended : result;
}

bool PresetBrowserModel::browserIndexesInPlace()
{
    // Each index as this version makes it: one of its names on something else is another program's.
    SqlValues statements;
    for (const char* index : PresetDatabaseSchema::kBrowserIndexes)
        statements.emplace_back(PresetDatabaseSchema::StoredIndexText(index));
    SqlStatement count("SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IN (");
    count += JoinPlaceholders(", ", statements);
    // The statistics table first: a new file has none, and a query of it would fail.
    count += ")) || ',' || (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1')";
    std::string found;
    // Both counts come back as one text, so one query answers both questions: with four browser
    // indexes the expected text would be "4,1". A missing index, one with a different definition
    // or an absent statistics table changes it.
    mDatabase.execute(count, Database::RowToText, &found);
    if (found != std::to_string(PresetDatabaseSchema::kBrowserIndexes.size()) + ",1")
        return false;
    // Only the statistic this version writes: any other steers the planner away from the indexes.
    std::string statistic;
    // The second number counts the rows of the whole statistics table. If another row was added
    // there, the text would read "10000 5000,2" and the statistics would be written again; without
    // the pid_instkey row the text stays empty, with the same outcome.
    mDatabase.execute("SELECT stat || ',' || (SELECT COUNT(*) FROM sqlite_stat1) FROM sqlite_stat1 WHERE tbl = "
                      "'Preset_Id' AND idx = 'pid_instkey'",
                      Database::RowToText, &statistic);
    return statistic == "10000 5000,1"; // as kPlannerStatistics writes it
}

std::vector<std::string> PresetBrowserModel::foreignBrowserIndexes()
{
    Database::TextRows rows;
    // SQLite stores no SQL text for the indexes it makes itself for UNIQUE and PRIMARY KEY;
    // COALESCE turns that NULL into an empty text. The list comes back flat, name and definition
    // in turn, which is why the loop below steps by two.
    mDatabase.execute("SELECT name, COALESCE(sql, '') FROM sqlite_master WHERE type = 'index'", Database::RowsToTextList,
                      &rows);
    // The names collected are taken from kBrowserIndexes and not from the file, so
    // createBrowserIndexes can join them into its SQL text.
    std::vector<std::string> foreign;
    for (size_t i = 0; i + 1 < rows.texts.size(); i += 2)
        for (const char* index : PresetDatabaseSchema::kBrowserIndexes)
            if (rows.texts[i] == PresetDatabaseSchema::IndexName(index) &&
                rows.texts[i + 1] != PresetDatabaseSchema::StoredIndexText(index))
                foreign.push_back(PresetDatabaseSchema::IndexName(index));
    return foreign;
}

void PresetBrowserModel::createBrowserIndexes()
{
    // A file an earlier start prepared needs no write: every instance of a session starts here.
    if (browserIndexesInPlace())
        return;
    ScopedTransaction transaction(mDatabase);
    // When no transaction could be begun, the statements below still run, and only the commit is
    // left out.
    transaction.began = mDatabase.BeginTransaction();
    // One text: the statements run one after the other. An index of one of these names on something
    // else (another program's) is made again as this version makes it.
    std::string statements;
    // The drops come before the creates: a name still in use would keep the new index from being
    // made.
    for (const std::string& name : foreignBrowserIndexes())
        statements += "DROP INDEX IF EXISTS " + name + ";";
    for (const char* index : PresetDatabaseSchema::kBrowserIndexes)
        statements += std::string(index) + ";";
    statements += PresetDatabaseSchema::kPlannerStatistics;
    mDatabase.execute(statements);
    if (transaction.began)
        transaction.committed = mDatabase.CommitTransaction();
}

// A flat list of type and name in turn, the form in which EnsureSchema passes it to IsOwnSchema.
std::vector<std::string> PresetBrowserModel::schemaObjects()
{
    Database::TextRows rows;
    mDatabase.execute("SELECT type, name FROM sqlite_master", Database::RowsToTextList, &rows);
    return rows.texts;
}

uint64_t PresetBrowserModel::countTables()
{
    // Stays 0 when the query delivers nothing, which the callers read as a file without a schema.
    uint64_t tableCount = 0;
    // SQLite's own tables (the planner's statistics) are not the schema.
    mDatabase.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                      Database::RowToUnsigned, &tableCount);
    return tableCount;
}

int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value)
{
    return SetStatus(name, value, static_cast<uint64_t>(UnixSeconds()));
}

// The timestamp is bound as decimal text, and GetStatus parses it back with stoull.
int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value, uint64_t timestamp)
{
    return mDatabase.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?,?)",
                             {name, value, std::to_string(timestamp)});
}

int PresetBrowserModel::GetStatus(const std::string& name, std::string& value, uint64_t& timestamp)
{
    // The row handler gets a single user pointer, so this bundles references to both outputs, and
    // the handler writes straight into the caller's variables.
    struct Status {
        std::string& value;
        uint64_t& timestamp;
    } status{value, timestamp};
    // Cleared first, so a name that has no row leaves an empty value and timestamp 0; the return
    // code alone does not show that the name was missing.
    value.clear();
    timestamp = 0;
    const auto readRow = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount != 2)
            return 0;
        auto& target = *static_cast<Status*>(user);
        target.value = texts[0] != nullptr ? texts[0] : "";
        // Caught inside the handler, so a malformed number does not throw through the running
        // query.
        try {
            target.timestamp = texts[1] != nullptr ? std::stoull(texts[1]) : 0;
        } catch (const std::exception&) {
            target.timestamp = 0; // not a decimal number: treated as very old
        }
        // Zero lets the query go on; a non-zero answer from such a handler makes SQLite abort it.
        return 0;
    };
    return mDatabase.execute("SELECT value,timestamp FROM Status WHERE name = ?", {name}, readRow, &status);
}

// Deletes the rows whose column, key_id when none is given, does not occur in the source column.
// For Packs the text becomes DELETE FROM Packs WHERE key_id NOT IN (SELECT DISTINCT pack FROM
// Preset_Id) AND factory = 0. Names cannot be bound as parameters and are joined in as they are,
// so they must be fixed ones. An empty source table matches nothing, so every row that meets the
// condition goes.
int PresetBrowserModel::DeleteOrphans(const std::string& table, const std::string& sourceColumn,
                                      const std::string& sourceTable, const std::string& condition,
                                      const std::string& column)
{
    std::string sql = "DELETE FROM " + table + " WHERE " + (column.empty() ? std::string("key_id") : column) +
                      " NOT IN (SELECT DISTINCT " + sourceColumn + " FROM " + sourceTable + ")";
    if (!condition.empty())
        sql += " AND " + condition;
    return mDatabase.execute(sql);
}

int PresetBrowserModel::RemoveOrphanRows()
{
    // The fields follow the reading order of the table below, not the parameter order of
    // DeleteOrphans, which takes column last.
    struct Orphans {
        const char* table;
        const char* column;
        const char* sourceColumn;
        const char* sourceTable;
        const char* condition;
    };
    // In this order: a table's rows go before the rows they refer to.
    static constexpr Orphans kOrphans[] = {
        {"Packs", "key_id", "pack", "Preset_Id", "factory = 0"},
        {"Types", "key_id", "type", "Preset_Id", ""},
        {"Types_V2", "key_id", "type_v2", "Preset_Id", ""},
        {"Subtypes_V2", "key_id", "subtype_v2", "Preset_Id", ""},
        {"Sound_designers", "key_id", "sound_designer", "Preset_Id", ""},
        {"Artists", "key_id", "artist", "Preset_Id", ""},
        {"Characteristics", "key_id", "characteristic_key", "Preset_Characteristics", ""},
        {"Characteristics_Types", "key_id", "type_key", "Characteristics", ""},
        {"Preset_Tags_V2", "tag_key", "key_id", "Tags_V2", ""},
        {"Preset_Metadata", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_Characteristics", "preset_key", "key_id", "Preset_Id", ""},
        {"Variations", "instrument_id", "key_id", "Instruments", ""},
    };
    // Stops at the first delete that fails and returns its code. The deletes before it have
    // already run, so undoing them is up to the surrounding transaction.
    for (const Orphans& orphans : kOrphans)
        if (const int code = DeleteOrphans(orphans.table, orphans.sourceColumn, orphans.sourceTable, orphans.condition,
                                           orphans.column);
            code != 0)
            return code;
    return 0;
}

// Pass false when the caller already has a transaction open, since SQLite does not nest them. A
// failure then leaves as an exception, and the rollback is the caller's.
void PresetBrowserModel::RemoveOrphanEntries(bool ownTransaction)
{
    const auto remove = [this] { return RemoveOrphanRows(); };
    const int code = ownTransaction ? RunInTransaction(mDatabase, remove) : remove();
    // Turns the result code into an exception that carries both the code and the database's own
    // failure text.
    if (code != 0)
        throw DatabaseError("the preset database could not drop the rows that no preset refers to any more: " +
                                mDatabase.LastFailureText(),
                            code);
}

} // namespace Ondrel::JuceOndrelLib
