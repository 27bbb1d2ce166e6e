/*
 * Puts a file layer on top of the SQLite library's default one that counts disk failures and cuts
 * waits short. Install registers it; Open then places the real file behind a WatchedFile, and
 * SQLite's later calls on that file arrive through kMethods and are passed on to the real one.
 * Calls whose result can tell of a failing disk go through Watch, which notes failures in
 * thread-local counters that ThreadSeen reads. Sleep obeys the thread-local deadline that a
 * Deadline object sets. Since this state belongs to a thread, a statement, its Deadline and the
 * ThreadSeen calls around it must share one thread.
 */
#include "WatchedVfs.h"

#include "SqliteLibrary.h"

// The library's types only: nothing here links SQLite, its functions are reached through the layer
// it hands over.
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Ondrel::JuceOndrelLib {

namespace {

thread_local uint64_t tFailures = 0;
thread_local int tLastError = 0;
thread_local bool tHasDeadline = false;
// Holds a meaningful time only while tHasDeadline is true.
thread_local std::chrono::steady_clock::time_point tDeadline;

// What the layer underneath answered is a failure of the disk: an I/O error of any kind (a read
// that came back short at the end of a file is none: SQLite reads past the end on purpose), a full
// disk. A lock another program holds is no failure.
bool IsFailure(int result)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. SQLITE_BUSY is 5 and so no failure.
    const int primary = result & 0xff;
    return (primary == SQLITE_IOERR && result != SQLITE_IOERR_SHORT_READ) || primary == SQLITE_FULL;
}

int Noted(int result, int error)
{
    if (!IsFailure(result))
        return result;
    ++tFailures;
    // A layer may report a failure without leaving an errno. A full disk then counts as ENOSPC and
    // anything else as EIO, so a noted failure does not carry error 0.
    tLastError = error != 0 ? error : ((result & 0xff) == SQLITE_FULL ? ENOSPC : EIO);
    return result;
}

// Calls `call` and notes a failure with the errno it left.
template <typename Call>
int Watch(Call call)
{
    // Successful system calls usually leave errno as it was, so a value from before this call
    // could otherwise be taken for the cause of its failure.
    errno = 0;
    const int result = call();
    return Noted(result, errno);
}

// A watched file: the layer's own file right behind it.
struct WatchedFile {
    // Must stay the first member: SQLite knows only the sqlite3_file at this address, and Real
    // casts that pointer back to a WatchedFile.
    sqlite3_file base;
    // Points into the same block of memory, which SQLite allocates and frees; it is not released
    // on its own.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<WatchedFile*>(file)->real;
}

const sqlite3_io_methods& RealMethods(sqlite3_file* file)
{
    return *Real(file)->pMethods;
}

int Close(sqlite3_file* file)
{
    return Watch([&] { return RealMethods(file).xClose(Real(file)); });
}
int ReadAt(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Watch([&] { return RealMethods(file).xRead(Real(file), buffer, amount, offset); });
}
int WriteAt(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    return Watch([&] { return RealMethods(file).xWrite(Real(file), buffer, amount, offset); });
}
int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    return Watch([&] { return RealMethods(file).xTruncate(Real(file), size); });
}
int Sync(sqlite3_file* file, int flags)
{
    return Watch([&] { return RealMethods(file).xSync(Real(file), flags); });
}
int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Watch([&] { return RealMethods(file).xFileSize(Real(file), size); });
}
int Lock(sqlite3_file* file, int level)
{
    return Watch([&] { return RealMethods(file).xLock(Real(file), level); });
}
int Unlock(sqlite3_file* file, int level)
{
    return Watch([&] { return RealMethods(file).xUnlock(Real(file), level); });
}
int CheckReservedLock(sqlite3_file* file, int* held)
{
    return Watch([&] { return RealMethods(file).xCheckReservedLock(Real(file), held); });
}
// Passed on without Watch, so an error answered here does not show in ThreadSeen.
int FileControl(sqlite3_file* file, int operation, void* argument)
{
    return RealMethods(file).xFileControl(Real(file), operation, argument);
}
// Answers a size and not a result code, which Watch would misread; the same holds for the flags of
// DeviceCharacteristics.
int SectorSize(sqlite3_file* file)
{
    return RealMethods(file).xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file)
{
    return RealMethods(file).xDeviceCharacteristics(Real(file));
}
// SQLite uses the Shm methods only from methods version 2 on, and Fetch and Unfetch only from
// version 3. Open claims no higher version than the real file has, so the pointers followed here
// are ones that file provides.
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** memory)
{
    return Watch([&] { return RealMethods(file).xShmMap(Real(file), page, pageSize, extend, memory); });
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return Watch([&] { return RealMethods(file).xShmLock(Real(file), offset, count, flags); });
}
void ShmBarrier(sqlite3_file* file)
{
    RealMethods(file).xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Watch([&] { return RealMethods(file).xShmUnmap(Real(file), deleteFlag); });
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** memory)
{
    return Watch([&] { return RealMethods(file).xFetch(Real(file), offset, amount, memory); });
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* memory)
{
    return Watch([&] { return RealMethods(file).xUnfetch(Real(file), offset, memory); });
}

