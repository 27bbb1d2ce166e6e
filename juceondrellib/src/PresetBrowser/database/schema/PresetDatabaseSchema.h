#pragma once

#include <array>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The preset database's layout at schema version kSchemaVersion: every table
// and index, in the order of creation, with the exact statement that creates it.
struct PresetDatabaseSchema {
    struct Table {
        const char* name;
        const char* logName;
        const char* statement;
    };

    static constexpr int kSchemaVersion = 50;
    static const std::array<Table, 37> kTables;
    static const std::array<const char*, 7> kIndexes;
    // Indexes of the browser's own queries, beside the schema: created on
    // every open ("IF NOT EXISTS"), named with this prefix so that checks of
    // the schema can leave them out. The file is rebuilt from the preset
    // files, so nothing stored depends on them.
    static constexpr const char* kBrowserIndexPrefix = "browser_";
    static const std::array<const char*, 5> kBrowserIndexes;
    // Tells the query planner that the instrument index does not narrow the
    // preset list (nearly every preset is of the plug-in's own instrument):
    // without it, a characteristics filter walks every preset instead of
    // starting from the chosen characteristics. Only this one statistic is
    // kept; the small reference tables stay without any.
    static const char* const kPlannerStatistics;
    // Whether a file's objects (type and name, one after the other, as
    // sqlite_master lists them) are only tables and indexes that this
    // version creates, SQLite's automatic indexes and its statistics. A file
    // of a newer version may hold other tables and indexes, never views or
    // triggers.
    static bool IsOwnSchema(const std::vector<std::string>& typesAndNames, bool newerVersion);
    // The name an index statement creates, and the text SQLite keeps of it ("IF NOT EXISTS" left out).
    static std::string IndexName(const std::string& statement);
    static std::string StoredIndexText(const std::string& statement);
};

} // namespace Ondrel::JuceOndrelLib
