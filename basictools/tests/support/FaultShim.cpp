// Preloaded into a host (or linked into a test program) by the data-folder tests: the faults of a
// disk that a user meets, on the files the tests name. Nothing changes for other files.
//
// - ORVEX_IO_ERROR_FILE=<end of a path>: every read and write of a file whose path ends so fails
//   with EIO; with ORVEX_IO_ERROR_FROM=<n>, from its n-th read on (the reads before go through).
// - ORVEX_FAULT_PLAN=<file>: once that file exists it holds "<kind> <step> <place>". The changes the
//   process makes to files below the folder <place> (for eio: to the one file whose path ends with
//   <place>) are counted: each write, truncation, sync, creation, removal, rename and folder made or
//   removed. From the step-th on:
//     full   every write fails with ENOSPC (removals and renames still go through, as on a full disk);
//     erofs  every change fails with EROFS, and the files read as not writable;
//     eio    every read and change of that file fails with EIO;
//     kill   the process ends by SIGKILL before that change, as kill -9 ends it;
//   and "eioread": the step-th read of the one file whose path ends with <place> fails with EIO,
//   every other read and change goes through (one read that fails now and then); "fullonce" and
//   "eioonce": the step-th write below the folder <place> fails with ENOSPC or EIO, every other one
//   goes through (one write of a disk that fails now and then); "hold": the
//   step-th change waits, once, until the plan file is removed (another instance acts meanwhile),
//   then goes through; a plan written over it meanwhile applies from the next change on; "look-<error>" (error: eio, eacces, enomem, emfile, eloop, enoent or
//   enotdir): from the step-th on, every look at the file or folder whose path ends with <place>, or
//   at anything below it (stat, lstat, fstatat, statx, access, an open for reading, a folder listed),
//   fails with that errno (a disk or a folder that cannot say, or, for enoent and enotdir, a file
//   that is not there); its reads and changes go through; "cut-<error>": each listing of that folder,
//   from its step-th on, stops with that errno after its first entry (a listing cut short).
//   When the fault first applies, "<file>.hit" is made. Removing the plan file ends the fault.
// - ORVEX_FAULT_RANDOM="<percent> [eio|enospc] <place>": each read and change of a file below the
//   folder <place> fails with that chance (a failing disk shared by several processes): a write with
//   ENOSPC or EIO (even odds), any other read or change with EIO. With "eio" every failure is EIO;
//   with "enospc" only writes fail, with ENOSPC (a full disk). Each process draws its own faults.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The shim's own file calls go to the system directly: they are no change of the process's.
thread_local bool tInside = false;

class Inside {
public:
    Inside() : mOuter(tInside) { tInside = true; }
    ~Inside() { tInside = mOuter; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
    bool Outer() const { return mOuter; }

private:
    bool mOuter;
};

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

std::string PathOf(int descriptor)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string Absolute(const char* path, int folder = AT_FDCWD)
{
    if (path == nullptr)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (folder == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr)
            base = cwd;
    } else {
        base = PathOf(folder);
    }
    return base + "/" + path;
}

// ORVEX_IO_ERROR_FILE: reads and writes of one file fail, from its n-th read on.
std::atomic<long> gReadsOfFailingFile{0};

bool IsFailingFile(const std::string& path)
{
    const char* suffix = getenv("ORVEX_IO_ERROR_FILE");
    return suffix != nullptr && *suffix != '\0' && EndsWith(path, suffix);
}

bool FailsNow(const std::string& path, bool isRead)
{
    if (!IsFailingFile(path))
        return false;
    const char* from = getenv("ORVEX_IO_ERROR_FROM");
    const long first = from != nullptr ? atol(from) : 1;
    if (!isRead)
        return gReadsOfFailingFile.load() + 1 >= first;
    return ++gReadsOfFailingFile >= first;
}

enum class Kind { kNone, kFull, kReadOnly, kIoError, kKill, kReadOnce, kHold, kFullOnce, kIoErrorOnce, kLook, kCut };
enum class Change { kWrite, kOther };

