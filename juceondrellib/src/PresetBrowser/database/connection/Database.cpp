#include "Database.h"

#include "files/BoundedFile.h"
#include "files/FilePresence.h"
#include "log/CLog.h"
#include "DatabaseError.h"
#include "files/Resources.h"
#include "ScopedTransaction.h"
#include "RowText.h"
#include "WatchedVfs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include <unistd.h>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr const char* kCategory = "database";
constexpr const char* kLibraryName = "libsqlite";
constexpr int kRangeError = 25;   // SQLITE_RANGE: values and placeholders do not match
constexpr int kAbortResult = 4;   // SQLITE_ABORT: a row handler asked to stop

template <typename... Parts>
void Log(int level, const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs(kCategory, level, parts...);
}

// Holds one connection's library mutex: a prepare, bind, step and finalize
// sequence (and its error text) must not interleave with another thread's
// statement on the same connection.
class ConnectionLock {
public:
    ConnectionLock(const SqliteLibrary& sqlite, sqlite3* connection)
        : mSqlite(sqlite), mMutex(connection != nullptr ? sqlite.db_mutex(connection) : nullptr)
    {
        if (mMutex != nullptr)
            mSqlite.mutex_enter(mMutex);
    }
    ~ConnectionLock()
    {
        if (mMutex != nullptr)
            mSqlite.mutex_leave(mMutex);
    }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    const SqliteLibrary& mSqlite;
    sqlite3_mutex* mMutex;
};

