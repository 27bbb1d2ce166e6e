#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"
#include "ProcessThreads.h"

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/connection/DatabaseError.h"
#include "PresetBrowser/database/connection/EscapeSqlQuotes.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include "BuildTreePath.h"

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::DatabaseError;
using Ondrel::JuceOndrelLib::EscapeSqlQuotes;
using Ondrel::JuceOndrelLib::ScopedTransaction;
using Ondrel::JuceOndrelLib::SqlValues;

class DatabaseConnectionTest : public ::testing::Test {
protected:
    std::string DatabasePath() const { return mFolder.Path() + "/db.db3"; }

    std::string ReadText(Database& database, const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        database.execute(sql, values, Database::RowToText, &text);
        return text;
    }

    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
};

TEST(EscapeSqlQuotesTest, DoublesEverySingleQuoteAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"it's", "it''s"}, {"''", "''''"}, {"", ""}, {"no quotes \"here\"", "no quotes \"here\""}};
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(EscapeSqlQuotes(input), expected) << input;
}

TEST_F(DatabaseConnectionTest, JournalModeIsSwitchedToWalOnlyWhenNeededAndTheCacheIsAlwaysSized)
{
    {
        Database database(DatabasePath(), 1000);
        ASSERT_TRUE(database.IsLoaded());
        EXPECT_EQ(database.execute("PRAGMA journal_mode=DELETE"), 0);
    }
    mLog.Clear();
    {
        Database database(DatabasePath(), 1000);
        EXPECT_EQ(mLog.Count("[execute] PRAGMA journal_mode=WAL"), 1u);
        EXPECT_EQ(mLog.Count("[execute] PRAGMA cache_size=-20000"), 1u);
        EXPECT_EQ(ReadText(database, "PRAGMA journal_mode"), "wal");
    }
    mLog.Clear();
    {
        Database database(DatabasePath(), 1000);
        EXPECT_EQ(mLog.Count("[execute] PRAGMA journal_mode=WAL"), 0u);
        EXPECT_EQ(mLog.Count("[execute] PRAGMA cache_size=-20000"), 1u);
        EXPECT_EQ(ReadText(database, "PRAGMA cache_size"), "-20000");
        EXPECT_EQ(ReadText(database, "PRAGMA synchronous"), "1"); // normal: commits need no sync of their own
    }
}

TEST_F(DatabaseConnectionTest, PreparedStatementsAreReusedSafelyAndEveryConnectionCloses)
{
    {
        Database database(DatabasePath(), 1000);
        ASSERT_EQ(database.execute("CREATE TABLE T (a INTEGER)"), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(database.execute("INSERT INTO T VALUES (?)", {i}), 0);

        // A row handler that runs the same text again while the first run is still stepping.
        struct Nested {
            Database* database;
            std::vector<std::string> seen;
        } nested{&database, {}};
        const auto handler = [](void* user, int, char** texts, char**) -> int {
            auto& self = *static_cast<Nested*>(user);
            self.seen.emplace_back(texts[0]);
            if (self.seen.size() == 1) {
                Database::TextRows inner;
                self.database->execute("SELECT a FROM T ORDER BY a", Database::RowsToTextList, &inner);
                self.seen.insert(self.seen.end(), inner.texts.begin(), inner.texts.end());
            }
            return 0;
        };
        database.execute("SELECT a FROM T ORDER BY a", handler, &nested);
        EXPECT_EQ(nested.seen, (std::vector<std::string>{"0", "0", "1", "2", "1", "2"}));

        std::thread worker([&] {
            database.OpenThreadConnection();
            EXPECT_EQ(database.execute("INSERT INTO T VALUES (?)", {3}), 0);
            EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "4");
            database.CloseThreadConnection();
        });
        worker.join();
        EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "4");
        EXPECT_TRUE(std::filesystem::exists(DatabasePath() + "-wal"));
    }
    // The last connection to close removes the log: none was left open by a kept statement.
    EXPECT_FALSE(std::filesystem::exists(DatabasePath() + "-wal"));
}

// A file that cannot be opened leaves the database unloaded, with the reason naming the file:
// the plug-in runs on without it.
TEST_F(DatabaseConnectionTest, AFileThatCannotBeOpenedLeavesTheDatabaseUnloadedWithTheReason)
{
    const std::string missing = mFolder.Path() + "/missing/folder/db.db3";
    Database database(missing, 1000);
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.UnusableReason(), missing + ": No such file or directory");
    EXPECT_EQ(database.execute("SELECT 1"), Database::kNotLoaded);
    EXPECT_EQ(database.LastFailureText(), database.UnusableReason());
}