// ORVEX_FAULT_PLAN: the armed fault, read once its file appears.
class Plan {
public:
    // The errno a change of `path` fails with now (0: it goes through); may end the process.
    int Apply(const std::string& path, Change change)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!Armed() || mKind == Kind::kReadOnce || mKind == Kind::kLook || mKind == Kind::kCut || !Concerns(path))
            return 0;
        const bool once = mKind == Kind::kFullOnce || mKind == Kind::kIoErrorOnce;
        if (once && change != Change::kWrite)
            return 0;
        const long count = ++mCount;
        if (once && count != mStep)
            return 0;
        if (count < mStep)
            return 0;
        Hit();
        switch (mKind) {
        case Kind::kHold:
            if (count == mStep && HoldWhilePlanned()) {
                // Another plan took this one's place: it counts from the next change.
                mKind = Kind::kNone;
                mCount = 0;
                mHit = false;
            }
            return 0;
        case Kind::kKill:
            syscall(SYS_kill, getpid(), SIGKILL);
            return 0;
        case Kind::kFull:
            return change == Change::kWrite ? ENOSPC : 0;
        case Kind::kReadOnly:
            return EROFS;
        case Kind::kIoError:
            return EIO;
        case Kind::kFullOnce:
            return ENOSPC;
        case Kind::kIoErrorOnce:
            return EIO;
        case Kind::kReadOnce:
        case Kind::kLook:
        case Kind::kCut:
        case Kind::kNone:
            break;
        }
        return 0;
    }
    // The errno a look at `path` fails with now (0: it goes through).
    int Look(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!Armed() || mKind != Kind::kLook || !Concerns(path) || ++mCount < mStep)
            return 0;
        Hit();
        return mError;
    }
    // The errno a listing of `folder` stops with after its first entry (0: it lists whole).
    int Cut(const std::string& folder)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!Armed() || mKind != Kind::kCut || !EndsWith(folder, mPlace.c_str()) || ++mCount < mStep)
            return 0;
        Hit();
        return mError;
    }
    // The errno a read of `path` fails with now.
    int Read(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (Armed() && mKind == Kind::kReadOnce && Concerns(path) && ++mCount == mStep) {
            Hit();
            return EIO;
        }
        if (!Armed() || mKind != Kind::kIoError || !Concerns(path) || mCount + 1 < mStep)
            return 0;
        Hit();
        return EIO;
    }
    // Whether `path` reads as not writable (a read-only mount once the fault applies).
    bool ReadOnly(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return Armed() && mKind == Kind::kReadOnly && Concerns(path) && mCount + 1 >= mStep;
    }