// A prepared statement for one run: taken from the cache for a text that is
// one whole statement, given back (reset) or finalized on every path out.
class StatementLease {
public:
    StatementLease(const SqliteLibrary& sqlite, StatementCache& cache, sqlite3* connection, const std::string& text,
                   bool wholeText)
        : mSqlite(sqlite), mCache(cache), mConnection(connection), mText(text), mWholeText(wholeText)
    {
        if (mWholeText)
            mStatement = mCache.Take(mConnection, mText);
        mFromCache = mStatement != nullptr;
    }
    ~StatementLease()
    {
        if (mStatement == nullptr)
            return;
        if (mCacheable)
            mCache.Give(mConnection, mText, mStatement);
        else
            mSqlite.finalize(mStatement);
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;

    bool FromCache() const { return mFromCache; }
    sqlite3_stmt*& Statement() { return mStatement; }
    // Only a text that is exactly one statement is kept (its tail is blank).
    void SetTail(const char* tail)
    {
        mCacheable = mWholeText && tail != nullptr &&
                     std::all_of(tail, mText.c_str() + mText.size(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    }
    void KeepCacheable() { mCacheable = mWholeText; }

private:
    const SqliteLibrary& mSqlite;
    StatementCache& mCache;
    sqlite3* mConnection;
    const std::string& mText;
    bool mWholeText;
    bool mFromCache = false;
    bool mCacheable = false;
    sqlite3_stmt* mStatement = nullptr;
};

// Turns off the library's memory statistics, once per process and before
// its first connection: with them every allocation of a statement takes a
// process-wide lock (about a quarter of a search over the result list). The
// program reads none of those statistics. A library that some other part of
// the process has already started refuses the change, harmlessly.
void TurnOffMemoryStatistics(const SqliteLibrary& sqlite)
{
    static std::once_flag once;
    std::call_once(once, [&sqlite] { sqlite.config(SqliteLibrary::kConfigMemoryStatistics, 0); });
}

// The progress handler: a non-zero answer interrupts the statement.
int StopWhenSet(void* flag)
{
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

std::string QuotedIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}
} // namespace

struct Database::StatementOutcome {
    int result = SqliteLibrary::kOk;
    std::string error;          // the library's text, or empty
    const char* tail = nullptr; // where the next statement starts
    size_t valuesUsed = 0;
    bool handlerThrew = false;
    int systemError = 0;        // the system's error number of a failed step, when the library tells
};

Database::Database(const std::string& path, int busyTimeoutMs) : mDatabasePath(path), mBusyTimeoutMs(busyTimeoutMs)
{
    loadLibrary();
    if (!mIsLoaded)
        return;
    const uint64_t failuresBefore = WatchedVfs::ThreadSeen().failures;
    try {
        openDatabase();
    } catch (const DatabaseError& error) {
        // Whatever stands at the path, the plug-in runs on without its database; its owner tells why.
        Log(CLog::kNotice, error.what());
        closeMainConnection();
        mIsLoaded = false;
        mUnusableMetDisk = WatchedVfs::ThreadSeen().failures != failuresBefore;
        const std::string text = error.what();
        const std::string prefix = "Failed to open/create database : " + path + " : ";
        mUnusableReason = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
        if (mUnusableReason.find(path) == std::string::npos)
            mUnusableReason = path + ": " + mUnusableReason;
    }
}

Database::~Database()
{
    if (!mSqlite.IsBound())
        return;
    mStatementCache.ClearAll();
    if (mMainConnection != nullptr)
        mSqlite.close(mMainConnection);
    for (const auto& [thread, connection] : mThreadConnections)
        mSqlite.close(connection);
}

bool Database::loadLibraryFrom(const std::string& path)
{
    if (!mSqlite.Load(path)) {
        Log(CLog::kError, "Failed to load sqlite dynamic library from ", path, ": ", mSqlite.LastLoaderError());
        return false;
    }
    if (!mSqlite.Bind()) {
        Log(CLog::kError, "Failed to load sqlite functions from ", path, ": ", mSqlite.LastLoaderError());
        return false;
    }
    return true;
}

void Database::loadLibrary()
{
    // A library in a shared folder comes first; one that is no usable library (a FIFO, a folder,
    // another file) is passed over for the system's, as when it is absent.
    const std::string shared = DynamicLibrary::FindSharedFolderLibrary(kLibraryName);
    std::string used = shared;
    if (shared.empty()) {
        used = kSystemLibrary;
    } else if (!loadLibraryFrom(shared)) {
        Log(CLog::kWarning, shared, " is no usable SQLite library: using the system's ", kSystemLibrary);
        used = kSystemLibrary;
    }
    if (used != shared && !loadLibraryFrom(used)) {
        mUnusableReason = "no SQLite library could be loaded (";
        mUnusableReason.append(kSystemLibrary).append(": ").append(mSqlite.LastLoaderError()).append(")");
        return;
    }
    Log(CLog::kNotice, "Using the SQLite library ", used);
    TurnOffMemoryStatistics(mSqlite);
    mVfsName = WatchedVfs::Install(mSqlite);
    mIsLoaded = true;
}

void Database::closeMainConnection()
{
    if (mMainConnection == nullptr)
        return;
    mStatementCache.Clear(mMainConnection);
    mSqlite.close(mMainConnection);
    forgetFailures(mMainConnection);
    mMainConnection = nullptr;
}

bool Database::mainConnectionReplaceable(std::string& error)
{
    if (!mSqlite.IsBound()) {
        error = "no SQLite library is loaded";
        return false;
    }
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    if (!mThreadConnections.empty()) {
        error = mDatabasePath + " is in use by a worker";
        return false;
    }
    return true;
}

bool Database::SetAside(const std::string& asidePath, std::string& error)
{
    if (!mainConnectionReplaceable(error))
        return false;
    closeMainConnection();
    mIsLoaded = false;
    namespace fs = std::filesystem;
    std::error_code code;
    fs::rename(mDatabasePath, asidePath, code);
    // The write-ahead log and the journals belong to the old file: a new file must not take them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (code)
            break;
        const std::string companion = mDatabasePath + suffix;
        // Moved unless surely not there: a new file must not take an old log the disk could not answer for.
        if (!FilePresence::Of(companion).Gone())
            fs::rename(companion, asidePath + suffix, code);
    }
    if (code) {
        error = mDatabasePath + " could not be moved aside: " + code.message();
        mUnusableReason = error;
        Log(CLog::kError, error);
        return false;
    }
    mIsLoaded = true;
    mUnusableReason.clear();
    try {
        openDatabase();
    } catch (const DatabaseError& failure) {
        closeMainConnection();
        mIsLoaded = false;
        error = mUnusableReason = failure.what();
        Log(CLog::kError, error);
        return false;
    }
    return true;
}

std::string Database::DescribeFailure(int result, int systemError, const std::string& libraryText)
{
    const int primary = result & 0xff;
    if (TroubleOf(primary) == Trouble::kHeld)
        return "locked by another program";
    if (primary == SqliteLibrary::kFull || (TroubleOf(primary) == Trouble::kStorage && systemError == ENOSPC))
        return std::strerror(ENOSPC);
    if (TroubleOf(primary) == Trouble::kStorage && systemError != 0)
        return std::strerror(systemError);
    // SQLite's "disk I/O error" in the system's words.
    if (primary == SqliteLibrary::kIoError)
        return std::strerror(EIO);
    if (primary == SqliteLibrary::kReadOnly)
        return "read-only";
    if (TroubleOf(primary) == Trouble::kDamaged)
        return "the preset database file is damaged";
    // A commit after SQLite itself undid the transaction (a failure inside it).
    if (libraryText.find("no transaction is active") != std::string::npos)
        return "an earlier failure undid the change";
    return libraryText.empty() ? "SQLite result " + std::to_string(result) : libraryText;
}

void Database::recordFailure(sqlite3* connection, Failure failure)
{
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    mLastFailures[connection] = std::move(failure);
}

void Database::forgetFailures(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    mLastFailures.erase(connection);
    mFailureCounts.erase(connection);
}

std::string Database::LastFailureText()
{
    if (!mIsLoaded)
        return mUnusableReason.empty() ? std::string("the preset database is not open") : mUnusableReason;
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    const auto found = mLastFailures.find(connection);
    if (found == mLastFailures.end())
        return {};
    // A file opened read-only refuses every write: what made it read-only is the cause.
    if (!mReadOnlyCause.empty() && (found->second.result & 0xff) == SqliteLibrary::kReadOnly)
        return mReadOnlyCause;
    // Whatever SQLite made of it, a failing disk is told as the disk's failure.
    if (found->second.diskFailed && found->second.systemError != 0)
        return std::strerror(found->second.systemError);
    // A damage answer after the disk failed this thread is what that failure left in SQLite's view.
    if (TroubleOf(found->second.result) == Trouble::kDamaged && found->second.earlierDiskError != 0)
        return std::strerror(found->second.earlierDiskError);
    return storageCause(found->second.result)
        .value_or(DescribeFailure(found->second.result, found->second.systemError, found->second.text));
}

int Database::LastFailureCode()
{
    if (!mIsLoaded)
        return kNotLoaded;
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    const auto found = mLastFailures.find(connection);
    return found == mLastFailures.end() || found->second.result == 0 ? SqliteLibrary::kError : found->second.result;
}

void Database::openDatabase()
{
    Log(CLog::kNotice, "openDatabase");
    if (!mIsLoaded)
        return;
    openConnection(mDatabasePath, mMainConnection, mBusyTimeoutMs);
    // Another program's lock costs the open half a wait: SQLite may wait once for each of the two
    // locks a first read takes.
    const int patience = mBusyTimeoutMs;
    SetMainBusyTimeout(std::min(patience, kSetUpPatienceMs));
    setUpMainConnection();
    SetMainBusyTimeout(patience);
}

bool Database::setUpMainConnection()
{
    // The first statement that reads the file tells whether it can be used now; a held or refused
    // file costs the start one wait, not one per statement.
    const auto failed = [this](int result) {
        mOpenFailure = result;
        std::lock_guard<std::mutex> lock(mFailuresMutex);
        const auto found = mLastFailures.find(mMainConnection);
        mOpenSystemError = found != mLastFailures.end() ? found->second.systemError : 0;
        mOpenDiskFailed = found != mLastFailures.end() && found->second.diskFailed;
        mOpenFailureLibraryText = found != mLastFailures.end() ? found->second.text : std::string();
        return false;
    };
    mOpenFailure = 0;
    mOpenDiskFailed = false;
    std::string journalMode;
    // Quiet: the owner tells what a failure here means (a lock, a full disk), once.
    int result = executeStatements("PRAGMA journal_mode", {}, RowSink{RowToText, nullptr, &journalMode}, true);
    if (result != SqliteLibrary::kOk)
        return failed(result);
    if (!IsReadOnly() && journalMode != "wal" && journalMode != "WAL")
        execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA cache_size=-20000");
    // Typed rows copy stored texts in place only from a UTF-8 file; a file
    // in another encoding has its texts converted by the library.
    std::string encoding;
    result = executeStatements("PRAGMA encoding", {}, RowSink{RowToText, nullptr, &encoding}, true);
    if (result != SqliteLibrary::kOk)
        return failed(result);
    mStoresUtf8 = encoding == "UTF-8";
    return true;
}

std::string Database::OpenFailureText() const
{
    if (mOpenFailure == 0)
        return {};
    if (mOpenDiskFailed && mOpenSystemError != 0)
        return std::strerror(mOpenSystemError);
    return storageCause(mOpenFailure).value_or(DescribeFailure(mOpenFailure, mOpenSystemError, mOpenFailureLibraryText));
}

std::optional<std::string> Database::storageCause(int result) const
{
    // The library's error number after a refused open names the last file it tried (often a
    // companion that does not exist): the folder and the file tell the cause themselves.
    const int primary = result & 0xff;
    if (primary != SqliteLibrary::kCantOpen && primary != SqliteLibrary::kReadOnly && primary != SqliteLibrary::kPermission)
        return std::nullopt;
    const std::string folder = std::filesystem::path(mDatabasePath).parent_path().string();
    for (const std::string& file : {folder, mDatabasePath})
        if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT)
            return std::string(std::strerror(errno));
    return std::nullopt;
}