TEST_F(DatabaseConnectionTest, FailuresReturnTheirCodeAndLogOneLine)
{
    Database database(DatabasePath(), 1000);
    mLog.Clear();
    EXPECT_EQ(database.execute("SELEC 1"), 1);
    EXPECT_EQ(mLog.Count("[execute] query failed with error code 1 (near \"SELEC\": syntax error): SELEC 1"), 1u)
        << mLog.All();

    mLog.Clear();
    const auto throwing = [](void*, int, char**, char**) -> int { throw std::runtime_error("handler"); };
    EXPECT_EQ(database.execute("SELECT 1", throwing, nullptr), 1);
    EXPECT_EQ(mLog.Count("[execute] PREVIOUS CMD THROW"), 1u);
    EXPECT_EQ(mLog.Count("[execute] query failed with error code 1 (Unknown sqlite error): SELECT 1"), 1u)
        << mLog.All();
}

TEST_F(DatabaseConnectionTest, ValuesAreBoundInOrderAcrossStatementsAndMustMatchThePlaceholders)
{
    Database database(DatabasePath(), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE T (a TEXT, b INTEGER, c REAL, d BLOB); "
                               "INSERT INTO T VALUES (?, ?, ?, ?); INSERT INTO T VALUES (?, ?, NULL, NULL);",
                               {"x'); DROP TABLE T; --", 7, 0.5, SqlValues::value_type(nullptr), "second", -3}),
              0);
    Database::TextRows rows;
    database.execute("SELECT a, b, c, d FROM T ORDER BY rowid", Database::RowsToTextList, &rows);
    EXPECT_EQ(rows.columnCount, 4);
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"x'); DROP TABLE T; --", "7", "0.5", "second", "-3"}));

    mLog.Clear();
    EXPECT_EQ(database.execute("SELECT ?", {1, 2}), 25);
    EXPECT_EQ(database.execute("SELECT ?, ?", {1}), 25);
    EXPECT_EQ(mLog.Count("[execute] query failed with error code 25"), 2u);
}

// Another program holding the writer lock costs a statement one wait of the busy timeout: a busy
// answer that came only after the library's whole wait is not tried again.
TEST_F(DatabaseConnectionTest, ABusyWriteWaitsOnceThenReturnsBusy)
{
    Database owner(DatabasePath(), 1000);
    ASSERT_EQ(owner.execute("CREATE TABLE T (a INTEGER)"), 0);
    ASSERT_TRUE(owner.BeginTransaction());
    ASSERT_EQ(owner.execute("INSERT INTO T VALUES (1)"), 0);

    Database other(DatabasePath(), 100);
    mLog.Clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(other.execute("INSERT INTO T VALUES (2)"), 5);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The library's wait of 100 ms at least; and it ends (a hang bound only).
    EXPECT_GE(elapsed, std::chrono::milliseconds(100));
    EXPECT_LT(elapsed, std::chrono::seconds(30));
    EXPECT_EQ(mLog.Count("[execute] query failed with error code 5 (database is locked): INSERT INTO T VALUES (2)"),
              1u)
        << mLog.All();
    EXPECT_TRUE(owner.CommitTransaction());
}

// A shared library without SQLite's entry points is passed over for the system's, as when none is
// there; the log says which one serves.
TEST_F(DatabaseConnectionTest, ALibraryWithoutTheEntryPointsIsPassedOverForTheSystemOne)
{
    const std::string shared = mFolder.Path() + "/Shared";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(mFolder.Path() + "/Resources");
    std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_SQLITE_STUB_LIBRARY), shared + "/libsqlite.so");
    CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mFolder.Path() + "/Resources/");
    mLog.Clear();
    Database database(DatabasePath(), 1000);
    CSingleton<Ondrel::Resources>::DestroyInstance();

    EXPECT_TRUE(database.IsLoaded());
    EXPECT_EQ(mLog.CountContaining("Failed to load sqlite functions from "), 1u) << mLog.All();
    EXPECT_EQ(mLog.CountContaining("libsqlite.so is no usable SQLite library: using the system's libsqlite3.so.0"), 1u)
        << mLog.All();
    EXPECT_EQ(database.execute("SELECT 1"), 0);
    EXPECT_TRUE(database.UnusableReason().empty());
}

