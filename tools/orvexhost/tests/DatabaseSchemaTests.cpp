// A preset database that passes SQLite's check but lacks a table, or holds one of another layout (a
// partial restore, an older or foreign tool): one session brings it back whole, every preset listed,
// and a save is answered "saved" only once the preset is listed.
#include "ConsoleCopy.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

// The tables of the schema, as the file of a first session lists them.
std::vector<std::string> TablesOf(const fs::path& database)
{
    sqlite3* connection = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const auto add = [](void* user, int count, char** texts, char**) -> int {
            if (count > 0 && texts[0] != nullptr)
                static_cast<std::vector<std::string>*>(user)->emplace_back(texts[0]);
            return 0;
        };
        sqlite3_exec(connection,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                     add, &names, nullptr);
    }
    sqlite3_close(connection);
    return names;
}

struct SchemaCase {
    std::string name;
    std::string change; // SQL run on the file of the first session
    std::string table;  // the table that must be back with its columns
};

TEST(DatabaseSchema, ADatabaseMissingATableOrAColumnComesBackWholeAfterOneSession)
{
    BundleCopy model("orvex-schema-model", "");
    std::vector<std::string> before;
    {
        PrivateFolder folder;
        before = FirstSession(model, folder, {"saveas Kept P1", "saveas Kept P2"});
    }
    ASSERT_GT(before.size(), 10u);
    const fs::path modelDatabase = Presets(model) / "db.db3";
    const std::vector<std::string> tables = TablesOf(modelDatabase);
    ASSERT_EQ(tables.size(), 37u);
    // A column added in place comes last: the names are compared in name order.
    const auto columnsOf = [](const fs::path& database, const std::string& table) {
        return QueryValue(database, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('" +
                                        table + "') ORDER BY name)");
    };
    // The model's file is read here only: opening it makes and removes SQLite's files beside it, which
    // a case copying the model's home at that moment would find gone.
    std::map<std::string, std::string> modelColumns;
    for (const std::string& table : tables)
        modelColumns[table] = columnsOf(modelDatabase, table);

    std::vector<SchemaCase> cases;
    for (const std::string& table : tables)
        cases.push_back({"without " + table, "DROP TABLE `" + table + "`", table});
    cases.push_back({"Preset_Id of another layout",
                     "DROP TABLE Preset_Id; CREATE TABLE Preset_Id (key_id INTEGER PRIMARY KEY, title TEXT, path TEXT)",
                     "Preset_Id"});
    cases.push_back({"Packs without its factory column",
                     "CREATE TABLE Packs_Old AS SELECT key_id, name FROM Packs; DROP TABLE Packs; "
                     "ALTER TABLE Packs_Old RENAME TO Packs",
                     "Packs"});
    cases.push_back({"Preset_Id without its comment column",
                     "ALTER TABLE Preset_Id DROP COLUMN comment", "Preset_Id"});

    // Each case is a home and a session of its own; a few run at once.
    std::mutex traceLock;
    const auto runCase = [&](const SchemaCase& schemaCase, int index) {
        BundleCopy copy(("orvex-schema-test-" + std::to_string(index)).c_str(), "database error\n");
        fs::remove_all(copy.home);
        fs::copy(model.home, copy.home, fs::copy_options::recursive);
        const fs::path database = Presets(copy) / "db.db3";
        const std::string changed = QueryValue(database, schemaCase.change);
        PrivateFolder folder;
        CopyConsole console(copy, folder, "session.txt");
        const bool ready = console.Ready();
        const bool listed = ready && ListsAll(console, before);
        const std::string saved = ready ? console.Answer("saveas Kept P3") : std::string();
        const std::string after = ready ? console.Answer("list") : std::string();
        console.Host().Stop();
        const std::string columns = columnsOf(database, schemaCase.table);
        const std::lock_guard<std::mutex> lock(traceLock);
        SCOPED_TRACE(schemaCase.name);
        EXPECT_EQ(changed, "");
        EXPECT_TRUE(ready) << console.Host().Output();
        EXPECT_TRUE(listed) << console.Host().Output();
        EXPECT_EQ(saved, "saved\n");
        EXPECT_TRUE(Contains(after, "\"P3\" \"Kept\"")) << after;
        EXPECT_EQ(columns, modelColumns.at(schemaCase.table));
        EXPECT_EQ(TablesOf(database), tables);
    };
    constexpr size_t kAtOnce = 4;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<void>> running;
        for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i)
            running.push_back(std::async(std::launch::async, runCase, cases[i], static_cast<int>(i)));
        for (std::future<void>& task : running)
            task.get();
    }
}

} // namespace
