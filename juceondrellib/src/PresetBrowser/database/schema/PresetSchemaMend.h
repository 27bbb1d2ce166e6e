#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Database;

// The schema of a file of the current version checked table by table against the statements that
// make it (a partial restore, an older or foreign tool may have left a table out or changed it): a
// missing table is created, a missing column that can be added is added, and a table of another
// layout is made again with the rows it had, all in one write transaction. A table that cannot be
// made again without losing rows leaves the file as it was, for the caller to set aside.
class PresetSchemaMend {
public:
    enum class Result { kWhole, kMended, kUnmendable, kNotChecked };

    explicit PresetSchemaMend(Database& database) : mDatabase(database) {}
    Result Run();
    // The schema as it is now is known whole (after the owner's own additions to it).
    void RememberWhole();
    // Whether Run read the tables (not answered from what this process found before).
    bool Checked() const { return mChecked; }
    // What was done or found, one line a table ("created Packs", "added Preset_Id.comment").
    const std::vector<std::string>& Changes() const { return mChanges; }

private:
    struct FoundTable {
        bool exists = false;
        struct Column {
            std::string name;
            bool notNull = false;
            bool hasDefault = false;
        };
        std::vector<Column> columns;
        std::vector<std::string> primaryKey;
        std::vector<std::vector<std::string>> uniqueSets;
    };
    enum class TableResult { kWhole, kMended, kUnmendable, kFailed };

    FoundTable read(const std::string& table);
    TableResult mend(const char* table, const char* statement);
    bool makeAgain(const char* table, const char* statement, const std::vector<std::string>& keptColumns);
    bool createMissingIndexes();
    int schemaVersion();

    Database& mDatabase;
    std::vector<std::string> mChanges;
    bool mChecked = false;
    bool mTablesMade = false; // a table was created or made again
};

} // namespace Ondrel::JuceOndrelLib