TEST_F(DatabaseConnectionTest, ALibraryPlantedInTheWorkingFolderIsNeverLoaded)
{
    std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_SQLITE_STUB_LIBRARY), mFolder.Path() + "/libsqlite.so");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path());
    {
        Database database(DatabasePath(), 1000);
        EXPECT_TRUE(database.IsLoaded()); // the system library, not the stub
        EXPECT_EQ(database.execute("SELECT 1"), 0);
    }
    std::filesystem::current_path(previous);
    CSingleton<Ondrel::Resources>::DestroyInstance();
}

TEST_F(DatabaseConnectionTest, AFailedBeginUnmarksTheConnection)
{
    Database database(DatabasePath(), 10);
    Database other(DatabasePath(), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE T (a INTEGER)"), 0);

    ASSERT_TRUE(other.BeginTransaction()); // holds the writer lock
    mLog.Clear();
    EXPECT_FALSE(database.BeginTransaction());
    EXPECT_EQ(mLog.Count("query failed with error code 5 (database is locked): BEGIN IMMEDIATE"), 1u) << mLog.All();
    EXPECT_TRUE(other.CommitTransaction());
    database.execute("PRAGMA foreign_keys = ON");
    database.execute("CREATE TABLE P (k INTEGER PRIMARY KEY); CREATE TABLE C (k INTEGER REFERENCES P(k) "
                     "DEFERRABLE INITIALLY DEFERRED)");
    EXPECT_TRUE(database.BeginTransaction()); // not left marked by the failed begin

    // The next step of a long update cannot begin (here: its commit fails on a
    // deferred check, so the transaction is still open): the connection is
    // unmarked and the final commit reports the failure.
    database.execute("INSERT INTO C VALUES (7)");
    mLog.Clear();
    database.CommitAndBeginTransaction();
    EXPECT_EQ(mLog.Count("CommitAndBeginTransaction: the next transaction could not begin"), 1u) << mLog.All();
    EXPECT_FALSE(database.CommitTransaction());
    database.RollbackTransaction();
    EXPECT_TRUE(database.BeginTransaction());
    EXPECT_TRUE(database.CommitTransaction());
}

// A change is whole or nothing: once SQLite undid a transaction inside (as a full disk or a failed
// read does; here a trigger's ROLLBACK), the statements after it are refused instead of each
// committing on its own, and the commit answers false; a statement that failed while the
// transaction stayed open makes RunInTransaction roll the whole change back.
TEST_F(DatabaseConnectionTest, AChangeThatFailedInsideLeavesNothing)
{
    Database database(DatabasePath(), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE T (a INTEGER); CREATE TABLE U (a INTEGER); "
                               "CREATE TRIGGER undo BEFORE INSERT ON U WHEN NEW.a = 1 BEGIN SELECT RAISE(ROLLBACK, 'undone'); END; "
                               "CREATE TRIGGER refuse BEFORE INSERT ON U WHEN NEW.a = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    struct Case {
        const char* name;
        int refused; // the value of U that fails
    };
    for (const Case& row : {Case{"undone", 1}, Case{"refused", 2}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(database.BeginTransaction());
        EXPECT_EQ(database.execute("INSERT INTO T VALUES (1)"), 0);
        EXPECT_NE(database.execute("INSERT INTO U VALUES (?)", {row.refused}), 0);
        const int after = database.execute("INSERT INTO T VALUES (2)");
        EXPECT_EQ(after == 0, row.refused == 2) << "a statement after SQLite undid the transaction ran on its own";
        if (row.refused == 1)
            EXPECT_FALSE(database.CommitTransaction());
        else
            database.RollbackTransaction();
        EXPECT_FALSE(database.InTransaction());
        EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "0");

        const int code = Ondrel::JuceOndrelLib::RunInTransaction(database, [&] {
            database.execute("INSERT INTO T VALUES (3)");
            database.execute("INSERT INTO U VALUES (?)", {row.refused}); // its answer not looked at
            database.execute("INSERT INTO T VALUES (4)");
            return 0;
        });
        EXPECT_NE(code, 0);
        EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "0");
        EXPECT_EQ(database.execute("INSERT INTO T VALUES (5)"), 0); // the connection works on
        EXPECT_EQ(database.execute("DELETE FROM T"), 0);
    }
}

