#pragma once

#include "SqlRow.h"
#include "SqlStatement.h"
#include "SqlValue.h"
#include "SqliteLibrary.h"
#include "StatementCache.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The one way the preset system talks to its SQLite file. The library is
// loaded at run time; a thread that opened a connection of its own uses it,
// every other thread shares the main connection. Every value reaches SQL as
// a bound parameter. While the library cannot be loaded the database is
// "unloaded": statements return kNotLoaded and nothing else happens.
class Database {
public:
    // A row handler gets each row's values as texts (a NULL as a null pointer)
    // and the column names; a non-zero answer stops the statement.
    using RowHandler = int (*)(void* user, int columnCount, char** texts, char** names);
    // A typed row handler reads the row in place (see SqlRow): the lean way
    // for statements that return many rows.
    using TypedRowHandler = int (*)(void* user, const SqlRow& row);

    // What RowsToTextList fills: callers start `columnCount` at -1.
    struct TextRows {
        std::vector<std::string> texts;
        int columnCount = -1;
    };

    static constexpr int kNotLoaded = 57005;
    // What a statement of a fenced connection returns (see GuardThreadConnection).
    static constexpr int kFenced = 57006;
    // The longest wait of the open's set-up for another program's lock.
    static constexpr int kSetUpPatienceMs = 500;
    static constexpr int kBusyRetries = 3;
    static constexpr int kBusyRetrySleepMs = 50;
    // The largest text, blob or row the file may hand over.
    static constexpr int kMaxValueBytes = 16 * 1024 * 1024;
    // Virtual machine steps between two looks at the interrupt flags.
    static constexpr int kProgressSteps = 10000;
    // The system library, used when no "libsqlite" sits in a shared folder.
    static constexpr const char* kSystemLibrary = "libsqlite3.so.0";

    // Never throws: a file that cannot be opened leaves the database unloaded, with the reason.
    Database(const std::string& path, int busyTimeoutMs);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs the statements of `sql` one after the other, binding `values` in
    // order to their "?" placeholders; returns the SQLite result code (0 on
    // success). Never throws; failures are logged.
    int execute(const std::string& sql, RowHandler handler = nullptr, void* user = nullptr);
    int execute(const std::string& sql, const SqlValues& values, RowHandler handler = nullptr, void* user = nullptr);
    int execute(const SqlStatement& statement, RowHandler handler = nullptr, void* user = nullptr)
    {
        return execute(statement.Text(), statement.Values(), handler, user);
    }

    // As execute, each row handed over as a SqlRow.
    int executeTyped(const SqlStatement& statement, TypedRowHandler handler, void* user);

    bool IsLoaded() const { return mIsLoaded; }
    const std::string& GetPath() const { return mDatabasePath; }
    // Why the database is unloaded, naming the file: empty while it is loaded.
    const std::string& UnusableReason() const { return mUnusableReason; }

    // Closes the file, renames it and its companions (-wal, -shm, -journal) to asidePath and its
    // companions, and opens a new file at the path. Only while no thread has a connection of its
    // own. False (with the reason) when the rename failed; the database is then unloaded.
    bool SetAside(const std::string& asidePath, std::string& error);

    // The cause of the calling thread's last failed statement in the user's words ("No space left
    // on device" for a full disk); empty when none failed.
    std::string LastFailureText();
    // The result of the calling thread's last failed statement (an error when none is known).
    int LastFailureCode();
    // The cause of a failure from its SQLite result, the system's error number and the library's text.
    static std::string DescribeFailure(int result, int systemError, const std::string& libraryText);

    // What a result says about the file: nothing wrong, another program holds it (busy, locked), it
    // is damaged (SQLite's corrupt or not-a-database answers, nothing else), its storage refuses
    // (a full disk, a read-only folder or mount, an I/O error), or something else.
    enum class Trouble { kNone, kHeld, kDamaged, kStorage, kOther };
    static Trouble TroubleOf(int result);
    // The same for a result met where the disk failed underneath (WatchedVfs): SQLite's damage
    // answers after a failed read are the disk's trouble, not the file's.
    static Trouble TroubleOf(int result, bool diskFailed);
    // Whether the disk failed underneath the calling thread's last failed statement.
    bool LastFailureMetDisk();
    // How many statements of the calling thread's connection failed since it opened: a change
    // whose count moved while it ran is not whole.
    uint64_t FailureCount();