private:
    bool Armed()
    {
        const char* file = getenv("ORVEX_FAULT_PLAN");
        if (file == nullptr || *file == '\0')
            return false;
        struct stat status {};
        if (syscall(SYS_newfstatat, AT_FDCWD, file, &status, 0) != 0) {
            // The plan was taken away: the fault ends, a new plan counts afresh.
            mKind = Kind::kNone;
            mCount = 0;
            mHit = false;
            return false;
        }
        if (mKind == Kind::kNone)
            Load(file);
        return mKind != Kind::kNone;
    }
    void Load(const char* file)
    {
        mFile = file;
        const int descriptor = static_cast<int>(syscall(SYS_openat, AT_FDCWD, file, O_RDONLY | O_CLOEXEC));
        if (descriptor < 0)
            return;
        struct stat status {};
        mPlanFile = syscall(SYS_fstat, descriptor, &status) == 0 ? status.st_ino : 0;
        char text[PATH_MAX + 64] = {};
        const long length = syscall(SYS_read, descriptor, text, sizeof text - 1);
        syscall(SYS_close, descriptor);
        if (length <= 0)
            return;
        char kind[16] = {};
        long step = 0;
        int used = 0;
        if (sscanf(text, "%15s %ld %n", kind, &step, &used) < 2 || used <= 0)
            return;
        mPlace.assign(text + used);
        while (!mPlace.empty() && (mPlace.back() == '\n' || mPlace.back() == ' '))
            mPlace.pop_back();
        mStep = step < 1 ? 1 : step;
        mCount = 0;
        mHit = false;
        const std::string name = kind;
        mError = 0;
        for (const auto& [prefix, kindOf] : {std::pair{"look-", Kind::kLook}, std::pair{"cut-", Kind::kCut}})
            if (name.rfind(prefix, 0) == 0)
                mError = ErrorNamed(name.substr(strlen(prefix)));
        if (mError != 0) {
            mKind = name[0] == 'l' ? Kind::kLook : Kind::kCut;
            return;
        }
        mKind = name == "full"    ? Kind::kFull
                : name == "erofs" ? Kind::kReadOnly
                : name == "eio"   ? Kind::kIoError
                : name == "kill"  ? Kind::kKill
                : name == "eioread" ? Kind::kReadOnce
                : name == "hold"    ? Kind::kHold
                : name == "fullonce" ? Kind::kFullOnce
                : name == "eioonce"  ? Kind::kIoErrorOnce
                                  : Kind::kNone;
    }
    bool Concerns(const std::string& path) const
    {
        if (mPlace.empty())
            return false;
        if (mKind == Kind::kIoError || mKind == Kind::kReadOnce)
            return EndsWith(path, mPlace.c_str());
        if (mKind == Kind::kLook)
            return EndsWith(path, mPlace.c_str()) || path.find(mPlace + "/") != std::string::npos;
        return path.compare(0, mPlace.size(), mPlace) == 0 &&
               (path.size() == mPlace.size() || path[mPlace.size()] == '/');
    }
    // Until the plan file goes or another plan is written over it (at most a minute: a test that
    // never lets go ends the hold); true when another plan took its place.
    bool HoldWhilePlanned() const
    {
        struct stat status {};
        const timespec pause{0, 5 * 1000 * 1000};
        for (int waited = 0; waited < 12000 && syscall(SYS_newfstatat, AT_FDCWD, mFile.c_str(), &status, 0) == 0; ++waited) {
            if (status.st_ino != mPlanFile)
                return true;
            nanosleep(&pause, nullptr);
        }
        return false;
    }
    void Hit()
    {
        if (mHit)
            return;
        mHit = true;
        const std::string marker = mFile + ".hit";
        const int descriptor = static_cast<int>(
            syscall(SYS_openat, AT_FDCWD, marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        if (descriptor >= 0)
            syscall(SYS_close, descriptor);
    }

    static int ErrorNamed(const std::string& name)
    {
        for (const auto& [text, error] : {std::pair{"eio", EIO}, std::pair{"eacces", EACCES}, std::pair{"enomem", ENOMEM},
                                          std::pair{"emfile", EMFILE}, std::pair{"eloop", ELOOP},
                                          std::pair{"enoent", ENOENT}, std::pair{"enotdir", ENOTDIR}})
            if (name == text)
                return error;
        return 0;
    }

    std::mutex mMutex;
    Kind mKind = Kind::kNone;
    int mError = 0;
    long mStep = 1;
    long mCount = 0;
    bool mHit = false;
    std::string mPlace;
    std::string mFile;
    ino_t mPlanFile = 0; // the plan file read, to tell another plan written over it
};

Plan& ThePlan()
{
    static Plan* plan = new Plan; // lives through the destructors of static objects
    return *plan;
}

// ORVEX_FAULT_RANDOM: the chance in percent and the folder, read once.
class RandomFaults {
public:
    RandomFaults()
    {
        const char* text = getenv("ORVEX_FAULT_RANDOM");
        double percent = 0;
        int used = 0;
        if (text == nullptr || sscanf(text, "%lf %n", &percent, &used) < 1 || used <= 0 || !(percent > 0))
            return;
        mPlace.assign(text + used);
        for (const auto& [word, mode] : {std::pair{"eio ", Mode::kIoError}, std::pair{"enospc ", Mode::kFull}})
            if (mPlace.compare(0, strlen(word), word) == 0) {
                mMode = mode;
                mPlace.erase(0, strlen(word));
            }
        mChance = static_cast<uint64_t>(percent / 100.0 * 1e9);
        mState = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(time(nullptr));
    }
    // The errno this read or change fails with now (0: it goes through).
    int Draw(const std::string& path, bool isWrite)
    {
        if (mChance == 0 || path.compare(0, mPlace.size(), mPlace) != 0 ||
            (path.size() > mPlace.size() && path[mPlace.size()] != '/') || (mMode == Mode::kFull && !isWrite))
            return 0;
        const uint64_t draw = Next();
        if (draw % 1000000000ULL >= mChance)
            return 0;
        if (mMode != Mode::kBoth)
            return mMode == Mode::kFull ? ENOSPC : EIO;
        return isWrite && (draw >> 40) % 2 == 0 ? ENOSPC : EIO;
    }

private:
    uint64_t Next()
    {
        // splitmix64 over an atomic counter: any thread, no lock.
        uint64_t z = (mState.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    enum class Mode { kBoth, kIoError, kFull };
    Mode mMode = Mode::kBoth;
    std::string mPlace;
    uint64_t mChance = 0;
    std::atomic<uint64_t> mState{0};
};

RandomFaults& TheRandomFaults()
{
    static RandomFaults* faults = new RandomFaults; // lives through the destructors of static objects
    return *faults;
}

// The errno a change fails with (0: it goes through). ORVEX_IO_ERROR_FILE fails the writes of its
// file only (a rename or a removal of it goes through).
int ChangeFails(const std::string& path, Change change, bool isWrite = false)
{
    if (isWrite && FailsNow(path, false))
        return EIO;
    if (const int error = TheRandomFaults().Draw(path, isWrite); error != 0)
        return error;
    return ThePlan().Apply(path, change);
}

int ReadFails(const std::string& path)
{
    if (FailsNow(path, true))
        return EIO;
    if (const int error = TheRandomFaults().Draw(path, false); error != 0)
        return error;
    return ThePlan().Read(path);
}

bool Writing(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return syscall(SYS_newfstatat, AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// An open that makes a file (or empties one) is a change; under a read-only fault any open for
// writing fails.
int OpenFails(const std::string& path, int flags)
{
    if (!Writing(flags))
        return 0;
    if (ThePlan().ReadOnly(path))
        return EROFS;
    if ((flags & O_TRUNC) != 0 || ((flags & O_CREAT) != 0 && !Exists(path)))
        return ChangeFails(path, Change::kWrite);
    return 0;
}

template <typename Result>
Result Refuse(int error)
{
    errno = error;
    return static_cast<Result>(-1);
}

// The call, unless the fault refuses it.
template <typename Result, typename Call>
Result Guarded(int error, Call call)
{
    return error != 0 ? Refuse<Result>(error) : call();
}

// What the fault makes of a read or a write of a descriptor, or of a change of a path (nothing for
// the shim's own calls, nor for the standard streams).
int DescriptorReadFails(int descriptor)
{
    const Inside inside;
    return inside.Outer() || descriptor <= 2 ? 0 : ReadFails(PathOf(descriptor));
}

int DescriptorWriteFails(int descriptor)
{
    const Inside inside;
    return inside.Outer() || descriptor <= 2 ? 0 : ChangeFails(PathOf(descriptor), Change::kWrite, true);
}

int DescriptorChangeFails(int descriptor)
{
    const Inside inside;
    const int error = inside.Outer() || descriptor <= 2 ? 0 : ChangeFails(PathOf(descriptor), Change::kOther);
    // A sync of a full disk goes through: only writes run out of room.
    return error == ENOSPC ? 0 : error;
}

int PathChangeFails(const std::string& path, Change change)
{
    const Inside inside;
    return inside.Outer() ? 0 : ChangeFails(path, change);
}

int PathLookFails(const std::string& path)
{
    const Inside inside;
    return inside.Outer() ? 0 : ThePlan().Look(path);
}

// The listings under way that a cut fault stops, with the entries each gave.
class Listings {
public:
    // The errno this entry of `folder` fails with (0: it is given).
    int Next(DIR* listing)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mGiven.find(listing);
        if (found == mGiven.end()) {
            const Inside inside;
            const int error = inside.Outer() ? 0 : ThePlan().Cut(PathOf(dirfd(listing)));
            found = mGiven.emplace(listing, std::pair{0L, error}).first;
        }
        auto& [given, error] = found->second;
        return error != 0 && ++given > kWhole ? error : 0;
    }
    void Closed(DIR* listing)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mGiven.erase(listing);
    }

private:
    static constexpr long kWhole = 3; // ".", ".." and the first entry
    std::mutex mMutex;
    std::map<DIR*, std::pair<long, int>> mGiven;
};

Listings& TheListings()
{
    static Listings* listings = new Listings; // lives through the destructors of static objects
    return *listings;
}

} // namespace

// The mode of an open that may create a file, from the caller's variadic arguments.
#define SHIM_OPEN_MODE(flags, mode)                                                                 \
    mode_t mode = 0;                                                                                \
    if (((flags) & (O_CREAT | O_TMPFILE)) != 0) {                                                   \
        va_list arguments;                                                                          \
        va_start(arguments, flags);                                                                 \
        mode = static_cast<mode_t>(va_arg(arguments, int));                                         \
        va_end(arguments);                                                                          \
    }

// Seen by the dynamic linker whatever the build's default visibility.
#define SHIM_EXPORT __attribute__((visibility("default")))

extern "C" {

SHIM_EXPORT int openat64(int folder, const char* path, int flags, ...)
{
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    SHIM_OPEN_MODE(flags, mode)
    const Inside inside;
    int error = 0;
    if (!inside.Outer()) {
        const std::string absolute = Absolute(path, folder);
        error = Writing(flags) ? OpenFails(absolute, flags) : ThePlan().Look(absolute);
    }
    return Guarded<int>(error, [&] { return next(folder, path, flags, mode); });
}

SHIM_EXPORT int openat(int folder, const char* path, int flags, ...)
{
    SHIM_OPEN_MODE(flags, mode)
    return openat64(folder, path, flags, mode);
}

SHIM_EXPORT int open64(const char* path, int flags, ...)
{
    SHIM_OPEN_MODE(flags, mode)
    return openat64(AT_FDCWD, path, flags, mode);
}

SHIM_EXPORT int open(const char* path, int flags, ...)
{
    SHIM_OPEN_MODE(flags, mode)
    return openat64(AT_FDCWD, path, flags, mode);
}

SHIM_EXPORT ssize_t pread64(int descriptor, void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return Guarded<ssize_t>(DescriptorReadFails(descriptor), [&] { return next(descriptor, buffer, count, offset); });
}

SHIM_EXPORT ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    return pread64(descriptor, buffer, count, offset);
}

SHIM_EXPORT ssize_t read(int descriptor, void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    return Guarded<ssize_t>(DescriptorReadFails(descriptor), [&] { return next(descriptor, buffer, count); });
}

SHIM_EXPORT ssize_t pwrite64(int descriptor, const void* buffer, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Guarded<ssize_t>(DescriptorWriteFails(descriptor), [&] { return next(descriptor, buffer, count, offset); });
}

SHIM_EXPORT ssize_t pwrite(int descriptor, const void* buffer, size_t count, off_t offset)
{
    return pwrite64(descriptor, buffer, count, offset);
}

SHIM_EXPORT ssize_t write(int descriptor, const void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return Guarded<ssize_t>(DescriptorWriteFails(descriptor), [&] { return next(descriptor, buffer, count); });
}

SHIM_EXPORT ssize_t writev(int descriptor, const struct iovec* parts, int count)
{
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return Guarded<ssize_t>(DescriptorWriteFails(descriptor), [&] { return next(descriptor, parts, count); });
}

SHIM_EXPORT int ftruncate64(int descriptor, off64_t length)
{
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    return Guarded<int>(DescriptorWriteFails(descriptor), [&] { return next(descriptor, length); });
}

SHIM_EXPORT int ftruncate(int descriptor, off_t length)
{
    return ftruncate64(descriptor, length);
}

SHIM_EXPORT int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    return Guarded<int>(DescriptorChangeFails(descriptor), [&] { return next(descriptor); });
}

SHIM_EXPORT int fdatasync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    return Guarded<int>(DescriptorChangeFails(descriptor), [&] { return next(descriptor); });
}