std::string Database::openName() const
{
    if (mReadOnlyCause.empty())
        return mDatabasePath;
    // A URI: the characters that would end or escape the path are written as escapes.
    std::string name = "file:";
    for (const char c : mDatabasePath) {
        if (c == '%' || c == '?' || c == '#' || c == ' ') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
            name += escape;
        } else {
            name += c;
        }
    }
    return name + "?immutable=1";
}

Database::Trouble Database::TroubleOf(int result)
{
    switch (result & 0xff) {
    case SqliteLibrary::kOk:
        return Trouble::kNone;
    case SqliteLibrary::kBusy:
    case SqliteLibrary::kLocked:
    // What the write-ahead log's retry loop answers once it gave up on a lock another program holds.
    case SqliteLibrary::kProtocol:
        return Trouble::kHeld;
    case SqliteLibrary::kCorrupt:
    case SqliteLibrary::kNotADatabase:
        return Trouble::kDamaged;
    case SqliteLibrary::kFull:
    case SqliteLibrary::kIoError:
    case SqliteLibrary::kReadOnly:
    case SqliteLibrary::kCantOpen:
    case SqliteLibrary::kPermission:
        return Trouble::kStorage;
    default:
        return Trouble::kOther;
    }
}

Database::Trouble Database::TroubleOf(int result, bool diskFailed)
{
    const Trouble trouble = TroubleOf(result);
    return trouble == Trouble::kDamaged && diskFailed ? Trouble::kStorage : trouble;
}

bool Database::LastFailureMetDisk()
{
    if (!mIsLoaded)
        return false;
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    const auto found = mLastFailures.find(connection);
    return found != mLastFailures.end() && found->second.diskFailed;
}

uint64_t Database::FailureCount()
{
    if (!mIsLoaded)
        return 0;
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mFailuresMutex);
    const auto found = mFailureCounts.find(connection);
    return found == mFailureCounts.end() ? 0 : found->second;
}

