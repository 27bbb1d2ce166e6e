#pragma once

// Another program's lock on the preset database, taken in a child process of the test (locks are a
// process's own) and held until released: the lock tests and the open-time benchmarks share it.
#include "../../../basictools/tests/StopChild.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace DatabaseLocks {

enum class LockKind { kExclusive, kWriter, kReader, kWholeFileWrite, kWholeFileRead, kByteRange };

// A byte range of a file (the database, its write-ahead log or its index) locked the way a program
// that knows nothing of SQLite's protocol might lock it; length 0: to the file's end and beyond.
struct ByteRange {
    std::filesystem::path file;
    off_t start = 0;
    off_t length = 0;
    bool write = true;
};

// Takes the lock of its kind in a child process (locks are a process's own), holds it until
// Release, then lets it go by ending.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& database, LockKind kind) : LockHolder(database, kind, ByteRange{}) {}
    explicit LockHolder(const ByteRange& range) : LockHolder(range.file, LockKind::kByteRange, range) {}
    LockHolder(const std::filesystem::path& database, LockKind kind, const ByteRange& range)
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
            const char answer = (kind == LockKind::kByteRange ? TakeRange(range) : Take(database, kind)) ? '1' : '0';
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
        // The holder ends once its pipe closes; one that does not is ended.
        if (mChild > 0 && !OrvexTest::ReapWithin(mChild, std::chrono::seconds(30)))
            OrvexTest::StopChild(mChild, std::chrono::seconds(1));
        mChild = -1;
    }

private:
    static bool TakeRange(const ByteRange& range)
    {
        // The file is made when missing, as such a program would open it.
        const int file = ::open(range.file.c_str(), (range.write ? O_RDWR : O_RDONLY) | O_CREAT, 0644);
        struct flock lock {};
        lock.l_type = range.write ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = range.start;
        lock.l_len = range.length;
        return file >= 0 && ::fcntl(file, F_SETLK, &lock) == 0;
    }

    static bool Take(const std::filesystem::path& database, LockKind kind)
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

// The lock of its kind held while the pointer lives; null when it could not be taken.
inline std::shared_ptr<void> HeldLock(const std::filesystem::path& database, LockKind kind)
{
    auto holder = std::make_shared<LockHolder>(database, kind);
    return holder->Held() ? holder : nullptr;
}

} // namespace DatabaseLocks