SHIM_EXPORT int unlinkat(int folder, const char* path, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return Guarded<int>(PathChangeFails(Absolute(path, folder), Change::kOther), [&] { return next(folder, path, flags); });
}

SHIM_EXPORT int unlink(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("unlink");
    return Guarded<int>(PathChangeFails(Absolute(path), Change::kOther), [&] { return next(path); });
}

SHIM_EXPORT int rmdir(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("rmdir");
    return Guarded<int>(PathChangeFails(Absolute(path), Change::kOther), [&] { return next(path); });
}

SHIM_EXPORT int remove(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("remove");
    return Guarded<int>(PathChangeFails(Absolute(path), Change::kOther), [&] { return next(path); });
}

SHIM_EXPORT int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const Inside inside;
    if (!inside.Outer()) {
        const std::string source = Absolute(from, fromFolder);
        const std::string target = Absolute(to, toFolder);
        const int error = ChangeFails(source, Change::kOther);
        if (error != 0)
            return Refuse<int>(error);
        // A rename into the place from outside it changes the place too.
        if (source.compare(0, target.size(), target) != 0)
            if (const int intoError = ThePlan().ReadOnly(target) ? EROFS : 0; intoError != 0)
                return Refuse<int>(intoError);
    }
    return next(fromFolder, from, toFolder, to, flags);
}