int Database::Probe(int patienceMs)
{
    if (!mIsLoaded)
        return kNotLoaded;
    const int patience = mBusyTimeoutMs;
    SetMainBusyTimeout(patienceMs);
    int result = executeStatements("SELECT COUNT(*) FROM sqlite_master", {}, RowSink{}, true);
    if (result == SqliteLibrary::kOk && !IsReadOnly()) {
        result = executeStatements("BEGIN IMMEDIATE", {}, RowSink{}, true);
        if (result == SqliteLibrary::kOk)
            execute("ROLLBACK");
    }
    SetMainBusyTimeout(patience);
    return result;
}

void Database::SetMainBusyTimeout(int milliseconds)
{
    mBusyTimeoutMs = milliseconds;
    if (mIsLoaded && mMainConnection != nullptr)
        mSqlite.busy_timeout(mMainConnection, milliseconds);
}

bool Database::OpenReadOnly(const std::string& cause, std::string& error)
{
    if (!mainConnectionReplaceable(error))
        return false;
    closeMainConnection();
    mReadOnlyCause = cause.empty() ? std::string("the preset database cannot be written") : cause;
    mIsLoaded = true;
    try {
        openConnection(mDatabasePath, mMainConnection, mBusyTimeoutMs);
    } catch (const DatabaseError& failure) {
        closeMainConnection();
        mIsLoaded = false;
        error = mUnusableReason = failure.what();
        return false;
    }
    if (!setUpMainConnection()) {
        error = mDatabasePath + ": " + OpenFailureText();
        return false;
    }
    Log(CLog::kNotice, "The preset database is opened read-only: ", mReadOnlyCause);
    return true;
}

bool Database::Reopen(std::string& error)
{
    if (!mainConnectionReplaceable(error))
        return false;
    const std::string readOnlyCause = mReadOnlyCause;
    sqlite3* reopened = nullptr;
    mReadOnlyCause.clear();
    try {
        openConnection(mDatabasePath, reopened, mBusyTimeoutMs);
    } catch (const DatabaseError& failure) {
        mReadOnlyCause = readOnlyCause;
        error = failure.what();
        return false;
    }
    closeMainConnection();
    mMainConnection = reopened;
    mIsLoaded = true;
    mUnusableReason.clear();
    mUnusableMetDisk = false;
    if (!setUpMainConnection()) {
        error = mDatabasePath + ": " + OpenFailureText();
        return false;
    }
    return true;
}

void Database::openConnection(const std::string& path, sqlite3*& connection, int busyTimeoutMs)
{
    // The library opens the file and its journals itself, following links and waiting on a FIFO:
    // the file must be missing or a regular file. A journal that is none (a link, a FIFO) holds
    // nothing the library wrote: it goes, and the library makes its own.
    const auto refuse = [&path](const std::string& file) {
        throw DatabaseError("Failed to open/create database : " + path + " : " + file + " is not a regular file",
                            SqliteLibrary::kError);
    };
    if (!BoundedFile::IsAbsentOrRegular(path))
        refuse(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        if (BoundedFile::IsAbsentOrRegular(file))
            continue;
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(file, error)) || !std::filesystem::remove(file, error))
            refuse(file);
        Log(CLog::kWarning, "Removed " + file + ": not a regular file");
    }
    constexpr int kReadWriteCreate = 0x02 | 0x04;
    const int flags = mReadOnlyCause.empty() ? kReadWriteCreate : SqliteLibrary::kOpenReadOnly | SqliteLibrary::kOpenUri;
    const uint64_t failuresBefore = WatchedVfs::ThreadSeen().failures;
    const int result = mSqlite.open_v2(openName().c_str(), &connection, flags, mVfsName);
    if (result != SqliteLibrary::kOk) {
        std::string text = connection != nullptr ? mSqlite.errmsg(connection) : "out of memory";
        int systemError =
            connection != nullptr && mSqlite.system_errno != nullptr ? mSqlite.system_errno(connection) : 0;
        if (const WatchedVfs::Seen seen = WatchedVfs::ThreadSeen(); seen.failures != failuresBefore)
            systemError = seen.systemError;
        text = DescribeFailure(result, systemError, text);
        // A failed open still allocates a handle: release it rather than keep a dead connection.
        mSqlite.close(connection);
        connection = nullptr;
        throw DatabaseError("Failed to open/create database : " + path + " : " + text, result);
    }
    mBusyTimeoutMs = busyTimeoutMs;
    mSqlite.busy_timeout(connection, busyTimeoutMs);
    // The file comes from outside: no value beyond a bound, and every
    // statement can be stopped by its owner.
    mSqlite.limit(connection, SqliteLibrary::kLimitLength, kMaxValueBytes);
    std::atomic<bool>* flag = &connection == &mMainConnection ? &mInterruptMain : &mInterruptThreads;
    mSqlite.progress_handler(connection, kProgressSteps, &StopWhenSet, flag);
    // With write-ahead logging a commit then needs no sync of its own; the
    // file stays consistent, and a power cut can only undo the last commits of
    // an index that the preset files rebuild.
    static const std::string synchronous = "PRAGMA synchronous=NORMAL";
    runStatement(connection, synchronous, synchronous.c_str(), {}, 0, RowSink{}, false);
}

sqlite3* Database::connectionOfThisThread()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    const auto found = mThreadConnections.find(std::this_thread::get_id());
    return found != mThreadConnections.end() ? found->second : mMainConnection;
}

