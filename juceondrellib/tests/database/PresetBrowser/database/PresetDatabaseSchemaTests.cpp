/*
 * Runs the preset database's schema code on SQLite files in a temporary folder and checks which
 * files EnsureSchema creates, leaves alone, repairs or rebuilds, then how status rows and orphan
 * deletion behave. The schema tests mostly prepare a file, alter it with raw SQL and let a model
 * open it again as a later start would. Outcomes are read from two sides: queries on the file, and
 * the messages the log recorder collected. Where messages are counted after some preparation, the
 * log is cleared just before the step under test, so earlier lines do not add to the count.
 */
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/schema/PresetDatabaseSchema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetDatabaseSchema;
using Ondrel::JuceOndrelLib::SqlValues;

// GoogleTest builds a new fixture for each test, so no file or log line carries over. The models
// are locals of the test bodies and are therefore destroyed before the folder and the recorder.
class PresetDatabaseSchemaTest : public ::testing::Test {
protected:
    std::string DatabasePath() const { return mFolder.Path() + "/db.db3"; }

    // Hands the address of its local text to RowToText as the callback's target. Numbers come back
    // as text too, which is why the tests compare counts with quoted values.
    static std::string ReadText(PresetBrowserModel& model, const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        model.GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    // The values follow the order of the question marks, so the prefix is bound twice: once for
    // its length, once for the comparison. Comparing with substr is exact, whereas LIKE would
    // treat an underscore in the prefix as a wildcard.
    static std::string Count(PresetBrowserModel& model, const std::string& type)
    {
        // The schema's own indexes: not SQLite's automatic ones, nor the browser's.
        return ReadText(model,
                        "SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' AND "
                        "substr(name, 1, length(?)) != ?",
                        {type, PresetDatabaseSchema::kBrowserIndexPrefix, PresetDatabaseSchema::kBrowserIndexPrefix});
    }

    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
};

TEST_F(PresetDatabaseSchemaTest, ANewFileGetsTheWholeSchemaOnce)
{
    PresetBrowserModel model(DatabasePath());
    model.EnsureSchema();
    EXPECT_EQ(Count(model, "table"), "37");
    EXPECT_EQ(Count(model, "index"), "7");
    EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'browser%'"),
              std::to_string(PresetDatabaseSchema::kBrowserIndexes.size()));
    // In SQLite's statistics the first figure is the index's row count and the second the average
    // number of rows per value of its first column: 10000 / 5000 suggests about two distinct
    // values. The tables have no presets yet, so the figures are written by the schema code, not
    // measured.
    EXPECT_EQ(ReadText(model, "SELECT stat FROM sqlite_stat1 WHERE idx = 'pid_instkey'"), "10000 5000");
    EXPECT_EQ(ReadText(model, "SELECT group_concat(value) FROM Booleans"), "0,1");
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50);
    EXPECT_EQ(mLog.Count("Creating table Status : "), 1u);
    EXPECT_EQ(mLog.Count("Creating table Songs : "), 1u);
    EXPECT_EQ(mLog.Count("-> success"), 37u);
    EXPECT_EQ(mLog.Count("-> fail"), 0u);
    EXPECT_EQ(mLog.Count("query failed"), 0u) << mLog.All();

    // Each table's lines come as a pair, in creation order (its statement's line between them).
    std::vector<std::string> creation;
    // Calling rfind with position 0 is a starts-with test, so the statement lines logged between a
    // pair are dropped.
    for (const std::string& message : mLog.Messages())
        if (message.rfind("Creating table ", 0) == 0 || message.rfind("-> ", 0) == 0)
            creation.push_back(message);
    // Must stop the test on a mismatch, because the loop below indexes up to 2 * table + 1: with
    // 37 tables the last pair is entries 72 and 73 of 74.
    ASSERT_EQ(creation.size(), 2 * PresetDatabaseSchema::kTables.size());
    size_t table = 0;
    for (; table < PresetDatabaseSchema::kTables.size(); ++table) {
        EXPECT_EQ(creation[2 * table], std::string("Creating table ") + PresetDatabaseSchema::kTables[table].logName + " : ");
        EXPECT_EQ(creation[2 * table + 1], "-> success");
    }
    EXPECT_EQ(table, PresetDatabaseSchema::kTables.size());
}