SHIM_EXPORT int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    return renameat2(fromFolder, from, toFolder, to, 0);
}

SHIM_EXPORT int rename(const char* from, const char* to)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

SHIM_EXPORT int mkdirat(int folder, const char* path, mode_t mode)
{
    static const auto next = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    return Guarded<int>(PathChangeFails(Absolute(path, folder), Change::kWrite), [&] { return next(folder, path, mode); });
}

SHIM_EXPORT int mkdir(const char* path, mode_t mode)
{
    static const auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return Guarded<int>(PathChangeFails(Absolute(path), Change::kWrite), [&] { return next(path, mode); });
}

SHIM_EXPORT int faccessat(int folder, const char* path, int mode, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, int)>("faccessat");
    const Inside inside;
    if (!inside.Outer() && (mode & W_OK) != 0 && ThePlan().ReadOnly(Absolute(path, folder)))
        return Refuse<int>(EROFS);
    if (const int error = inside.Outer() ? 0 : ThePlan().Look(Absolute(path, folder)); error != 0)
        return Refuse<int>(error);
    return next(folder, path, mode, flags);
}

SHIM_EXPORT int access(const char* path, int mode)
{
    return faccessat(AT_FDCWD, path, mode, 0);
}

SHIM_EXPORT int fstatat64(int folder, const char* path, struct stat64* status, int flags)
{
    static const auto next = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    const bool ofDescriptor = (flags & AT_EMPTY_PATH) != 0 && (path == nullptr || *path == '\0');
    return Guarded<int>(ofDescriptor ? 0 : PathLookFails(Absolute(path, folder)),
                        [&] { return next(folder, path, status, flags); });
}