int Database::execute(const std::string& sql, RowHandler handler, void* user)
{
    return execute(sql, SqlValues{}, handler, user);
}

int Database::execute(const std::string& sql, const SqlValues& values, RowHandler handler, void* user)
{
    return executeStatements(sql, values, RowSink{handler, nullptr, user});
}

int Database::executeTyped(const SqlStatement& statement, TypedRowHandler handler, void* user)
{
    return executeStatements(statement.Text(), statement.Values(), RowSink{nullptr, handler, user});
}

int Database::executeStatements(const std::string& sql, const SqlValues& values, const RowSink& sink, bool quiet)
{
    if (!mIsLoaded)
        return kNotLoaded;
    if (mAnyGuard && isFenced(connectionOfThisThread()))
        return kFenced;
    if (mAnyUndone) {
        if (const int undone = undoneTransactionResult(connectionOfThisThread()); undone != 0) {
            Log(CLog::kDebug, "[execute] refused, the transaction was undone: ", sql);
            return undone;
        }
    }
    Log(CLog::kNotice, "[execute] ", sql);

    const char* next = sql.c_str();
    size_t valueIndex = 0;
    int retries = 0;
    StatementOutcome outcome;
    // No wait of the library outlasts the connection's patience, whatever another program locks.
    const WatchedVfs::Deadline deadline{std::chrono::milliseconds(std::max(mBusyTimeoutMs.load(), 0))};
    const WatchedVfs::Seen seen = WatchedVfs::ThreadSeen();
    sqlite3* const connection = connectionOfThisThread();
    const bool watchWrites = mMainWriteListener && connection == mMainConnection && mSqlite.total_changes != nullptr;
    const int changesBefore = watchWrites ? mSqlite.total_changes(connection) : 0;
    // A busy answer after the library's own wait is not tried again: another program holding the file
    // costs one wait per statement, not one per attempt.
    const auto start = std::chrono::steady_clock::now();
    const auto patience = std::chrono::milliseconds(mBusyTimeoutMs);
    while (*next != '\0') {
        outcome = runStatement(connection, sql, next, values, valueIndex, sink, retries > 0);
        if (outcome.result == SqliteLibrary::kBusy && !outcome.handlerThrew && retries < kBusyRetries &&
            std::chrono::steady_clock::now() - start < patience) {
            ++retries;
            std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetrySleepMs));
            continue; // the same statement again
        }
        if (outcome.result != SqliteLibrary::kOk)
            break;
        next = outcome.tail;
        valueIndex += outcome.valuesUsed;
    }
    if (outcome.result == SqliteLibrary::kOk && valueIndex != values.size()) {
        outcome.result = kRangeError;
        outcome.error = "more values than placeholders";
    }
    if (watchWrites && mSqlite.total_changes(connection) != changesBefore)
        mMainWriteListener();
    if (outcome.result == SqliteLibrary::kOk)
        return SqliteLibrary::kOk;
    // The disk's own error number when it failed underneath: SQLite's may be another call's by now.
    const WatchedVfs::Seen after = WatchedVfs::ThreadSeen();
    const bool diskFailed = after.failures != seen.failures;
    if (diskFailed && after.systemError != 0)
        outcome.systemError = after.systemError;
    recordFailure(connection, Failure{outcome.result, outcome.systemError, outcome.error, diskFailed,
                                      after.failures != 0 ? after.systemError : 0});
    {
        std::lock_guard<std::mutex> lock(mFailuresMutex);
        ++mFailureCounts[connection];
    }
    noteUndoneTransaction(connection, outcome.result);
    Log(quiet ? CLog::kDebug : CLog::kError, "[execute] query failed with error code ", outcome.result, " (",
        outcome.error.empty() ? std::string("Unknown sqlite error") : outcome.error, "): ", sql);
    return outcome.result;
}

std::optional<Database::Mark> Database::ChangeMark()
{
    TextRows rows;
    if (execute("SELECT total_changes(), (SELECT data_version FROM pragma_data_version())", RowsToTextList, &rows) !=
            SqliteLibrary::kOk ||
        rows.texts.size() != 2)
        return std::nullopt;
    return Mark{RowText::Integer(rows.texts[0].c_str()), RowText::Integer(rows.texts[1].c_str())};
}

int Database::deliverRow(sqlite3_stmt* statement, const RowSink& sink, std::vector<char*>& texts,
                         std::vector<char*>& names)
{
    const int columns = mSqlite.column_count(statement);
    if (sink.typed != nullptr)
        return sink.typed(sink.user, SqlRow(mSqlite, statement, columns, mStoresUtf8));
    if (names.size() != static_cast<size_t>(columns)) {
        // A statement's column names stay the same from row to row.
        names.resize(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column)
            names[static_cast<size_t>(column)] = const_cast<char*>(mSqlite.column_name(statement, column));
    }
    texts.resize(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const unsigned char* text = mSqlite.column_text(statement, column);
        texts[static_cast<size_t>(column)] = const_cast<char*>(reinterpret_cast<const char*>(text));
    }
    return sink.text(sink.user, columns, texts.data(), names.data());
}