TEST_F(DatabaseConnectionTest, ASecondBeginOnOneConnectionIsRefusedAndLeavesTheFirstOpen)
{
    Database database(DatabasePath(), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE T (a INTEGER)"), 0);
    ASSERT_TRUE(database.BeginTransaction());
    database.execute("INSERT INTO T VALUES (1)");
    {
        ScopedTransaction nested(database);
        nested.began = database.BeginTransaction();
        EXPECT_FALSE(nested.began);
        EXPECT_EQ(mLog.Count("ScopedTransaction: could not begin a transaction on this connection."), 1u);
    }
    database.execute("INSERT INTO T VALUES (2)");
    database.RollbackTransaction();
    EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "0"); // both inserts were in the first transaction
}

// A thread with a connection of its own begins a transaction of its own: it waits for the writer
// lock until the main connection commits, and that commit runs while it waits. The wait is given a
// minute: what is asked is that the two do not share, not how long a busy machine keeps the test's
// thread from committing.
TEST_F(DatabaseConnectionTest, ThreadsShareTheMainConnectionsTransactionUnlessTheyHaveTheirOwn)
{
    Database database(DatabasePath(), 60000);
    ASSERT_EQ(database.execute("CREATE TABLE T (a INTEGER)"), 0);

    ASSERT_TRUE(database.BeginTransaction());
    std::thread sharing([&] {
        EXPECT_FALSE(database.BeginTransaction());
        database.execute("INSERT INTO T VALUES (1)");
    });
    sharing.join();
    database.RollbackTransaction();
    EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM T"), "0");

    ASSERT_TRUE(database.BeginTransaction());
    database.execute("INSERT INTO T VALUES (2)");
    std::atomic<pid_t> ownThread{0};
    std::atomic<bool> committing{false};
    std::atomic<bool> began{false};
    std::atomic<bool> beganBeforeTheCommit{false};
    std::thread own([&] {
        database.OpenThreadConnection();
        ownThread = gettid();
        began = database.BeginTransaction(); // waits for the main connection's commit
        beganBeforeTheCommit = !committing;
        database.execute("INSERT INTO T VALUES (3)");
        EXPECT_TRUE(database.CommitTransaction());
        database.CloseThreadConnection();
    });
    // The gate: the thread is seen asleep inside its begin (nothing on its way there sleeps but
    // SQLite's wait for the lock), or its begin returned.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool waiting = false;
    while (!waiting && !began && std::chrono::steady_clock::now() < end) {
        const pid_t thread = ownThread;
        waiting = thread != 0 && OrvexTest::SleepsForATime(thread);
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(waiting) << "the thread of its own was not seen waiting for the writer lock";
    EXPECT_FALSE(began.load());
    committing = true;
    EXPECT_TRUE(database.CommitTransaction());
    own.join();
    EXPECT_TRUE(began.load());
    EXPECT_FALSE(beganBeforeTheCommit.load()) << "the begin did not wait for the main connection's commit";
    EXPECT_EQ(ReadText(database, "SELECT group_concat(a) FROM (SELECT a FROM T ORDER BY a)"), "2,3");
}

TEST_F(DatabaseConnectionTest, StandardRowHandlers)
{
    Database database(DatabasePath(), 1000);
    Database::TextRows rows;
    database.execute("SELECT 'a', NULL UNION ALL SELECT 'b', 'c'", Database::RowsToTextList, &rows);
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rows.columnCount, 2);

    std::string text = "unchanged";
    database.execute("SELECT 'x', 'y'", Database::RowToText, &text);
    EXPECT_EQ(text, "unchanged");
    database.execute("SELECT 'first' UNION ALL SELECT 'second'", Database::RowToText, &text);
    EXPECT_EQ(text, "second");
    database.execute("SELECT NULL", Database::RowToText, &text);
    EXPECT_EQ(text, "");

    uint64_t value = 7;
    database.execute("SELECT NULL", Database::RowToUnsigned, &value);
    EXPECT_EQ(value, 7u);
    database.execute("SELECT 9223372036854775807", Database::RowToUnsigned, &value);
    EXPECT_EQ(value, 9223372036854775807u);
}