// A file an earlier start prepared is only read by the next start; one that lost the browser's
// statistic or one of its indexes gets them back, and one whose index of that name is on something
// else, or whose statistics are another's, gets them as this version makes them.
TEST_F(PresetDatabaseSchemaTest, ALaterStartWritesNothingToAPreparedFile)
{
    PresetBrowserModel observer(DatabasePath());
    observer.EnsureSchema();
    // SQLite changes data_version on a connection when another connection commits to the file, not
    // for its own commits. The values are comparable only within one connection, so the observer
    // stays open for the whole test.
    const auto version = [&observer] { return ReadText(observer, "PRAGMA data_version"); };
    const std::string prepared = version();
    {
        PresetBrowserModel later(DatabasePath());
        later.EnsureSchema();
    }
    EXPECT_EQ(version(), prepared);

    // Each round starts from a file the previous round's open has repaired. The third case keeps
    // the index name but moves it to another column, so a check by name alone would miss it.
    for (const char* damage :
         {"DELETE FROM sqlite_stat1 WHERE idx = 'pid_instkey'", "DROP INDEX browser_pid_type",
          "DROP INDEX browser_pid_lower_name; CREATE INDEX browser_pid_lower_name ON Preset_Id(pack)",
          "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('Preset_Id', 'browser_pid_lower_name', '1000 1000')"}) {
        // The damage goes through the observer itself, so it does not move the observer's
        // data_version; a change seen after the later open comes from that open's repair.
        ASSERT_EQ(observer.GetDatabase().execute(damage), 0) << damage;
        const std::string damaged = version();
        {
            PresetBrowserModel later(DatabasePath());
            later.EnsureSchema();
        }
        EXPECT_NE(version(), damaged) << damage;
        EXPECT_EQ(ReadText(observer, "SELECT stat FROM sqlite_stat1 WHERE idx = 'pid_instkey'"), "10000 5000") << damage;
        EXPECT_EQ(ReadText(observer, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'browser%'"),
                  std::to_string(PresetDatabaseSchema::kBrowserIndexes.size()))
            << damage;
        // SQLite keeps the text of the CREATE statement, so this shows what the index is on and
        // not just that its name exists.
        EXPECT_EQ(ReadText(observer, "SELECT sql FROM sqlite_master WHERE name = 'browser_pid_lower_name'"),
                  "CREATE INDEX browser_pid_lower_name ON Preset_Id(LOWER(name))")
            << damage;
        // Together with the pid_instkey check above, one row means the added
        // browser_pid_lower_name statistic is gone.
        EXPECT_EQ(ReadText(observer, "SELECT COUNT(*) FROM sqlite_stat1"), "1") << damage;
    }
}

TEST_F(PresetDatabaseSchemaTest, AnOlderVersionIsEmptiedAndCreatedAnew)
{
    {
        PresetBrowserModel model(DatabasePath());
        model.EnsureSchema();
        model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Bank', 0)");
        model.GetDatabase().execute("CREATE TABLE Leftover (a INTEGER)");
        // Has to follow EnsureSchema, which leaves the version at 50. The next open then meets a
        // complete file that claims to be older.
        model.GetDatabase().SetUserVersion(49);
    }
    PresetBrowserModel model(DatabasePath());
    mLog.Clear();
    model.EnsureSchema();
    EXPECT_EQ(mLog.Count("EmptyDatabase"), 1u);
    EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Packs"), "0");
    // Leftover would make this 38, so the emptying covers tables the schema does not know, not
    // just its own.
    EXPECT_EQ(Count(model, "table"), "37");
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50);
}

// A file made before the column for missing preset files existed gets it on open, its rows kept;
// a later open finds it and writes nothing.
TEST_F(PresetDatabaseSchemaTest, AnEarlierFileGetsTheMissingColumnAndKeepsItsRows)
{
    const std::string path = mFolder.Path() + "/earlier.db3";
    {
        PresetBrowserModel model(path);
        model.EnsureSchema();
        model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Bank', 0)");
        // An assertion, because if the column stayed in place the opens below would pass without
        // having added anything.
        ASSERT_EQ(model.GetDatabase().execute("ALTER TABLE Preset_Id DROP COLUMN missing"), 0);
    }
    const std::string columns = "SELECT COUNT(*) FROM pragma_table_info('Preset_Id') WHERE name = 'missing'";
    // The file is at version 50 on both opens, so the version number cannot reveal the lost
    // column; the columns themselves have to be looked at.
    for (const char* open : {"first", "second"}) {
        PresetBrowserModel model(path);
        model.EnsureSchema();
        EXPECT_EQ(ReadText(model, columns), "1") << open;
        EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Packs"), "1") << open;
        EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50) << open;
    }
}