Database::StatementOutcome Database::runStatement(sqlite3* connection, const std::string& text, const char* sql,
                                                  const SqlValues& values, size_t firstValue, const RowSink& sink,
                                                  bool isRetry)
{
    StatementOutcome outcome;
    // Whichever way a statement runs, none waits past the connection's patience (nor an enclosing one).
    const WatchedVfs::Deadline deadline{std::chrono::milliseconds(std::max(mBusyTimeoutMs.load(), 0))};
    ConnectionLock lock(mSqlite, connection);
    StatementLease lease(mSqlite, mStatementCache, connection, text, sql == text.c_str());
    sqlite3_stmt*& statement = lease.Statement();
    if (lease.FromCache()) {
        outcome.tail = text.c_str() + text.size();
        lease.KeepCacheable();
    } else {
        outcome.result = mSqlite.prepare_v2(connection, sql, -1, &statement, &outcome.tail);
        if (outcome.result != SqliteLibrary::kOk) {
            outcome.error = mSqlite.errmsg(connection);
            if (mSqlite.system_errno != nullptr)
                outcome.systemError = mSqlite.system_errno(connection);
            return outcome;
        }
        lease.SetTail(outcome.tail);
    }
    if (statement == nullptr) // blanks or a comment after the last statement
        return outcome;
    outcome.result = bindValues(statement, values, firstValue, outcome.valuesUsed, outcome.error);
    if (outcome.result != SqliteLibrary::kOk)
        return outcome;

    std::vector<char*> texts;
    std::vector<char*> names;
    for (;;) {
        const int step = mSqlite.step(statement);
        if (step == SqliteLibrary::kDone)
            break;
        if (step != SqliteLibrary::kRow) {
            outcome.result = step;
            outcome.error = mSqlite.errmsg(connection);
            if (mSqlite.system_errno != nullptr)
                outcome.systemError = mSqlite.system_errno(connection);
            return outcome;
        }
        if (sink.text == nullptr && sink.typed == nullptr)
            continue;
        try {
            if (deliverRow(statement, sink, texts, names) != 0) {
                outcome.result = kAbortResult;
                outcome.error = "query aborted";
                return outcome;
            }
        } catch (...) {
            Log(CLog::kNotice, "[execute] PREVIOUS CMD THROW");
            outcome.result = isRetry ? SqliteLibrary::kBusy : SqliteLibrary::kError;
            outcome.handlerThrew = true;
            return outcome;
        }
    }
    return outcome;
}

int Database::bindValues(sqlite3_stmt* statement, const SqlValues& values, size_t firstValue, size_t& used,
                         std::string& error)
{
    const int count = mSqlite.bind_parameter_count(statement);
    if (firstValue + static_cast<size_t>(count) > values.size()) {
        error = "fewer values than placeholders";
        return kRangeError;
    }
    for (int index = 1; index <= count; ++index) {
        const SqlValue& value = values[firstValue + static_cast<size_t>(index - 1)];
        const int result = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    return mSqlite.bind_null(statement, index);
                else if constexpr (std::is_same_v<T, int64_t>)
                    return mSqlite.bind_int64(statement, index, v);
                else if constexpr (std::is_same_v<T, double>)
                    return mSqlite.bind_double(statement, index, v);
                else if constexpr (std::is_same_v<T, std::string>)
                    return mSqlite.bind_text(statement, index, v.data(), static_cast<int>(v.size()),
                                             SqliteLibrary::Transient());
                else
                    return mSqlite.bind_blob(statement, index, v.data(), static_cast<int>(v.size()),
                                             SqliteLibrary::Transient());
            },
            value.Get());
        if (result != SqliteLibrary::kOk) {
            error = "a value could not be bound";
            return result;
        }
    }
    used = static_cast<size_t>(count);
    return SqliteLibrary::kOk;
}

void Database::dropAll(const char* type, const char* listQuery)
{
    std::vector<std::string> names;
    execute(listQuery, RowsToNameList, &names);
    for (const std::string& name : names) {
        Log(CLog::kDebug, "DROP ", type, " ", name);
        // Names come from the file: quoted as identifiers, never spliced raw.
        execute(std::string("DROP ") + type + " " + QuotedIdentifier(name));
    }
}

