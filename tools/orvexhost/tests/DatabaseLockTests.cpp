// Another program holds the preset database (an SQLite browser, a backup or sync tool, another
// host's instance): the plug-in opens at once, never takes the held file for a damaged one, says
// why a change waits, and lists every preset once the lock goes.
#include "ConsoleCopy.h"
#include "DatabaseLockHolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// SQLite's lock bytes (its unix layer's): of the database file and of its write-ahead log's index.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;
constexpr off_t kIndexWriteLock = 120;
constexpr off_t kIndexCheckpointLock = 121;
constexpr off_t kIndexRecoverLock = 122;
constexpr off_t kIndexFirstReadLock = 123;
constexpr off_t kIndexReadLocks = 5;
constexpr off_t kIndexDeadManSwitch = 128;

// The start may wait at most 5 s on another program; a start that waited for the lock, or long on
// each statement it meets, is not answering when this bound ends.
constexpr auto kStartBound = std::chrono::seconds(20);

TEST(DatabaseLock, AnotherProgramsLockNeitherStallsTheStartNorCostsAPreset)
{
    const ModelHome model;
    ASSERT_GT(model.listed.size(), 10u);
    const auto range = [](const char* suffix, off_t start, off_t length, bool write) {
        return [=](const fs::path& database) { return ByteRange{database.string() + suffix, start, length, write}; };
    };
    const struct {
        const char* name;
        LockKind kind;
        std::function<ByteRange(const fs::path&)> bytes;
    } cases[] = {
        {"an exclusive lock", LockKind::kExclusive, {}},
        {"a writer's lock (BEGIN IMMEDIATE)", LockKind::kWriter, {}},
        {"a shared reader", LockKind::kReader, {}},
        {"a whole-file write lock", LockKind::kWholeFileWrite, {}},
        {"a whole-file read lock", LockKind::kWholeFileRead, {}},
        {"a write lock on the pending byte", LockKind::kByteRange, range("", kPendingByte, 1, true)},
        {"a write lock on the reserved byte", LockKind::kByteRange, range("", kReservedByte, 1, true)},
        {"a write lock on the shared bytes", LockKind::kByteRange, range("", kSharedFirst, kSharedSize, true)},
        {"a write lock on the log's whole file", LockKind::kByteRange, range("-wal", 0, 0, true)},
        {"a write lock on the index's writer byte (120)", LockKind::kByteRange, range("-shm", kIndexWriteLock, 1, true)},
        {"a write lock on the index's checkpoint byte (121)", LockKind::kByteRange,
         range("-shm", kIndexCheckpointLock, 1, true)},
        {"a write lock on the index's recovery byte (122)", LockKind::kByteRange,
         range("-shm", kIndexRecoverLock, 1, true)},
        {"a write lock on the index's reader bytes (123-127)", LockKind::kByteRange,
         range("-shm", kIndexFirstReadLock, kIndexReadLocks, true)},
        {"a write lock on the index's bytes 120-127", LockKind::kByteRange, range("-shm", kIndexWriteLock, 8, true)},
        {"a write lock on the index's byte 128", LockKind::kByteRange, range("-shm", kIndexDeadManSwitch, 1, true)},
        {"a write lock on the index's whole file", LockKind::kByteRange, range("-shm", 0, 0, true)},
        {"a read lock on the index's bytes 120-128", LockKind::kByteRange, range("-shm", kIndexWriteLock, 9, false)},
    };
    for (const auto& [name, kind, bytes] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-lock-test", "database error\n");
        model.CopyInto(copy);
        const fs::path database = Presets(copy) / "db.db3";
        LockHolder holder(database, kind, bytes ? bytes(database) : ByteRange{});
        ASSERT_TRUE(holder.Held());
        PrivateFolder folder;
        CopyConsole console(copy, folder, "locked.txt");
        // The lock stays until the console has answered: a start that waited for it would not.
        ASSERT_TRUE(console.Ready(kStartBound)) << "no answer within the bound while the lock is held\n"
                                                << console.Host().Output();
        // Saved means listed; a save the lock keeps from the database says so.
        const std::string saved = console.Answer("saveas Kept P3");
        if (saved != "saved\n") {
            EXPECT_TRUE(Contains(saved, "locked by another program")) << saved;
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