SHIM_EXPORT int fstatat(int folder, const char* path, struct stat* status, int flags)
{
    return fstatat64(folder, path, reinterpret_cast<struct stat64*>(status), flags);
}

SHIM_EXPORT int stat64(const char* path, struct stat64* status)
{
    return fstatat64(AT_FDCWD, path, status, 0);
}

SHIM_EXPORT int stat(const char* path, struct stat* status)
{
    return fstatat64(AT_FDCWD, path, reinterpret_cast<struct stat64*>(status), 0);
}

SHIM_EXPORT int lstat64(const char* path, struct stat64* status)
{
    return fstatat64(AT_FDCWD, path, status, AT_SYMLINK_NOFOLLOW);
}

SHIM_EXPORT int lstat(const char* path, struct stat* status)
{
    return fstatat64(AT_FDCWD, path, reinterpret_cast<struct stat64*>(status), AT_SYMLINK_NOFOLLOW);
}

SHIM_EXPORT int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status)
{
    static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    const bool ofDescriptor = (flags & AT_EMPTY_PATH) != 0 && (path == nullptr || *path == '\0');
    return Guarded<int>(ofDescriptor ? 0 : PathLookFails(Absolute(path, folder)),
                        [&] { return next(folder, path, flags, mask, status); });
}

SHIM_EXPORT DIR* opendir(const char* path)
{
    static const auto next = Next<DIR* (*)(const char*)>("opendir");
    if (const int error = PathLookFails(Absolute(path)); error != 0) {
        errno = error;
        return nullptr;
    }
    return next(path);
}

SHIM_EXPORT struct dirent64* readdir64(DIR* listing)
{
    static const auto next = Next<struct dirent64* (*)(DIR*)>("readdir64");
    if (const int error = TheListings().Next(listing); error != 0) {
        errno = error;
        return nullptr;
    }
    return next(listing);
}

SHIM_EXPORT struct dirent* readdir(DIR* listing)
{
    return reinterpret_cast<struct dirent*>(readdir64(listing));
}

SHIM_EXPORT int closedir(DIR* listing)
{
    static const auto next = Next<int (*)(DIR*)>("closedir");
    TheListings().Closed(listing);
    return next(listing);
}

} // extern "C"