bool Database::EmptyDatabase()
{
    if (!mIsLoaded)
        return false;
    Log(CLog::kNotice, "EmptyDatabase");
    bool cleaned = false;
    {
        ScopedTransaction transaction(*this);
        transaction.began = BeginTransaction();
        if (!transaction.began) {
            // Dropping outside a transaction could leave half a schema behind
            // (and wait on every statement): the old tables stay in use.
            Log(CLog::kWarning, "Database was not cleaned correctly.");
            return false;
        }
        // Triggers and views are no part of the schema: a file that holds
        // some loses them first, so that the tables can take their names.
        dropAll("TRIGGER", "SELECT name FROM sqlite_master WHERE type = 'trigger'");
        dropAll("VIEW", "SELECT name FROM sqlite_master WHERE type = 'view'");
        dropAll("INDEX",
                "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY rootpage DESC");
        dropAll("TABLE",
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rootpage DESC");
        transaction.committed = CommitTransaction();
        cleaned = transaction.committed;
        if (!cleaned)
            Log(CLog::kWarning, "Database was not cleaned correctly.");
        // A begun transaction that did not commit is rolled back before the vacuum,
        // which cannot run inside a transaction.
    }
    execute("VACUUM");
    return cleaned;
}

int Database::GetUserVersion()
{
    std::string text;
    execute("PRAGMA user_version", RowToText, &text);
    if (text.empty())
        return 0;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void Database::SetUserVersion(int version)
{
    // A pragma takes no bound value; the version is a program integer.
    execute("PRAGMA user_version = " + std::to_string(version));
}

void Database::Checkpoint(uint8_t mode)
{
    if (!mIsLoaded)
        return;
    int logFrames = 0;
    int checkpointedFrames = 0;
    mSqlite.wal_checkpoint_v2(connectionOfThisThread(), nullptr, mode, &logFrames, &checkpointedFrames);
}

int Database::CheckFile(RowHandler handler, void* user, bool& diskFailed)
{
    diskFailed = false;
    if (!mIsLoaded)
        return SqliteLibrary::kError;
    const WatchedVfs::Deadline deadline{std::chrono::milliseconds(std::max(mBusyTimeoutMs.load(), 0))};
    const uint64_t failuresBefore = WatchedVfs::ThreadSeen().failures;
    sqlite3* connection = nullptr;
    try {
        openConnection(mDatabasePath, connection, mBusyTimeoutMs);
    } catch (const DatabaseError& error) {
        Log(CLog::kError, error.what());
        diskFailed = WatchedVfs::ThreadSeen().failures != failuresBefore;
        return error.code;
    }
    static const std::string check = "PRAGMA quick_check(1);";
    const StatementOutcome outcome =
        runStatement(connection, check, check.c_str(), {}, 0, RowSink{handler, nullptr, user}, false);
    diskFailed = WatchedVfs::ThreadSeen().failures != failuresBefore;
    if (outcome.result != SqliteLibrary::kOk)
        Log(CLog::kError, "[CheckFile] " + outcome.error);
    mStatementCache.Clear(connection);
    mSqlite.close(connection);
    return outcome.result;
}

bool Database::BeginTransaction()
{
    sqlite3* connection = connectionOfThisThread();
    {
        std::lock_guard<std::mutex> lock(mTransactionsMutex);
        if (!mConnectionsInTransaction.insert(connection).second) {
            Log(CLog::kError, "ScopedTransaction: could not begin a transaction on this connection.");
            return false;
        }
    }
    // The lock is not held while BEGIN waits for the writer lock: another
    // thread's commit must be able to run meanwhile.
    if (execute("BEGIN IMMEDIATE") != SqliteLibrary::kOk) {
        unmarkTransaction(connection);
        return false;
    }
    if (!passesGuard(connection)) {
        unmarkTransaction(connection);
        return false;
    }
    return true;
}

bool Database::CommitTransaction()
{
    sqlite3* connection = connectionOfThisThread();
    if (!passesGuard(connection)) {
        unmarkTransaction(connection);
        return false;
    }
    // Nothing of a transaction SQLite undid is left to commit: its failure stays the one told.
    if (takeUndoneTransaction(connection) != 0) {
        unmarkTransaction(connection);
        return false;
    }
    // The failure that undid the transaction stays the one told: a COMMIT after SQLite rolled the
    // transaction back itself (a full disk, an I/O error) fails on its own with "no transaction".
    std::optional<Failure> cause;
    {
        std::lock_guard<std::mutex> lock(mFailuresMutex);
        if (const auto found = mLastFailures.find(connection); found != mLastFailures.end())
            cause = found->second;
    }
    const int result = execute("COMMIT");
    if (result != SqliteLibrary::kOk && (result & 0xff) == SqliteLibrary::kError && cause &&
        (cause->result & 0xff) != SqliteLibrary::kOk)
        recordFailure(connection, *cause);
    unmarkTransaction(connection);
    return result == SqliteLibrary::kOk;
}

void Database::CommitAndBeginTransaction()
{
    sqlite3* connection = connectionOfThisThread();
    if (!passesGuard(connection)) {
        unmarkTransaction(connection);
        return;
    }
    if (takeUndoneTransaction(connection) != 0) {
        Log(CLog::kError, "CommitAndBeginTransaction: the transaction was undone by a failure inside it");
    } else if (execute("COMMIT") != SqliteLibrary::kOk) {
        // A commit that failed (a full disk, a deferred check) ends the long update: what it left open
        // is rolled back (else every later statement would join it, and the next begin fail).
        if (mSqlite.get_autocommit != nullptr && mSqlite.get_autocommit(connection) == 0)
            executeStatements("ROLLBACK", {}, RowSink{}, true);
        Log(CLog::kError, "CommitAndBeginTransaction: the next transaction could not begin");
        unmarkTransaction(connection);
        return;
    }
    if (execute("BEGIN IMMEDIATE") != SqliteLibrary::kOk || !passesGuard(connection)) {
        Log(CLog::kError, "CommitAndBeginTransaction: the next transaction could not begin");
        unmarkTransaction(connection);
    }
}

void Database::RollbackTransaction()
{
    sqlite3* connection = connectionOfThisThread();
    // The failure that made the caller roll back stays the one told: SQLite may have rolled the
    // transaction back itself (a full disk, an I/O error), and the ROLLBACK then fails on its own.
    std::optional<Failure> cause;
    {
        std::lock_guard<std::mutex> lock(mFailuresMutex);
        if (const auto found = mLastFailures.find(connection); found != mLastFailures.end())
            cause = found->second;
    }
    if (takeUndoneTransaction(connection) == 0)
        executeStatements("ROLLBACK", {}, RowSink{}, true);
    if (cause)
        recordFailure(connection, *cause);
    unmarkTransaction(connection);
}

void Database::GuardThreadConnection(std::function<bool()> guard)
{
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mGuardsMutex);
    mGuards[connection] = {std::move(guard), false};
    mAnyGuard = true;
}

bool Database::IsThreadConnectionFenced()
{
    return mAnyGuard && isFenced(connectionOfThisThread());
}

bool Database::isFenced(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mGuardsMutex);
    const auto found = mGuards.find(connection);
    return found != mGuards.end() && found->second.fenced;
}