// The later entries are filled in for version 1 as well, but SQLite goes by the version number and
// leaves them alone.
constexpr sqlite3_io_methods MethodsOfVersion(int version)
{
    return {version, Close, ReadAt, WriteAt, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
            SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
}

// A file's methods claim no more than the layer's own file offers.
constexpr sqlite3_io_methods kMethods[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

// The layer below must be given itself as the vfs argument, not the watched one, because it may
// keep its own data in pAppData.
sqlite3_vfs* Below(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

constexpr int kAlignment = 16;

// Rounds the size of WatchedFile up to a multiple of 16, so the real file behind it starts
// aligned. With 8-byte pointers the size is 16 and (16 + 15) / 16 * 16 stays 16; a size of 24
// would give 32.
int RealFileOffset()
{
    return (static_cast<int>(sizeof(WatchedFile)) + kAlignment - 1) / kAlignment * kAlignment;
}

// SQLite passes one block of szOsFile bytes, which MakeWatched sized for the wrapper and the real
// file together.
int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* watched = reinterpret_cast<WatchedFile*>(file);
    watched->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealFileOffset());
    // Cleared before the call, so that a null afterwards shows that the layer below left nothing
    // to close.
    watched->real->pMethods = nullptr;
    const int result = Watch([&] { return Below(vfs)->xOpen(Below(vfs), name, watched->real, flags, outFlags); });
    // The real version picks the table: 2 gives kMethods[1], and anything above 3 is held to
    // kMethods[2].
    const sqlite3_io_methods* real = watched->real->pMethods;
    // A failed open may leave methods behind: SQLite then closes the file, through this layer.
    file->pMethods = real == nullptr ? nullptr : &kMethods[std::clamp(real->iVersion, 1, 3) - 1];
    return result;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder)
{
    return Watch([&] { return Below(vfs)->xDelete(Below(vfs), name, syncFolder); });
}
// Whether the file is there comes back through result; a missing file is no failure of the call.
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    return Watch([&] { return Below(vfs)->xAccess(Below(vfs), name, flags, result); });
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return Below(vfs)->xFullPathname(Below(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name)
{
    return Below(vfs)->xDlOpen(Below(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* message)
{
    Below(vfs)->xDlError(Below(vfs), size, message);
}
void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    return Below(vfs)->xDlSym(Below(vfs), library, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* library)
{
    Below(vfs)->xDlClose(Below(vfs), library);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out)
{
    return Below(vfs)->xRandomness(Below(vfs), size, out);
}

// Every wait of the library: for a busy lock, in the write-ahead log's retry loop. None lasts past
// the calling thread's deadline.
int Sleep(sqlite3_vfs* vfs, int microseconds)
{
    if (!tHasDeadline)
        return Below(vfs)->xSleep(Below(vfs), microseconds);
    // Zero or negative once the deadline has passed; the thread then does not sleep at all.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(tDeadline - std::chrono::steady_clock::now());
    if (left.count() > 0)
        std::this_thread::sleep_for(std::min(left, std::chrono::microseconds(microseconds)));
    // Answers the time asked for, not the time slept: with 30000 microseconds left and 100000
    // asked, the thread sleeps 30000 and 100000 is returned.
    return microseconds;
}
int CurrentTime(sqlite3_vfs* vfs, double* now)
{
    return Below(vfs)->xCurrentTime(Below(vfs), now);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* text)
{
    return Below(vfs)->xGetLastError(Below(vfs), size, text);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    return Below(vfs)->xCurrentTimeInt64(Below(vfs), now);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call)
{
    return Below(vfs)->xSetSystemCall(Below(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return Below(vfs)->xGetSystemCall(Below(vfs), name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return Below(vfs)->xNextSystemCall(Below(vfs), name);
}

// Only its address matters: it differs between copies of this module loaded in one process, and so
// the layer name made from it differs too.
const char kModuleMark = 0;

const std::string& LayerName()
{
    // Static, because the registered layer keeps the bare pointer from c_str and SQLite compares
    // names through it later.
    static const std::string name = "orvex-watched-" + std::to_string(reinterpret_cast<uintptr_t>(&kModuleMark));
    return name;
}

// Takes no lock for the map: Install calls it while holding its mutex.
sqlite3_vfs* MakeWatched(sqlite3_vfs* below)
{
    // One per layer below, kept for the process (the library keeps it registered; a library loaded
    // again at the same place takes the same one).
    static auto* made = new std::map<sqlite3_vfs*, sqlite3_vfs*>;
    if (const auto found = made->find(below); found != made->end())
        return found->second;
    auto* vfs = new sqlite3_vfs{};
    (*made)[below] = vfs;
    // Capped at 3, the newest version whose fields are filled in here, and never above what the
    // layer below offers.
    vfs->iVersion = std::min(below->iVersion, 3);
    // SQLite allocates this many bytes per file: the wrapper with its padding, then the real file.
    vfs->szOsFile = RealFileOffset() + below->szOsFile;
    vfs->mxPathname = below->mxPathname;
    vfs->zName = LayerName().c_str();
    vfs->pAppData = below;
    vfs->xOpen = Open;
    vfs->xDelete = Delete;
    vfs->xAccess = Access;
    vfs->xFullPathname = FullPathname;
    vfs->xDlOpen = DlOpen;
    vfs->xDlError = DlError;
    vfs->xDlSym = DlSym;
    vfs->xDlClose = DlClose;
    vfs->xRandomness = Randomness;
    vfs->xSleep = Sleep;
    vfs->xCurrentTime = CurrentTime;
    vfs->xGetLastError = GetLastError;
    if (vfs->iVersion >= 2)
        vfs->xCurrentTimeInt64 = CurrentTimeInt64;
    if (vfs->iVersion >= 3) {
        // These may be null even in a version 3 layer. A null is carried over, since a forwarding
        // function would call through it.
        vfs->xSetSystemCall = below->xSetSystemCall != nullptr ? SetSystemCall : nullptr;
        vfs->xGetSystemCall = below->xGetSystemCall != nullptr ? GetSystemCall : nullptr;
        vfs->xNextSystemCall = below->xNextSystemCall != nullptr ? NextSystemCall : nullptr;
    }
    return vfs;
}

} // namespace

const char* WatchedVfs::Install(const SqliteLibrary& sqlite)
{
    if (sqlite.vfs_find == nullptr || sqlite.vfs_register == nullptr)
        return nullptr;
    // Asked of the library each time: one unloaded and loaded again has forgotten the layer.
    static std::mutex mutex;
    // Lookup and registration are one step under the lock; otherwise two threads could both find
    // the layer absent and register it.
    const std::lock_guard<std::mutex> lock(mutex);
    if (sqlite.vfs_find(LayerName().c_str()) != nullptr)
        return LayerName().c_str();
    // A null name asks for the default layer. The 0 passed to vfs_register leaves that default in
    // place, so connections opened without a layer name do not go through the watched one.
    auto* below = static_cast<sqlite3_vfs*>(sqlite.vfs_find(nullptr));
    if (below == nullptr || sqlite.vfs_register(MakeWatched(below), 0) != SQLITE_OK)
        return nullptr;
    return LayerName().c_str();
}

// The count is not set back, so a caller compares two snapshots: failures of 3 before a statement
// and 4 after it mean one failure in between. The error number stays from the last failure and
// says nothing new unless the count grew.
WatchedVfs::Seen WatchedVfs::ThreadSeen()
{
    return {tFailures, tLastError};
}

WatchedVfs::Deadline::Deadline(std::chrono::milliseconds patience) : mOuter(tDeadline), mHadOuter(tHasDeadline)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // An inner deadline can shorten the outer one but not extend it: with 200 ms left outside, a
    // patience of 500 ms still ends after 200, and one of 50 ms after 50.
    tDeadline = mHadOuter ? std::min(mOuter, deadline) : deadline;
    tHasDeadline = true;
}

// Puts back what the constructor found, so nested deadlines must end in reverse order and on the
// thread that made them, as scoped objects do.
WatchedVfs::Deadline::~Deadline()
{
    tDeadline = mOuter;
    tHasDeadline = mHadOuter;
}

} // namespace Ondrel::JuceOndrelLib
