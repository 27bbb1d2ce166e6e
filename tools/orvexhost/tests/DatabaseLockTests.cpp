// Another program holds the preset database (an SQLite browser, a backup or sync tool, another
// host's instance): the plug-in opens at once, never takes the held file for a damaged one, says
// why a change waits, and lists every preset once the lock goes.
#include "ConsoleCopy.h"
#include "DatabaseLockHolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
using namespace DatabaseLocks;
namespace fs = std::filesystem;

// The home of a first session (the factory bank and user presets listed), copied for each case.
struct ModelHome {
    ModelHome() : copy("orvex-lock-model", "")
    {
        PrivateFolder folder;
        listed = FirstSession(copy, folder, {"saveas Kept P1", "saveas Kept P2"});
    }
    void CopyInto(const BundleCopy& other) const
    {
        fs::remove_all(other.home);
        fs::copy(copy.home, other.home, fs::copy_options::recursive);
    }
    BundleCopy copy;
    std::vector<std::string> listed;
};

TEST(DatabaseLock, AnotherProgramsLockNeitherStallsTheStartNorCostsAPreset)
{
    const ModelHome model;
    ASSERT_GT(model.listed.size(), 10u);
    const struct {
        const char* name;
        LockKind kind;
        bool blocksWrites;
    } cases[] = {
        {"an exclusive lock", LockKind::kExclusive, true},
        {"a writer's lock (BEGIN IMMEDIATE)", LockKind::kWriter, true},
        {"a shared reader", LockKind::kReader, false},
        {"a whole-file write lock", LockKind::kWholeFileWrite, true},
        {"a whole-file read lock", LockKind::kWholeFileRead, false},
    };
    for (const auto& [name, kind, blocksWrites] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-lock-test", "database error\n");
        model.CopyInto(copy);
        const fs::path database = Presets(copy) / "db.db3";
        LockHolder holder(database, kind);
        ASSERT_TRUE(holder.Held());
        PrivateFolder folder;
        CopyConsole console(copy, folder, "locked.txt");
        // The lock stays until the console has answered: a start that waited for it would not.
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        const std::string saved = console.Answer("saveas Kept P3");
        if (blocksWrites) {
            EXPECT_TRUE(Contains(saved, "locked by another program")) << saved;
            EXPECT_NE(saved, "saved\n");
        } else {
            EXPECT_EQ(saved, "saved\n");
        }
        holder.Release();
        std::vector<std::string> expected = model.listed;
        expected.push_back("\"P3\" \"Kept\" \"Orvex V3\"");
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(ListsAll(console, expected)) << console.Answer("list");
        EXPECT_EQ(console.Answer("saveas Kept P4"), "saved\n");
        EXPECT_TRUE(Contains(console.Answer("list"), "\"P4\" \"Kept\""));
        EXPECT_TRUE(console.Host().Stop());
        const std::string log = console.Host().Output();
        EXPECT_TRUE(DamagedCopies(copy).empty()) << log;
        EXPECT_FALSE(Contains(log, "was damaged")) << log;
    }
}

// Another instance of the plug-in (in a process of its own, as a sandboxing host runs them) fills the
// database and holds the writer's lock for a moment: that is no other program's lock. An instance that
// starts meanwhile neither says the file is locked nor defers its start; it waits for that filling and
// lists every preset.
TEST(DatabaseLock, AFillingInstancesLockIsNoOtherProgramsLock)
{
    const ModelHome model;
    BundleCopy copy("orvex-lock-filling", "database error\n");
    model.CopyInto(copy);
    const fs::path database = Presets(copy) / "db.db3";
    // The status a filling instance keeps (this process stands for the filler's): filling, and its owner
    // row with a fresh heartbeat; then the filling's end.
    const auto setStatus = [&database](const std::string& rows) {
        sqlite3* connection = nullptr;
        EXPECT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
        const std::string sql = "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES " + rows;
        EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(connection);
    };
    // (The heartbeat is dated a minute ahead: it stays fresh while the lock keeps it from beating.)
    setStatus("('DBUpdate', '1', strftime('%s', 'now')), ('DBUpdateOwner', '" + std::to_string(::getpid()) +
              ":lock-test', strftime('%s', 'now') + 60)");
    LockHolder holder(database, LockKind::kWriter);
    ASSERT_TRUE(holder.Held());
    PrivateFolder folder;
    CopyConsole console(copy, folder, "filling.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    holder.Release();
    setStatus("('DBUpdate', '0', strftime('%s', 'now'))");
    EXPECT_TRUE(ListsAll(console, model.listed)) << console.Answer("list");
    EXPECT_EQ(console.Answer("saveas Kept P3"), "saved\n");
    EXPECT_TRUE(console.Host().Stop());
    const std::string log = console.Host().Output();
    EXPECT_FALSE(Contains(log, "locked by another program")) << log;
    EXPECT_TRUE(DamagedCopies(copy).empty()) << log;
}

} // namespace