TEST_F(PresetDatabaseSchemaTest, CurrentAndNewerVersionsAreLeftAlone)
{
    for (const int version : {50, 51}) {
        const std::string path = mFolder.Path() + "/v" + std::to_string(version) + ".db3";
        {
            PresetBrowserModel model(path);
            model.EnsureSchema();
            model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Bank', 0)");
            // Neither the inserted row nor the user version alters SQLite's schema change count,
            // so what the first open found about the tables still holds for the second.
            model.GetDatabase().SetUserVersion(version);
        }
        PresetBrowserModel model(path);
        mLog.Clear();
        model.EnsureSchema();
        // The version, the list of its objects, the table count, the schema's change count that says
        // its tables were found whole in this process, and the two reads that find the browser's
        // indexes and planner statistic in place: nothing is written.
        EXPECT_EQ(mLog.Count("[execute] "), 6u) << mLog.All();
        // Version 51 must stay 51: a newer file is not marked down to 50. These reads come after
        // the log count because they would add lines to it.
        EXPECT_EQ(model.GetDatabase().GetUserVersion(), version);
        EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Packs"), "1");
    }
}

// A file at the current version whose objects are not this version's: a
// view over an endless query in place of a table, a trigger that never ends,
// a table of its own. Each is emptied and rebuilt before anything runs.
TEST_F(PresetDatabaseSchemaTest, ForeignSchemaObjectsAreRemovedAndTheFileRebuilt)
{
    // Nothing limits the recursion, so a statement that has to read it to the end never returns. A
    // rebuild that touched such a view or fired such a trigger would hang the test.
    const std::string endless = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) ";
    // The Packs view offers the columns key_id, name and factory, so its type gives it away rather
    // than its columns. The last case shows that a newer version number does not protect a file
    // with foreign objects.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"looping view", "DROP TABLE Packs; CREATE VIEW Packs AS " + endless +
                             "SELECT x AS key_id, 'n' AS name, 0 AS factory FROM r"},
        {"endless trigger", "CREATE TRIGGER stall BEFORE INSERT ON Preset_Id BEGIN SELECT count(*) FROM (" + endless +
                                "SELECT x FROM r); END"},
        {"extra table", "CREATE TABLE Stranger (a INTEGER)"},
        {"view in a newer version", "CREATE VIEW Everything AS " + endless + "SELECT x FROM r; PRAGMA user_version = 51"},
    };
    int file = 0;
    for (const auto& [what, statements] : cases) {
        const std::string path = mFolder.Path() + "/" + std::to_string(++file) + ".db3";
        {
            PresetBrowserModel model(path);
            model.EnsureSchema();
            // Creating a view or trigger only stores its query, so this preparation finishes
            // despite the endless recursion.
            ASSERT_EQ(model.GetDatabase().execute(statements), 0) << what;
        }
        PresetBrowserModel model(path);
        mLog.Clear();
        model.EnsureSchema();
        EXPECT_EQ(mLog.Count("The database holds objects of another schema: it is rebuilt"), 1u) << what;
        EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger')"), "0") << what;
        EXPECT_EQ(Count(model, "table"), "37") << what;
        EXPECT_EQ(ReadText(model, "SELECT type FROM sqlite_master WHERE name = 'Packs'"), "table") << what;
        // SQLite refuses an insert into a view that has no INSTEAD OF trigger, so success confirms
        // that Packs is a usable table again.
        EXPECT_EQ(model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Bank', 0)"), 0) << what;
    }
}

TEST_F(PresetDatabaseSchemaTest, ACurrentVersionWithoutTablesIsCreated)
{
    PresetBrowserModel model(DatabasePath());
    // The new file now claims the current version while holding no tables, so trusting the number
    // alone would leave it empty.
    model.GetDatabase().SetUserVersion(50);
    model.EnsureSchema();
    EXPECT_EQ(Count(model, "table"), "37");
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50);
}

TEST_F(PresetDatabaseSchemaTest, VersionZeroWithEveryTableLogsTheFailuresAndKeepsTheRows)
{
    PresetBrowserModel model(DatabasePath());
    model.EnsureSchema();
    model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Bank', 0)");
    model.GetDatabase().SetUserVersion(0);
    mLog.Clear();
    model.EnsureSchema();
    // Version 0 sends the file through creation again. Of the 37 tables nine report a failure for
    // already existing; that stops neither the remaining steps nor the final move to version 50.
    EXPECT_EQ(mLog.Count("-> fail"), 9u);
    EXPECT_EQ(mLog.Count("already exists"), 16u) << mLog.All(); // nine tables, seven indexes
    EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Packs"), "1");
    // The rows 0 and 1 are not added a second time, which would give 4.
    EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Booleans"), "2");
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50);
}

