/*
 * Brings the tables of an opened preset database to the layout that PresetDatabaseSchema lists,
 * keeping the stored rows. Run takes the tables one by one within a single transaction; mend reads
 * what the file has, compares it with the layout taken from the CREATE statement and leaves the
 * table alone, adds columns or has makeAgain rebuild it. Afterwards come missing indexes and, if a
 * table was made, a mark that has the preset files read again. A failed step rolls everything
 * back. A map shared by the whole process lets Run skip files that were remembered as whole and
 * have not changed since.
 */
#include "PresetSchemaMend.h"

#include "log/CLog.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetDatabaseSchema.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "TableLayout.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace Ondrel::JuceOndrelLib {

namespace {

// Names come from the schema's own statements, never from the file.
std::string Quoted(const std::string& name)
{
    return "`" + name + "`";
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The order of the columns is ignored, because UNIQUE (name, factory) and UNIQUE (factory, name)
// forbid the same rows.
bool HasSet(const std::vector<std::vector<std::string>>& sets, const std::vector<std::string>& wanted)
{
    const std::vector<std::string> sorted = Sorted(wanted);
    return std::any_of(sets.begin(), sets.end(),
                       [&](const std::vector<std::string>& set) { return Sorted(set) == sorted; });
}

// The schema versions (SQLite's count of schema changes) found whole in this process, per file
// (its path and inode): further instances of a session do not read the schema again.
std::mutex gWholeLock;
std::map<std::string, std::pair<ino_t, int>> gWholeVersions;

// The inode tells apart two files that had the same path one after the other: a replaced database
// may well have the same schema count. It is 0 when the file cannot be examined.
ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

// Run only reads the map; entries are written here, so without this call the next Run checks every
// table again. The version is queried before the lock is taken, which keeps database work out of
// it. Later schema changes raise SQLite's count and make the entry out of date by themselves.
void PresetSchemaMend::RememberWhole()
{
    const int version = schemaVersion();
    const std::lock_guard<std::mutex> lock(gWholeLock);
    gWholeVersions[mDatabase.GetPath()] = {InodeOf(mDatabase.GetPath()), version};
}

int PresetSchemaMend::schemaVersion()
{
    std::string text;
    mDatabase.execute("PRAGMA schema_version", Database::RowToText, &text);
    return Database::ColumnToInt(text.c_str());
}

PresetSchemaMend::FoundTable PresetSchemaMend::read(const std::string& table)
{
    FoundTable found;
    struct Reading {
        FoundTable& found;
        std::vector<std::pair<int, std::string>> key;
    } reading{found, {}};
    mDatabase.execute(
        "SELECT name, \"notnull\", dflt_value IS NOT NULL, pk FROM pragma_table_info(?)", {table},
        [](void* user, int count, char** texts, char**) -> int {
            auto& into = *static_cast<Reading*>(user);
            if (count != 4 || texts[0] == nullptr)
                return 0;
            into.found.exists = true;
            into.found.columns.push_back(
                {texts[0], Database::ColumnToInt(texts[1]) != 0, Database::ColumnToInt(texts[2]) != 0});
            if (const int position = Database::ColumnToInt(texts[3]); position > 0)
                into.key.emplace_back(position, texts[0]);
            return 0;
        },
        &reading);
    std::sort(reading.key.begin(), reading.key.end());
    for (const auto& [position, name] : reading.key)
        found.primaryKey.push_back(name);
    struct Sets {
        std::vector<std::vector<std::string>>& sets;
        std::string index;
    } sets{found.uniqueSets, {}};
    // Origin 'u' picks the indexes behind UNIQUE constraints and leaves out those of primary keys
    // and of CREATE INDEX. The ordering keeps the columns of one index next to each other, which
    // the grouping below relies on.
    mDatabase.execute(
        "SELECT il.name, ii.name FROM pragma_index_list(?) il, pragma_index_info(il.name) ii "
        "WHERE il.\"unique\" = 1 AND il.origin = 'u' ORDER BY il.name, ii.seqno",
        {table},
        [](void* user, int count, char** texts, char**) -> int {
            auto& into = *static_cast<Sets*>(user);
            if (count != 2 || texts[0] == nullptr || texts[1] == nullptr)
                return 0;
            // A new set starts whenever the index name changes: two rows of
            // sqlite_autoindex_Packs_1 with name and factory become the one set {name, factory}.
            if (into.sets.empty() || into.index != texts[0])
                into.sets.emplace_back();
            into.index = texts[0];
            into.sets.back().emplace_back(texts[1]);
            return 0;
        },
        &sets);
    return found;
}

// Renames the table, creates it anew, copies the kept columns and drops the old copy. Must run
// inside the transaction of Run, since a false result leaves the undoing to the rollback there.
// Dropping the old copy also drops its indexes, which createMissingIndexes has to put back.
bool PresetSchemaMend::makeAgain(const char* table, const char* statement, const std::vector<std::string>& keptColumns)
{
    uint64_t before = 0;
    uint64_t after = 0;
    const std::string name = table;
    const std::string old = name + "_mended_from";
    std::string columns;
    for (const std::string& column : keptColumns)
        columns += (columns.empty() ? "" : ", ") + Quoted(column);
    mDatabase.execute("SELECT COUNT(*) FROM " + Quoted(name), Database::RowToUnsigned, &before);
    // The other tables' references keep naming the table, not its old copy.
    mDatabase.execute("PRAGMA legacy_alter_table = ON");
    // A copy left under the old name would make the rename fail, so it goes first. The rename must
    // come before the statement, which needs the name to be free.
    bool made = mDatabase.execute("DROP TABLE IF EXISTS " + Quoted(old)) == 0 &&
                mDatabase.execute("ALTER TABLE " + Quoted(name) + " RENAME TO " + Quoted(old)) == 0 &&
                mDatabase.execute(statement) == 0;
    // OR IGNORE passes over rows that break a UNIQUE or NOT NULL rule of the new layout instead of
    // stopping. The counts reveal it: 120 rows before and 118 after means that two would be lost,
    // and the result is false.
    if (made && !columns.empty())
        made = mDatabase.execute("INSERT OR IGNORE INTO " + Quoted(name) + " (" + columns + ") SELECT " + columns +
                                 " FROM " + Quoted(old)) == 0;
    if (made)
        made = mDatabase.execute("DROP TABLE " + Quoted(old)) == 0;
    mDatabase.execute("PRAGMA legacy_alter_table = OFF");
    mDatabase.execute("SELECT COUNT(*) FROM " + Quoted(name), Database::RowToUnsigned, &after);
    if (made && after < before) {
        OLOG("database", CLog::kWarning, "The table ", name, " of another layout would lose ", before - after, " of its ",
             before, " rows");
        return false;
    }
    return made;
}

// Picks the mildest remedy: create an absent table, leave a matching one, add columns, and rebuild
// only when that is not enough. One missing column that cannot be added, a different key or a
// blocking extra column is enough for a rebuild.
PresetSchemaMend::TableResult PresetSchemaMend::mend(const char* table, const char* statement)
{
    const FoundTable found = read(table);
    if (!found.exists) {
        mChanges.push_back(std::string("created ") + table);
        mTablesMade = true;
        return mDatabase.execute(statement) == 0 ? TableResult::kMended : TableResult::kFailed;
    }
    const TableLayout layout = TableLayout::Of(statement);
    const auto foundColumn = [&](const std::string& name) {
        return std::find_if(found.columns.begin(), found.columns.end(),
                            [&](const FoundTable::Column& column) { return column.name == name; });
    };
    std::vector<const TableLayout::Column*> missing;
    std::vector<std::string> kept;
    bool addable = true;
    for (const TableLayout::Column& column : layout.columns) {
        if (foundColumn(column.name) == found.columns.end()) {
            missing.push_back(&column);
            addable = addable && layout.CanAdd(column);
        } else {
            kept.push_back(column.name);
        }
    }
    // A column of its own that every insert would have to fill makes every insert of the program fail.
    const bool blockingExtra = std::any_of(found.columns.begin(), found.columns.end(), [&](const FoundTable::Column& c) {
        return c.notNull && !c.hasDefault &&
               std::none_of(layout.columns.begin(), layout.columns.end(),
                            [&](const TableLayout::Column& own) { return own.name == c.name; });
    });
    const bool keysMatch = found.primaryKey == layout.primaryKey &&
                           std::all_of(layout.uniqueSets.begin(), layout.uniqueSets.end(),
                                       [&](const std::vector<std::string>& set) { return HasSet(found.uniqueSets, set); });
    if (missing.empty() && keysMatch && !blockingExtra)
        return TableResult::kWhole;
    if (addable && keysMatch && !blockingExtra) {
        for (const TableLayout::Column* column : missing) {
            mChanges.push_back(std::string("added ") + table + "." + column->name);
            if (mDatabase.execute("ALTER TABLE " + Quoted(table) + " ADD COLUMN " + Quoted(column->name) + " " +
                                  column->definition) != 0)
                return TableResult::kFailed;
        }
        return TableResult::kMended;
    }
    mChanges.push_back(std::string("made again ") + table);
    mTablesMade = true;
    return makeAgain(table, statement, kept) ? TableResult::kMended : TableResult::kUnmendable;
}

// Needed after a rebuild, which takes the table's indexes with it. The name is looked up first
// because these statements fail on an existing index.
bool PresetSchemaMend::createMissingIndexes()
{
    bool all = true;
    for (const char* index : PresetDatabaseSchema::kIndexes) {
        const std::string text = index;
        const size_t on = text.find(" ON ");
        const size_t start = text.rfind(' ', on - 1) + 1;
        uint64_t present = 0;
        mDatabase.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                          {text.substr(start, on - start)}, Database::RowToUnsigned, &present);
        // The statement stands before `all`, so it is still run after an earlier one has failed.
        if (present == 0)
            all = mDatabase.execute(index) == 0 && all;
    }
    return all;
}

PresetSchemaMend::Result PresetSchemaMend::Run()
{
    const std::string path = mDatabase.GetPath();
    const int version = schemaVersion();
    {
        // The lock covers just the lookup and is released before the transaction begins. Version
        // 0, which a file without any schema has, is never taken as whole.
        const std::lock_guard<std::mutex> lock(gWholeLock);
        const auto whole = gWholeVersions.find(path);
        if (version != 0 && whole != gWholeVersions.end() && whole->second == std::pair{InodeOf(path), version})
            return Result::kWhole;
    }
    ScopedTransaction transaction(mDatabase);
    transaction.began = mDatabase.BeginTransaction();
    if (!transaction.began)
        return Result::kNotChecked;
    mChecked = true;
    bool mended = false;
    for (const PresetDatabaseSchema::Table& table : PresetDatabaseSchema::kTables) {
        const TableResult result = mend(table.name, table.statement);
        if (result == TableResult::kUnmendable || result == TableResult::kFailed) {
            // Nothing of this run stays: the file is as it was found.
            mDatabase.RollbackTransaction();
            // The rollback has already ended the transaction, so the guard must not regard it as
            // open.
            transaction.began = false;
            return result == TableResult::kUnmendable ? Result::kUnmendable : Result::kNotChecked;
        }
        mended = mended || result == TableResult::kMended;
    }
    if (mended && !createMissingIndexes()) {
        mDatabase.RollbackTransaction();
        transaction.began = false;
        return Result::kNotChecked;
    }
    // A table made anew holds nothing the rows refer to: every preset file is read again, as if
    // changed since it was stored.
    if (mTablesMade && mDatabase.execute("UPDATE Preset_Id SET time_last_save = '0'") != 0) {
        mDatabase.RollbackTransaction();
        transaction.began = false;
        return Result::kNotChecked;
    }
    transaction.committed = mDatabase.CommitTransaction();
    if (!transaction.committed)
        return Result::kNotChecked;
    // Logged only after the commit, so that changes which were rolled back are not reported as
    // made.
    for (const std::string& change : mChanges)
        OLOG("database", CLog::kWarning, "The preset database's schema was mended: ", change);
    return mended ? Result::kMended : Result::kWhole;
}

} // namespace Ondrel::JuceOndrelLib