    // The first failure of the main connection's set-up at open (0 when it went through): a
    // held file leaves the rest of the set-up for Reopen.
    int OpenFailure() const { return mOpenFailure; }
    bool OpenFailureMetDisk() const { return mOpenDiskFailed; }
    // Whether the disk failed underneath the open that left the file unusable (a read of its header
    // that may go through a moment later).
    bool UnusableMetDisk() const { return mUnusableMetDisk; }
    std::string OpenFailureText() const;
    // Whether the file can be read and written now: reads its schema and takes the writer lock
    // (given back at once), waiting at most patienceMs for another program's lock. The result of
    // the first statement that failed; 0 when both went through.
    int Probe(int patienceMs);
    // The longest wait of the main connection's statements for another program's lock.
    void SetMainBusyTimeout(int milliseconds);
    int BusyTimeoutMs() const { return mBusyTimeoutMs; }
    // The file opened for reading only, without locks or write-ahead log (a full disk, a read-only
    // folder): the index stays listed as it was; every write fails and LastFailureText tells the
    // cause. Only while no thread has a connection of its own; false with the reason.
    bool OpenReadOnly(const std::string& cause, std::string& error);
    bool IsReadOnly() const { return !mReadOnlyCause.empty(); }
    const std::string& ReadOnlyCause() const { return mReadOnlyCause; }
    // The main connection opened again as at construction (after OpenReadOnly, or once a lock
    // went); false with the reason, the database then unchanged.
    bool Reopen(std::string& error);

    // Drops every index and table and vacuums; true when the drops were committed.
    bool EmptyDatabase();
    int GetUserVersion();
    void SetUserVersion(int version);
    // A write-ahead-log checkpoint in SQLite's mode numbering (0 passive).
    void Checkpoint(uint8_t mode);
    // SQLite's quick check of the file (first answer row to `handler`), on a connection of its own
    // that is closed afterwards: the pages it reads are not kept in the main connection's cache.
    // The SQLite result code; never throws. diskFailed: whether the disk failed underneath while
    // the check read (its answer then says nothing about the file).
    int CheckFile(RowHandler handler, void* user, bool& diskFailed);

    // Transactions of the calling thread's connection. Every transaction here
    // writes, so each begins immediately (waiting for the writer lock).
    bool BeginTransaction();
    bool CommitTransaction();
    void CommitAndBeginTransaction();
    void RollbackTransaction();
    // True while the calling thread's connection has a transaction begun here.
    bool InTransaction();
    // A transaction that SQLite undid itself (a full disk, an I/O error inside it) takes no more
    // statements until its owner ends it: they would each commit on their own, outside of it.
    // CommitTransaction then answers false, as for any failed commit.

    void OpenThreadConnection();
    void CloseThreadConnection();
    // While set, the statements of the threads' own connections stop
    // (SQLITE_INTERRUPT) within a few thousand steps: the owner ends a worker
    // stuck in a statement of a hostile file instead of waiting for it.
    void InterruptThreadConnections(bool interrupt);

    // Makes the writing of the calling thread's own connection depend on a
    // condition (a filler still owning the population): `guard` runs inside
    // every transaction that connection begins and before each commit. Once it
    // answers false the transaction is rolled back and the connection is
    // fenced: every later statement of it is refused with kFenced, so an
    // instance that lost its right to write writes nothing more.
    void GuardThreadConnection(std::function<bool()> guard);
    bool IsThreadConnectionFenced();

    // Called after a statement of the main connection changed rows, on the thread that ran it
    // (any thread sharing that connection). Set before other threads use the database.
    void SetMainWriteListener(std::function<void()> listener) { mMainWriteListener = std::move(listener); }
    // A mark of what the file holds as the main connection sees it: it differs from an earlier
    // mark once any connection (this one, a worker's, another process's) changed rows in between
    // (a rolled-back change too). Empty when it cannot be read now.
    struct Mark {
        int64_t ownChanges = 0;  // the rows the main connection changed since it opened
        int64_t fileVersion = 0; // moves when another connection committed
        bool operator==(const Mark& other) const
        {
            return ownChanges == other.ownChanges && fileVersion == other.fileVersion;
        }
        bool operator!=(const Mark& other) const { return !(*this == other); }
    };
    std::optional<Mark> ChangeMark();

    static int RowToText(void* text, int columnCount, char** texts, char** names);
    static int RowsToTextList(void* rows, int columnCount, char** texts, char** names);
    static int RowToUnsigned(void* value, int columnCount, char** texts, char** names);
    static int RowsToNameList(void* names, int columnCount, char** texts, char** columnNames);
    // A column's text as an integer; NULL or text that is not a number reads as 0.
    static int ColumnToInt(const char* text);

private:
    struct StatementOutcome;
    // One of the two kinds of row handler (or none) with its user pointer.
    struct RowSink {
        RowHandler text = nullptr;
        TypedRowHandler typed = nullptr;
        void* user = nullptr;
    };
    // quiet: a failure is recorded but not logged (a look that expects to fail now and then).
    int executeStatements(const std::string& sql, const SqlValues& values, const RowSink& sink, bool quiet = false);