TEST_F(PresetDatabaseSchemaTest, NoTransactionMeansNoTables)
{
    PresetBrowserModel owner(DatabasePath());
    ASSERT_TRUE(owner.GetDatabase().BeginTransaction()); // holds the writer lock

    PresetBrowserModel model(DatabasePath(), 10);
    mLog.Clear();
    // Called directly, without EnsureSchema, to see creation alone. It needs its transaction
    // before the first table, so with the lock taken not even one "Creating table" line appears.
    model.CreateTables();
    EXPECT_EQ(mLog.Count("Tables not created correctly :("), 1u);
    EXPECT_EQ(mLog.Count("Creating table"), 0u);
    EXPECT_TRUE(owner.GetDatabase().CommitTransaction());
    EXPECT_EQ(Count(model, "table"), "0");
    // The version stays 0, so a later start still takes the file for one whose tables need
    // creating.
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 0);
}

TEST_F(PresetDatabaseSchemaTest, StatusRows)
{
    PresetBrowserModel model(DatabasePath());
    model.EnsureSchema();
    // Both outputs start with leftovers to show that GetStatus overwrites them for an unknown
    // name. The result is 0 even then, so a caller cannot tell a missing row from the return code.
    std::string value = "stale";
    uint64_t timestamp = 99;
    EXPECT_EQ(model.GetStatus("DBUpdate", value, timestamp), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(timestamp, 0u);

    EXPECT_EQ(model.SetStatus("DBUpdate", "1"), 0);
    EXPECT_EQ(model.SetStatus("DBUpdate", "0"), 0);
    // Taken after the writes, so the stored time cannot be later. Five seconds are allowed for a
    // slow run: a row written at 1000 and checked at 1003 passes, as 1000 <= 1003 and 1005 >=
    // 1003.
    const auto now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    EXPECT_EQ(model.GetStatus("DBUpdate", value, timestamp), 0);
    EXPECT_EQ(value, "0");
    EXPECT_LE(timestamp, now);
    EXPECT_GE(timestamp + 5, now);
    // Two writes under one name leave one row: the second replaces the first.
    EXPECT_EQ(ReadText(model, "SELECT COUNT(*) FROM Status"), "1");
    EXPECT_EQ(ReadText(model, "SELECT timestamp FROM Status"), std::to_string(timestamp)); // whole seconds

    // An apostrophe would end a quoted SQL literal early, so both the name and the value carry one
    // and must come back unchanged.
    EXPECT_EQ(model.SetStatus("Name's", "it's"), 0);
    EXPECT_EQ(model.GetStatus("Name's", value, timestamp), 0);
    EXPECT_EQ(value, "it's");
}

TEST_F(PresetDatabaseSchemaTest, DeleteOrphans)
{
    PresetBrowserModel model(DatabasePath());
    model.EnsureSchema();
    Database& database = model.GetDatabase();
    // Presets use packs 1 and 4. Pack 2 is unused and goes; pack 3 is unused as well but stays,
    // because the condition limits deletion to factory = 0.
    database.execute("INSERT INTO Packs (key_id, name, factory) VALUES (1, 'Used', 0), (2, 'Unused', 0), "
                     "(3, 'Factory', 1), (4, 'UsedFactory', 1)");
    database.execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) "
                     "VALUES ('a', 5, 0, 1, '/a', '0'), ('b', 5, 0, 4, '/b', '0')");
    mLog.Clear();
    EXPECT_EQ(model.DeleteOrphans("Packs", "pack", "Preset_Id", "factory = 0", ""), 0);
    EXPECT_EQ(mLog.Count(
                  "[execute] DELETE FROM Packs WHERE key_id NOT IN (SELECT DISTINCT pack FROM Preset_Id) AND factory = 0"),
              1u);
    // The inner query sorts by key_id so that the joined names come in a predictable order.
    EXPECT_EQ(ReadText(model, "SELECT group_concat(name) FROM (SELECT name FROM Packs ORDER BY key_id)"),
              "Used,Factory,UsedFactory");

    // Here the rows to delete hold the reference themselves: instrument_id 5 matches an
    // instrument's key_id, while 7 matches none.
    database.execute("INSERT INTO Variations (name, instrument_id) VALUES ('kept', 5), ('gone', 7)");
    database.execute("INSERT INTO Instruments (key_id, name, version) VALUES (5, 'Own', '3')");
    mLog.Clear();
    EXPECT_EQ(model.DeleteOrphans("Variations", "key_id", "Instruments", "", "instrument_id"), 0);
    // The newline right after the bracket makes the text match only if no further condition was
    // appended to the statement.
    EXPECT_EQ(mLog.Count("[execute] DELETE FROM Variations WHERE instrument_id NOT IN (SELECT DISTINCT key_id FROM "
                         "Instruments)\n"),
              1u);
    EXPECT_EQ(ReadText(model, "SELECT group_concat(name) FROM Variations"), "kept");
}

} // namespace
