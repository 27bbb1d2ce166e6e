// Another program holds the preset database (an SQLite browser, a backup or sync tool, another
// host's instance): the plug-in opens at once, never takes the held file for a damaged one, says
// why a change waits, and lists every preset once the lock goes.
#include "ConsoleCopy.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

enum class LockKind { kExclusive, kWriter, kReader, kWholeFileWrite, kWholeFileRead };

// Takes the lock of its kind in a child process (locks are a process's own), holds it until
// Release, then lets it go by ending.
class LockHolder {
public:
    LockHolder(const fs::path& database, LockKind kind)
    {
        int ready[2];
        int release[2];
        // Not inherited by the hosts the test starts: the child sees the release as soon as it is given.
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
            return;
        mChild = ::fork();
        if (mChild == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char answer = Take(database, kind) ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char end = 0;
            (void)!::read(release[0], &end, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        mRelease = release[1];
        pollfd wait{ready[0], POLLIN, 0};
        char answer = '0';
        mHeld = ::poll(&wait, 1, 30000) == 1 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return mHeld; }
    void Release()
    {
        if (mRelease >= 0)
            ::close(mRelease);
        mRelease = -1;
        if (mChild > 0)
            ::waitpid(mChild, nullptr, 0);
        mChild = -1;
    }

private:
    static bool Take(const fs::path& database, LockKind kind)
    {
        if (kind == LockKind::kWholeFileWrite || kind == LockKind::kWholeFileRead) {
            const bool write = kind == LockKind::kWholeFileWrite;
            const int file = ::open(database.c_str(), write ? O_RDWR : O_RDONLY);
            struct flock whole {};
            whole.l_type = write ? F_WRLCK : F_RDLCK;
            whole.l_whence = SEEK_SET;
            return file >= 0 && ::fcntl(file, F_SETLK, &whole) == 0;
        }
        sqlite3* connection = nullptr;
        if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        const char* sql = kind == LockKind::kExclusive
                              ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "UPDATE Status SET value = value WHERE name = 'UpdateCounter';"
                          : kind == LockKind::kWriter ? "BEGIN IMMEDIATE;"
                                                      : "BEGIN; SELECT COUNT(*) FROM Preset_Id;";
        return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    pid_t mChild = -1;
    int mRelease = -1;
    bool mHeld = false;
};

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

} // namespace