// Typed rows read stored texts in place: they must give the texts the text
// handler gives, in a UTF-8 file and in a UTF-16 one (whose texts the library
// has to convert), with accents, an empty text and a NULL.
TEST_F(DatabaseConnectionTest, TypedRowsReadStoredTextsAsTheTextHandlerDoes)
{
    const std::vector<std::string> stored{"Caf\xc3\xa9 Pad", "", "Rock'n Roll"};
    for (const std::string& encoding : {std::string("UTF-8"), std::string("UTF-16le")}) {
        const std::string path = mFolder.Path() + "/" + encoding + ".db3";
        {
            Database writer(path, 1000);
            writer.execute("PRAGMA encoding = '" + encoding + "'");
            writer.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT)");
            for (const std::string& text : stored)
                writer.execute("INSERT INTO t (name) VALUES (?)", {text});
            writer.execute("INSERT INTO t (name) VALUES (NULL)");
        }
        Database database(path, 1000); // opened on a file that already has its encoding
        EXPECT_EQ(ReadText(database, "PRAGMA encoding"), encoding == "UTF-8" ? "UTF-8" : "UTF-16le");
        Database::TextRows texts;
        ASSERT_EQ(database.execute("SELECT name, k FROM t ORDER BY k", Database::RowsToTextList, &texts), 0);
        std::vector<std::string> typed;
        const auto readRow = [](void* user, const Ondrel::JuceOndrelLib::SqlRow& row) {
            // The text list leaves NULLs out.
            auto& out = *static_cast<std::vector<std::string>*>(user);
            for (int column = 0; column < row.ColumnCount(); ++column)
                if (!row.IsNull(column))
                    row.AssignText(out.emplace_back(), column);
            return 0;
        };
        ASSERT_EQ(database.executeTyped(Ondrel::JuceOndrelLib::SqlStatement("SELECT name, k FROM t ORDER BY k"),
                                        readRow, &typed),
                  0);
        EXPECT_EQ(typed, texts.texts) << encoding;
        EXPECT_EQ(typed[0], stored[0]) << encoding;
    }
}

TEST_F(DatabaseConnectionTest, EmptyDatabaseDropsEverythingAndVacuums)
{
    Database database(DatabasePath(), 1000);
    mLog.Clear();
    EXPECT_TRUE(database.EmptyDatabase());
    EXPECT_EQ(mLog.Count("[execute] VACUUM"), 1u);

    database.execute("CREATE TABLE \"odd\"\"name\" (a INTEGER); CREATE INDEX i ON \"odd\"\"name\"(a); "
                     "CREATE TABLE U (b TEXT UNIQUE)");
    EXPECT_TRUE(database.EmptyDatabase());
    EXPECT_EQ(ReadText(database, "SELECT COUNT(*) FROM sqlite_master"), "0");
}

TEST_F(DatabaseConnectionTest, UserVersionAndCheckpoint)
{
    Database database(DatabasePath(), 1000);
    EXPECT_EQ(database.GetUserVersion(), 0);
    database.SetUserVersion(50);
    EXPECT_EQ(database.GetUserVersion(), 50);
    database.SetUserVersion(-3);
    EXPECT_EQ(database.GetUserVersion(), -3);
    database.execute("CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1)");
    database.Checkpoint(0);
    EXPECT_EQ(ReadText(database, "SELECT a FROM T"), "1");
}

} // namespace

namespace {

// A statement of a hostile file that never ends by itself: the owner stops it
// from another thread, and the thread's later long statements stop too until
// the owner lets them run again. Values beyond the bound are refused.
TEST_F(DatabaseConnectionTest, AnEndlessStatementIsInterruptedAndHugeValuesAreRefused)
{
    Database database(DatabasePath(), 1000);
    ASSERT_TRUE(database.IsLoaded());
    std::atomic<bool> opened{false};
    std::atomic<int> second{-1};
    const std::string endless = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT count(*) FROM r";
    auto worker = std::async(std::launch::async, [&] {
        database.OpenThreadConnection();
        opened = true;
        const int result = database.execute(endless);
        second = database.execute(endless);
        database.CloseThreadConnection();
        return result;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!opened && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    EXPECT_TRUE(opened) << "the worker did not open its connection";
    database.InterruptThreadConnections(true);
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(worker.get(), Ondrel::JuceOndrelLib::SqliteLibrary::kInterrupt);
    EXPECT_EQ(second, Ondrel::JuceOndrelLib::SqliteLibrary::kInterrupt);
    database.InterruptThreadConnections(false);
    EXPECT_EQ(ReadText(database, "SELECT 1"), "1"); // the main connection never stopped

    EXPECT_EQ(database.execute("SELECT length(randomblob(?))", {int64_t{Database::kMaxValueBytes} + 1}),
              Ondrel::JuceOndrelLib::SqliteLibrary::kTooBig);
    EXPECT_EQ(ReadText(database, "SELECT length(randomblob(?))", {int64_t{1024}}), "1024");
}

} // namespace