    void loadLibrary();
    bool loadLibraryFrom(const std::string& path);
    void openDatabase();
    // The main connection's set-up (journal mode, cache, encoding); false when a statement failed.
    bool setUpMainConnection();
    // Where the library opens the file: its path, or a read-only URI naming it.
    std::string openName() const;
    // What refuses a write to the file, from the folder and the file themselves; none when they do not.
    std::optional<std::string> storageCause(int result) const;
    void closeMainConnection();
    // Whether the main connection may be closed and opened anew: the library bound, no worker's own
    // connection open; false with the reason.
    bool mainConnectionReplaceable(std::string& error);
    struct Failure {
        int result = 0;
        int systemError = 0;
        std::string text;
        bool diskFailed = false; // the disk failed underneath (WatchedVfs)
        // The last error of the disk this thread met before, in any statement: a damage answer that
        // follows one is told as that failure (the file is likely whole), never as damage.
        int earlierDiskError = 0;
    };
    void recordFailure(sqlite3* connection, Failure failure);
    void forgetFailures(sqlite3* connection);
    void openConnection(const std::string& path, sqlite3*& connection, int busyTimeoutMs);
    sqlite3* connectionOfThisThread();
    StatementOutcome runStatement(sqlite3* connection, const std::string& text, const char* sql,
                                  const SqlValues& values, size_t firstValue, const RowSink& sink, bool isRetry);
    int deliverRow(sqlite3_stmt* statement, const RowSink& sink, std::vector<char*>& texts,
                   std::vector<char*>& names);
    int bindValues(sqlite3_stmt* statement, const SqlValues& values, size_t firstValue, size_t& used,
                   std::string& error);
    void unmarkTransaction(sqlite3* connection);
    // Notes a failure inside a transaction that SQLite ended with it.
    void noteUndoneTransaction(sqlite3* connection, int result);
    // The result that undid the connection's transaction, taken away (0 when none was undone).
    int takeUndoneTransaction(sqlite3* connection);
    // The same, kept: what a statement of an undone transaction is refused with.
    int undoneTransactionResult(sqlite3* connection);
    void dropAll(const char* type, const char* listQuery);
    // False (and the connection fenced, its transaction rolled back) when the
    // connection's guard refuses; true for an unguarded connection.
    bool passesGuard(sqlite3* connection);
    bool isFenced(sqlite3* connection);

    struct ConnectionGuard {
        std::function<bool()> condition;
        bool fenced = false;
    };

    SqliteLibrary mSqlite;
    StatementCache mStatementCache{mSqlite};
    sqlite3* mMainConnection = nullptr;
    std::mutex mConnectionsMutex;
    std::unordered_map<std::thread::id, sqlite3*> mThreadConnections;
    std::string mDatabasePath;
    // Written as each connection opens (the fill's on its worker), read by every statement.
    std::atomic<int> mBusyTimeoutMs;
    bool mIsLoaded = false;
    std::string mUnusableReason;
    int mOpenFailure = 0;
    int mOpenSystemError = 0;
    bool mOpenDiskFailed = false;
    bool mUnusableMetDisk = false;
    const char* mVfsName = nullptr; // the watched file layer, null for the library's default
    std::string mOpenFailureLibraryText;
    std::string mReadOnlyCause; // empty while the file is opened for writing
    std::mutex mFailuresMutex;
    std::unordered_map<sqlite3*, Failure> mLastFailures;
    std::unordered_map<sqlite3*, uint64_t> mFailureCounts;
    bool mStoresUtf8 = true; // the main file's text encoding
    std::mutex mTransactionsMutex;
    std::unordered_set<sqlite3*> mConnectionsInTransaction;
    // Of those, the ones whose transaction SQLite undid, with the result that undid it.
    std::unordered_map<sqlite3*, int> mUndoneTransactions;
    std::atomic<bool> mAnyUndone{false};
    std::mutex mGuardsMutex;
    std::unordered_map<sqlite3*, ConnectionGuard> mGuards;
    std::atomic<bool> mAnyGuard{false};
    std::atomic<bool> mInterruptMain{false};
    std::atomic<bool> mInterruptThreads{false};
    std::function<void()> mMainWriteListener;
};

} // namespace Ondrel::JuceOndrelLib