bool Database::passesGuard(sqlite3* connection)
{
    std::function<bool()> condition;
    {
        std::lock_guard<std::mutex> lock(mGuardsMutex);
        const auto found = mGuards.find(connection);
        if (found == mGuards.end())
            return true;
        if (found->second.fenced)
            return false;
        condition = found->second.condition;
    }
    // The condition reads through this connection, inside its transaction.
    bool passed = false;
    try {
        passed = !condition || condition();
    } catch (const std::exception&) {
        passed = false;
    }
    if (passed)
        return true;
    execute("ROLLBACK");
    std::lock_guard<std::mutex> lock(mGuardsMutex);
    mGuards[connection].fenced = true;
    Log(CLog::kWarning, "[GuardThreadConnection] the connection's writing condition failed: it writes nothing more");
    return false;
}

bool Database::InTransaction()
{
    sqlite3* connection = connectionOfThisThread();
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    return mConnectionsInTransaction.count(connection) != 0;
}

void Database::unmarkTransaction(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    mConnectionsInTransaction.erase(connection);
    mUndoneTransactions.erase(connection);
}

void Database::noteUndoneTransaction(sqlite3* connection, int result)
{
    if (mSqlite.get_autocommit == nullptr || mSqlite.get_autocommit(connection) == 0)
        return;
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    if (mConnectionsInTransaction.count(connection) == 0)
        return;
    mUndoneTransactions.emplace(connection, result != 0 ? result : SqliteLibrary::kError);
    mAnyUndone = true;
}

int Database::takeUndoneTransaction(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    const auto found = mUndoneTransactions.find(connection);
    if (found == mUndoneTransactions.end())
        return 0;
    const int result = found->second;
    mUndoneTransactions.erase(found);
    return result;
}

int Database::undoneTransactionResult(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    const auto found = mUndoneTransactions.find(connection);
    return found == mUndoneTransactions.end() ? 0 : found->second;
}

void Database::OpenThreadConnection()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    sqlite3*& connection = mThreadConnections[std::this_thread::get_id()];
    if (connection != nullptr)
        return;
    if (!mIsLoaded) {
        mThreadConnections.erase(std::this_thread::get_id());
        throw DatabaseError("Failed to open/create database : " + mDatabasePath + " : sqlite is not loaded",
                            SqliteLibrary::kError);
    }
    try {
        openConnection(mDatabasePath, connection, mBusyTimeoutMs);
    } catch (...) {
        mThreadConnections.erase(std::this_thread::get_id());
        throw;
    }
}

void Database::CloseThreadConnection()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    const auto found = mThreadConnections.find(std::this_thread::get_id());
    if (found == mThreadConnections.end())
        return;
    {
        std::lock_guard<std::mutex> guards(mGuardsMutex);
        mGuards.erase(found->second);
    }
    if (mIsLoaded) {
        mStatementCache.Clear(found->second);
        mSqlite.close(found->second);
    }
    forgetFailures(found->second);
    mThreadConnections.erase(found);
}

void Database::InterruptThreadConnections(bool interrupt)
{
    mInterruptThreads = interrupt;
    if (!interrupt || !mIsLoaded)
        return;
    // Under the lock a connection cannot be closed while it is interrupted.
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    for (const auto& [thread, connection] : mThreadConnections)
        if (connection != nullptr)
            mSqlite.interrupt(connection);
}

int Database::ColumnToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

int Database::RowToText(void* text, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount == 1)
        *static_cast<std::string*>(text) = texts[0] != nullptr ? texts[0] : "";
    return 0;
}

int Database::RowsToTextList(void* rows, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount <= 0)
        return 0;
    auto& list = *static_cast<TextRows*>(rows);
    if (list.columnCount < 0)
        list.columnCount = columnCount;
    for (int column = 0; column < list.columnCount && column < columnCount; ++column)
        if (texts[column] != nullptr)
            list.texts.emplace_back(texts[column]);
    return 0;
}

int Database::RowToUnsigned(void* value, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount == 1 && texts[0] != nullptr) {
        try {
            *static_cast<uint64_t*>(value) = std::stoull(texts[0]);
        } catch (const std::exception&) {
            // Not a number: the value stays as it was.
        }
    }
    return 0;
}

int Database::RowsToNameList(void* names, int columnCount, char** texts, char** /*columnNames*/)
{
    if (columnCount > 0 && texts[0] != nullptr)
        static_cast<std::vector<std::string>*>(names)->emplace_back(texts[0]);
    return 0;
}

} // namespace Ondrel::JuceOndrelLib
