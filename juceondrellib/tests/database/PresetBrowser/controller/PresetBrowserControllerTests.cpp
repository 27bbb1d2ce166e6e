#include "DatabaseLogRecorder.h"
#include "FakeBrowserToolbar.h"
#include "HeldStep.h"
#include "PresetFolderFill.h"
#include "../../../RequiredFilterLists.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Json/TagFile.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/database/recovery/FillOwnership.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <fstream>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::FillOwnership;
using Ondrel::JuceOndrelLib::IPresetBrowserPage;
using Ondrel::JuceOndrelLib::IResultListHeader;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SqlValues;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The id of a process that has ended.
long DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class PresetBrowserControllerTest : public ::testing::Test {
protected:
    std::string DatabasePath() const { return mFolder.Path() + "/db.db3"; }

    // Another instance's view of the file.
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        PresetBrowserModel other(DatabasePath());
        std::string text;
        other.GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    void Execute(const std::string& sql, const SqlValues& values = {})
    {
        PresetBrowserModel other(DatabasePath());
        other.EnsureSchema();
        ASSERT_EQ(other.GetDatabase().execute(sql, values), 0) << sql;
    }
    void WriteStatus(const std::string& name, const std::string& value, int64_t time)
    {
        Execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                {name, value, std::to_string(time)});
    }
    std::string Status(const std::string& name)
    {
        return Text("SELECT value FROM Status WHERE name = ?", {name});
    }
    int64_t StatusTime(const std::string& name)
    {
        const std::string time = Text("SELECT timestamp FROM Status WHERE name = ?", {name});
        return time.empty() ? 0 : std::stoll(time);
    }
    std::string PresetCount() { return Text("SELECT COUNT(*) FROM Preset_Id"); }
    void WritePresets(int banks = 2, int presets = 3) { PresetFolderFill::WriteBanks(mFolder.Path(), banks, presets); }
    std::unique_ptr<PresetBrowserController> Make(const std::vector<std::string>& names = {"Orvex V3"})
    {
        return std::make_unique<PresetBrowserController>(DatabasePath(), nullptr, names);
    }
    static void WaitForPopulation(PresetBrowserController& browser)
    {
        for (int tick = 0; tick < 2000 && browser.IsPopulating(); ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            browser.timerCallback(0);
        }
        ASSERT_FALSE(browser.IsPopulating());
    }

    TemporaryFolder mFolder;
};

TEST_F(PresetBrowserControllerTest, SchemaIsCreatedOnceAndOldVersionsAreRebuilt)
{
    {
        DatabaseLogRecorder log;
        auto browser = Make();
        EXPECT_EQ(log.CountContaining("Creating table Preset_Id"), 1U);
    }
    EXPECT_EQ(Text("PRAGMA user_version"), "50");

    // Version 1 to 49: emptied and made afresh.
    Execute("CREATE TABLE Leftover (x INTEGER)");
    Execute("PRAGMA user_version = 12");
    Make();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Leftover'"), "0");
    EXPECT_EQ(Text("PRAGMA user_version"), "50");

    // When emptying fails (another instance holds the writer lock) nothing is
    // dropped: the old tables stay in use.
    Execute("CREATE TABLE Leftover (x INTEGER)");
    {
        PresetBrowserModel holder(DatabasePath());
        ASSERT_EQ(holder.GetDatabase().execute("BEGIN IMMEDIATE"), 0);
        PresetBrowserModel waiting(DatabasePath(), 20);
        EXPECT_FALSE(waiting.GetDatabase().EmptyDatabase());
        holder.GetDatabase().execute("ROLLBACK");
    }
    EXPECT_EQ(Text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Leftover'"), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Preset_Id'"), "1");

    // Version 50 or more without tables gets the schema.
    fs::remove(DatabasePath());
    Execute("PRAGMA user_version = 51");
    Execute("DROP TABLE IF EXISTS Preset_Id");
    {
        PresetBrowserModel bare(mFolder.Path() + "/bare.db3");
        bare.GetDatabase().SetUserVersion(55);
    }
    PresetBrowserController bare(mFolder.Path() + "/bare.db3", nullptr, {"Orvex V3"});
    std::string tables;
    bare.GetModel().GetDatabase().execute("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Preset_Id'",
                                          Database::RowToText, &tables);
    EXPECT_EQ(tables, "1");
}

TEST_F(PresetBrowserControllerTest, CriticalFilesAreTheDatabaseAndTheDescriptions)
{
    {
        auto browser = Make();
        browser->SetDescriptionsFile(mFolder.Path() + "/absent-descriptions.xml");
        EXPECT_TRUE(browser->CheckCriticalFiles()) << "a sound database, no descriptions installed";
        std::ofstream(mFolder.Path() + "/descriptions.xml") << "<rootnode><item name='x'";
        browser->SetDescriptionsFile(mFolder.Path() + "/descriptions.xml");
        EXPECT_FALSE(browser->CheckCriticalFiles());
        EXPECT_FALSE(browser->AreCriticalFilesIntact());
        std::ofstream(mFolder.Path() + "/descriptions.xml") << "<rootnode><item name='x'/></rootnode>";
        EXPECT_TRUE(browser->CheckCriticalFiles());
    }
    // A database file that is not one.
    std::filesystem::remove(DatabasePath());
    std::ofstream(DatabasePath(), std::ios::binary) << std::string(4096, 'x');
    DatabaseLogRecorder log;
    auto damaged = Make();
    damaged->SetDescriptionsFile(mFolder.Path() + "/absent-descriptions.xml");
    EXPECT_FALSE(damaged->CheckCriticalFiles());
    // SQLite's own answer (not a database) sets it aside at once; no check needs to run.
    EXPECT_EQ(log.CountContaining("The preset database was damaged: it was kept as db.db3.damaged-"), 1U);
}

// Files another instance removes (its bank deleted, a rename's old file gone) after the filling read
// them and before its batch records them get no row: the batch looks at each new file again under the
// writer lock. No row is left naming a file that is not there.
TEST_F(PresetBrowserControllerTest, FilesGoneBeforeTheFillingRecordsThemGetNoRow)
{
    WritePresets(1, 3);
    const std::string bank = mFolder.Path() + "/Orvex V3/Factory/Bank 0";
    // The order the filling reads them in: the folder's own.
    std::vector<std::string> order;
    for (const auto& entry : fs::directory_iterator(bank))
        order.push_back(entry.path().string());
    ASSERT_EQ(order.size(), 3u);
    auto browser = Make();
    int files = 0;
    // Before the last file is read, the two read before it go (they wait for the batch).
    browser->SetPopulationFileHook([&](const std::atomic<bool>&) {
        if (++files == 3)
            for (size_t index = 0; index < 2; ++index)
                fs::remove(order[index]);
    });
    browser->Initialize(true, false, false);
    EXPECT_EQ(files, 3);
    EXPECT_EQ(Text("SELECT file_path FROM Preset_Id"), order[2]);
    EXPECT_EQ(PresetCount(), "1");
}

// A damaged file set aside, the panel opened while the rebuild still reads the presets: what the
// rebuild could not carry over from the old file is known only at its end, and the open panel is
// told then (it used to wait for the panel's next opening, which a host that quits never brings).
TEST_F(PresetBrowserControllerTest, WhatTheRebuildCouldNotCarryOverReachesAPanelOpenedBeforeItsEnd)
{
    WritePresets(2, 3);
    std::ofstream(DatabasePath(), std::ios::binary) << std::string(4096, 'x');
    BrowserFakes::FakeToolbar toolbar;
    HeldStep gate(1);
    auto browser = Make();
    browser->SetToolbar(&toolbar);
    browser->SetPopulationFileHook(gate.Hook());
    browser->Initialize(true, true, false);
    ASSERT_TRUE(gate.WaitUntilHeld());

    const std::string opening = browser->TakeDatabaseNotice();
    EXPECT_NE(opening.find("The preset database was damaged: it was kept as db.db3.damaged-"), std::string::npos)
        << opening;
    EXPECT_EQ(opening.find("could not all be read"), std::string::npos) << "known before the rebuild's end";
    browser->timerCallback(0);
    EXPECT_EQ(toolbar.lateNotices, 0) << "told before the rebuild ended";

    gate.Open();
    WaitForPopulation(*browser);
    EXPECT_EQ(toolbar.lateNotices, 1);
    const std::string late = browser->TakePostedDatabaseNotice();
    EXPECT_NE(late.find("What only the old database held could not all be read from it: "), std::string::npos)
        << late;
    EXPECT_EQ(late.find("was damaged"), std::string::npos) << "the opening's notice told again: " << late;
    EXPECT_TRUE(browser->TakePostedDatabaseNotice().empty()) << "taken once";
}

// Instances start one after another in a process: a start does not read the whole database again
// when only the earlier starts wrote to it since its last check; a change from elsewhere (here the
// first start's fill, then another program's write) is checked again.
TEST_F(PresetBrowserControllerTest, FurtherStartsCheckTheDatabaseAgainOnlyAfterAChangeFromElsewhere)
{
    WritePresets(1, 1);
    DatabaseLogRecorder log;
    std::vector<std::unique_ptr<PresetBrowserController>> running; // instances stay, as in a session
    const auto start = [&] {
        running.push_back(Make());
        PresetBrowserController& browser = *running.back();
        browser.SetDescriptionsFile(mFolder.Path() + "/absent-descriptions.xml");
        const bool intact = browser.CheckCriticalFiles();
        browser.Initialize(true, true, false);
        WaitForPopulation(browser);
        return intact;
    };
    const auto checks = [&] { return log.CountContaining("Checking the preset database"); };
    EXPECT_TRUE(start());
    EXPECT_EQ(checks(), 1U);
    EXPECT_TRUE(start());
    EXPECT_EQ(checks(), 2U) << "the first start's fill wrote since";
    EXPECT_EQ(Status("DBUpdate"), "0");
    for (int further = 0; further < 3; ++further)
        EXPECT_TRUE(start());
    EXPECT_EQ(checks(), 2U) << "only the starts' own writes since";
    Execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('elsewhere', 'x', 0)");
    EXPECT_TRUE(start());
    EXPECT_EQ(checks(), 3U);
    EXPECT_EQ(running.size(), 6U);
}

// The pages the start's statements and its check read stay in the file, not in each instance's
// memory: thirty instances of a session would each keep their own copies.
TEST_F(PresetBrowserControllerTest, TheStartCheckLeavesNoPagesCachedInMemory)
{
    {
        PresetBrowserModel writer(DatabasePath());
        writer.EnsureSchema();
        Database& database = writer.GetDatabase();
        ASSERT_EQ(database.execute("CREATE TABLE Bulk (data BLOB)"), 0);
        ASSERT_EQ(database.execute("BEGIN"), 0);
        for (int row = 0; row < 2000; ++row)
            ASSERT_EQ(database.execute("INSERT INTO Bulk VALUES (?)", {std::string(1000, static_cast<char>('a' + row % 26))}),
                      0);
        ASSERT_EQ(database.execute("COMMIT"), 0);
    }
    auto browser = Make();
    browser->SetDescriptionsFile(mFolder.Path() + "/absent-descriptions.xml");
    const std::size_t before = mallinfo2().uordblks;
    EXPECT_TRUE(browser->CheckCriticalFiles());
    EXPECT_LT(mallinfo2().uordblks, before + 16 * 1024);
}

// A new instance's browser keeps no room for its result list until the list is first filled: the
// room for 10,000 rows (some 8 MB) is made then, and kept for the fills after it.
TEST_F(PresetBrowserControllerTest, TheResultListsRoomIsMadeWhenTheListIsFirstFilled)
{
    WritePresets(1, 2);
    auto browser = Make();
    EXPECT_EQ(browser->GetModel().ResultRows().capacity(), 0U) << "room made by the start";
    browser->Refilter();
    const std::size_t room = browser->GetModel().ResultRows().capacity();
    EXPECT_GE(room, 10000U);
    browser->Refilter();
    EXPECT_EQ(browser->GetModel().ResultRows().capacity(), room);
}

TEST_F(PresetBrowserControllerTest, UnknownInstrumentNamesAreSkipped)
{
    DatabaseLogRecorder log;
    auto browser = Make({"No Such Synth", "Orvex V3"});
    EXPECT_EQ(log.CountContaining("No valid instrument id found for instrument: No Such Synth"), 1U);
    EXPECT_EQ(browser->GetModel().InstrumentKeys(), std::vector<std::string>{"5"});
    EXPECT_EQ(Text("SELECT name || '|' || version || '|' || category_id FROM Instruments WHERE key_id = 5"),
              Ondrel::InstrumentCatalogue::GetName(5) + "|3|1");
}

// A GUI file may list one name many times: each is added once (the time it takes is
// BM_RepeatedInstrumentNames; here a hang bound only).
TEST_F(PresetBrowserControllerTest, RepeatedInstrumentNamesAreAddedOnce)
{
    const std::vector<std::string> names(100000, "Orvex V3");
    const auto started = std::chrono::steady_clock::now();
    auto browser = Make(names);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(browser->GetModel().InstrumentKeys(), std::vector<std::string>{"5"});
    EXPECT_EQ(browser->GetInstrumentNames(), std::vector<std::string>{"Orvex V3"});
}

// An owner whose start-up failed leaves nothing the browser created: the
// database files and the tag files of its fill go, files that were there stay.
TEST_F(PresetBrowserControllerTest, DiscardedCreatedFilesAreRemovedAndEarlierOnesKept)
{
    WritePresets(1, 1);
    const std::string tags = mFolder.Path() + "/Shared/Tags";
    {
        auto browser = Make();
        browser->Initialize(true, true, false);
        WaitForPopulation(*browser);
        ASSERT_TRUE(fs::exists(tags + "/Red.json"));
        browser->DiscardCreatedFiles();
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(DatabasePath() + suffix)) << suffix;
    EXPECT_FALSE(fs::exists(tags));

    mFolder.WriteFile("Shared/Tags/Red.json", "kept");
    Make().reset(); // the database now exists before the next one
    {
        auto browser = Make();
        browser->Initialize(true, true, false);
        WaitForPopulation(*browser);
        browser->DiscardCreatedFiles();
    }
    EXPECT_TRUE(fs::exists(DatabasePath()));
    EXPECT_TRUE(fs::exists(tags + "/Red.json"));
    EXPECT_FALSE(fs::exists(tags + "/Blue.json"));
}

// However a filling in the background ends (every file read, a file's read throwing, stopped by
// another instance taking it over), its end asks the message thread for a tick at once rather than
// at the population period's next, and that tick takes the result; after a filling that read every
// file the next tick is the population period's, as before.
TEST_F(PresetBrowserControllerTest, AFillingsEndAsksForATickAtOnce)
{
    enum class End { kRead, kThrows, kTakenOver };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"every file read", End::kRead}, {"a file's read throws", End::kThrows},
                 {"taken over by another instance", End::kTakenOver}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(mFolder.Path());
        fs::create_directories(mFolder.Path());
        WritePresets(1, 3);
        HeldStep gate(2);
        auto browser = Make();
        const auto held = gate.Hook();
        browser->SetPopulationFileHook([&](const std::atomic<bool>& stop) {
            held(stop);
            if (c.end == End::kThrows && gate.Steps() == 2)
                throw std::runtime_error("unreadable");
        });
        browser->Initialize(true, true, false);
        ASSERT_TRUE(gate.WaitUntilHeld());
        EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kPopulationTimerMs) << "before its end";
        if (c.end == End::kTakenOver)
            WriteStatus(FillOwnership::kOwnerRow, std::to_string(::getpid()) + ":other", Now());
        gate.Open();
        for (int tick = 0; tick < 12000 && !browser->HasPopulationEnded(); ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(browser->HasPopulationEnded());
        EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kFillEndTimerMs);
        browser->timerCallback(0);
        if (c.end == End::kThrows)
            continue; // the tick took the result and fills again
        EXPECT_FALSE(browser->IsPopulating()) << "the tick did not take the result";
        if (c.end == End::kRead) {
            EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kPopulationTimerMs);
        }
    }
}

// One row per line of the start-up agreement's decision table.
TEST_F(PresetBrowserControllerTest, StartUpAgreement)
{
    struct Case {
        const char* what;
        const char* value; // nullptr: no row
        int64_t age;
        bool populates;
    };
    const Case cases[] = {
        {"no row", nullptr, 0, true},
        {"another instance fills", "1", 30, false},
        {"filled a moment ago", "0", 3, false},
        {"filled long ago", "0", 60, true},
        {"a filler that died long ago", "1", 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(mFolder.Path());
        fs::create_directories(mFolder.Path());
        WritePresets(1, 2);
        if (c.value != nullptr)
            WriteStatus("DBUpdate", c.value, Now() - c.age);
        auto browser = Make();
        // In the background, as the plug-in does; the test is the message thread.
        browser->Initialize(true, true, false);
        EXPECT_EQ(browser->IsPopulating(), c.populates);
        if (c.populates) {
            // The population period, or the tick at once that a filling's end asks for.
            const int interval = browser->GetTimerInterval();
            EXPECT_TRUE(interval == PresetBrowserController::kPopulationTimerMs ||
                        interval == PresetBrowserController::kFillEndTimerMs)
                << interval;
            WaitForPopulation(*browser);
            EXPECT_EQ(PresetCount(), "2");
            EXPECT_FALSE(browser->IsAwaitingPopulation());
            EXPECT_FALSE(browser->IsDatabaseUpdating());
            EXPECT_EQ(Status("DBUpdate"), "0");
            EXPECT_EQ(Status("UpdateCounter"), "0");
            continue;
        }
        EXPECT_EQ(PresetCount(), "0");
        EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kWaitingTimerMs);
        if (std::string(c.value) == "0") {
            EXPECT_EQ(Status("DBUpdate"), "0");
            EXPECT_GE(StatusTime("DBUpdate"), Now() - 2);
            EXPECT_FALSE(browser->IsDatabaseUpdating());
            continue;
        }
        // Waiting for the other instance: it looks every 2 s whether the filler is gone.
        EXPECT_TRUE(browser->IsDatabaseUpdating());
        browser->timerCallback(0);
        EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kOwnerWatchTimerMs);
        EXPECT_TRUE(browser->IsAwaitingPopulation());
        WriteStatus("DBUpdate", "0", Now());
        browser->timerCallback(0);
        EXPECT_FALSE(browser->IsAwaitingPopulation());
        EXPECT_FALSE(browser->IsDatabaseUpdating());
        EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kIdleTimerMs);
    }
}

// A file without its status table (a partial restore) has it made again at the start, and the
// presets are read into it.
TEST_F(PresetBrowserControllerTest, AMissingStatusTableIsMadeAgainAndTheDatabaseFilled)
{
    WritePresets(1, 2);
    Execute("DROP TABLE Status");
    auto browser = Make();
    browser->Initialize(true, false, false);
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_EQ(PresetCount(), "2");
}

// A filler whose process is gone, or whose heartbeat has aged, is replaced
// at once; one that beats is waited for, however long it fills.
TEST_F(PresetBrowserControllerTest, TakesOverFromAFillerThatStoppedBeating)
{
    WritePresets(1, 2);
    WriteStatus("DBUpdate", "1", Now() - 300);
    WriteStatus(FillOwnership::kOwnerRow, std::to_string(::getpid()) + ":other", Now());
    auto browser = Make();
    browser->Initialize(true, true, false);
    EXPECT_FALSE(browser->IsPopulating()); // alive and beating, though "1" is old

    browser->timerCallback(0);
    EXPECT_FALSE(browser->IsPopulating());
    WriteStatus(FillOwnership::kOwnerRow, std::to_string(::getpid()) + ":other", Now() - 6);
    browser->timerCallback(0);
    ASSERT_TRUE(browser->IsPopulating());
    WaitForPopulation(*browser);
    EXPECT_EQ(PresetCount(), "2");
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_FALSE(browser->IsAwaitingPopulation());

    // A dead process at start-up: populate at once.
    WriteStatus("DBUpdate", "1", Now());
    WriteStatus(FillOwnership::kOwnerRow, std::to_string(DeadProcessId()) + ":dead", Now());
    auto next = Make();
    next->Initialize(true, true, false);
    EXPECT_TRUE(next->IsPopulating());
    WaitForPopulation(*next);
}

TEST_F(PresetBrowserControllerTest, OwnershipValues)
{
    const uint64_t now = static_cast<uint64_t>(Now());
    const std::string alive = std::to_string(::getpid()) + ":x";
    EXPECT_FALSE(FillOwnership::IsGone(alive, now - 5, now));
    EXPECT_TRUE(FillOwnership::IsGone(alive, now - 6, now));
    EXPECT_TRUE(FillOwnership::IsGone(std::to_string(DeadProcessId()) + ":x", now, now));
    // Hostile rows: no process id, absurd numbers.
    EXPECT_FALSE(FillOwnership::IsGone("garbage", now, now));
    EXPECT_EQ(FillOwnership::ProcessIdOf("99999999999999999999:x"), 0);
    EXPECT_EQ(FillOwnership::ProcessIdOf("1234:x"), 1234);
    EXPECT_EQ(FillOwnership::ProcessIdOf(":x"), 0);
}

TEST_F(PresetBrowserControllerTest, DestroyingDuringThePopulationWaitsForTheTask)
{
    WritePresets(20, 25);
    fs::create_directories(mFolder.Path() + "/Other Synth/Factory");
    PresetFolderFill::WriteBanks(mFolder.Path(), 5, 25, "Other Synth");
    {
        auto browser = Make();
        browser->Initialize(true, true, false);
        ASSERT_TRUE(browser->IsPopulating());
    }
    // The task saw the stop and still ended with the status rows.
    EXPECT_EQ(Status("DBUpdate"), "0");
}

class CountingController : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    void UpdateSmartFilledControllers(int) override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(PresetBrowserControllerTest, OneTimeWorkRunsOnce)
{
    for (const bool viewFirst : {false, true}) {
        CountingController browser(DatabasePath(), nullptr, {"Orvex V3"});
        browser.Initialize(false, false, false);
        if (viewFirst) {
            browser.SetViewLoaded(true);
            browser.FinishInitialization();
        } else {
            browser.FinishInitialization();
            browser.SetViewLoaded(true);
        }
        EXPECT_EQ(browser.refreshes, 1);
        browser.SetViewLoaded(false);
        browser.SetViewLoaded(true);
        EXPECT_EQ(browser.refreshes, 1);
    }
}

class FakeHeader : public IResultListHeader {
public:
    int GetColumnCount() const override { return 4; }
    int GetTypeChoiceCount(int) const override { return 3; }
    void SetColumnType(int column, int choice) override { types[column] = choice; }
    void SetFavoritesToggle(bool on) override { favorites = on ? 1 : 0; }
    void SetFeaturedToggle(bool on) override { featured = on ? 1 : 0; }
    std::map<int, int> types;
    int favorites = -1; // untouched
    int featured = -1;
};

class FakePage : public IPresetBrowserPage {
public:
    IResultListHeader* GetResultListHeader() override { return &header; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        return lists.Find(name);
    }
    FakeHeader header;
    RequiredFilterLists lists;
};

TEST_F(PresetBrowserControllerTest, ResultListPreferences)
{
    struct Case {
        std::map<std::string, double> stored;
        int type, favorites, featured;
    };
    const Case cases[] = {
        {{}, 0, -1, 1},
        {{{"Pref_presetbrowserresultlist_column2_type", 2}, {"Pref_presetbrowserresultlist_favorites", 1},
          {"Pref_presetbrowserresultlist_featured", 0}},
         2, 1, 0},
        // Stored values are outside input: a choice that does not exist is not taken.
        {{{"Pref_presetbrowserresultlist_column2_type", 7}}, 0, -1, 1},
        {{{"Pref_presetbrowserresultlist_column2_type", std::nan("")}}, 0, -1, 1},
        {{{"Pref_presetbrowserresultlist_column2_type", -1}}, 0, -1, 1},
    };
    auto browser = Make();
    for (const Case& c : cases) {
        FakePage page;
        browser->setBrowserComponent(&page);
        browser->SetPreferenceReader([&c](const std::string& name, double& value) {
            const auto found = c.stored.find(name);
            if (found == c.stored.end())
                return false;
            value = found->second;
            return true;
        });
        browser->RestoreResultListPreferences();
        EXPECT_EQ(page.header.types[2], c.type);
        EXPECT_EQ(page.header.favorites, c.favorites);
        EXPECT_EQ(page.header.featured, c.featured);
        browser->ClearBrowserComponent();
    }
}

TEST_F(PresetBrowserControllerTest, SavedAndOpenedPresetsUpdateTheirRows)
{
    auto browser = Make();
    PresetData record;
    record.id.name = "Saved";
    record.id.bank = "Mine";
    record.id.instrumentId = 5;
    record.id.type = "Bass";
    record.id.subtype = "Sub";
    record.id.characteristics = {{"Mood", {"Dark"}}};
    record.parameters = {{"CUTOFF", 0.5F}};
    const std::string path = mFolder.Path() + "/Orvex V3/User/Mine/Saved";
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));

    browser->UpdatePresetInDatabase(record.id, path, 0, true);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id pi JOIN Preset_Characteristics pc ON pc.preset_key = pi.key_id "
                   "WHERE pi.name = 'Saved'"),
              "1");
    record.id.characteristics = {{"Mood", {"Dark", "Warm"}}};
    browser->UpdatePresetInDatabase(record.id, path, 1234, true);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id"), "1");
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id"), "1234");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Characteristics"), "2");

    EXPECT_EQ(Text("SELECT time_last_open FROM Preset_Id"), "0");
    browser->UpdateLastOpenTime(record.id);
    EXPECT_GE(std::stoll(Text("SELECT time_last_open FROM Preset_Id")), Now() - 2);
}

} // namespace

namespace {

TEST_F(PresetBrowserControllerTest, PopulationRestoresTheTagFiles)
{
    WritePresets(1, 2);
    const std::string tagged = Ondrel::NormalizePresetPath(mFolder.Path() + "/Orvex V3/Factory/Bank 0/Preset 1", true);
    mFolder.WriteFile("Shared/Tags/Red.json",
                      R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red","presets":[{"date_added":5,"name":"Preset 1","path":"/Orvex V3/Factory/Bank 0/Preset 1"},{"date_added":6,"name":"Gone","path":"/Orvex V3/Factory/Bank 0/Gone"}],"show_in_menu":true,"version":1})");
    auto browser = Make();
    browser->Initialize(true, false, false);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Tags_V2"), "7");
    for (const char* name : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
        EXPECT_TRUE(fs::exists(mFolder.Path() + "/Shared/Tags/" + name + ".json")) << name;
    EXPECT_EQ(Text("SELECT pi.file_path FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key"),
              tagged);
    EXPECT_EQ(Text("SELECT display_name FROM Tags_V2 WHERE name = 'Red'"), "Mine");
    browser->timerCallback(0);
    EXPECT_EQ(browser->GetTimerInterval(), PresetBrowserController::kIdleTimerMs);
}

// A read-only installation: the factory bank lies apart from the preset
// folder; its presets are added with their paths there, and a tag of one of
// them still finds it after a restart.
TEST_F(PresetBrowserControllerTest, FactoryFolderApartFromThePresetFolder)
{
    TemporaryFolder install;
    PresetFolderFill::WriteBanks(install.Path(), 1, 2, "Orvex V3", "Fact ");
    fs::permissions(install.Path() + "/Orvex V3/Factory/Fact 0", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string factoryPreset =
        Ondrel::NormalizePresetPath(install.Path() + "/Orvex V3/Factory/Fact 0/Preset 1", true);
    {
        auto browser = Make();
        browser->SetFactoryFolder(install.Path());
        browser->Initialize(true, false, false);
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {factoryPreset}), "1");
        Ondrel::JuceOndrelLib::TagFile red("Red", *browser);
        red.AddPreset(factoryPreset);
        EXPECT_EQ(red.Data().presets.at(0).path, "/Orvex V3/Factory/Fact 0/Preset 1");
        red.Save(true);
    }
    auto restarted = Make();
    restarted->SetFactoryFolder(install.Path());
    restarted->Initialize(true, false, false);
    EXPECT_EQ(Text("SELECT pi.file_path FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key"),
              factoryPreset);
    fs::permissions(install.Path() + "/Orvex V3/Factory/Fact 0", fs::perms::owner_all);
}

TEST_F(PresetBrowserControllerTest, AnExceptionEndsThePopulationWithTheStatusRows)
{
    WritePresets(1, 2);
    mFolder.WriteFile("Shared", "a file where the tag folder's parent belongs");
    DatabaseLogRecorder log;
    auto browser = Make();
    browser->Initialize(true, false, false);
    EXPECT_EQ(log.CountContaining("Exception caught in PresetBrowserController::populateDatabase: "), 1U);
    EXPECT_EQ(PresetCount(), "2");
    EXPECT_EQ(Status("DBUpdate"), "0");
    EXPECT_FALSE(browser->IsAwaitingPopulation());
}

} // namespace

namespace {

TEST_F(PresetBrowserControllerTest, InstrumentConditions)
{
    auto browser = Make();
    using Result = std::pair<std::string, std::string>;
    EXPECT_EQ(browser->BuildInstrumentCondition({}, 0), Result{});
    EXPECT_EQ(browser->BuildInstrumentCondition({"5"}, 0), (Result{"", "(pi.instrument_key=5)"}));
    EXPECT_EQ(browser->BuildInstrumentCondition({"26"}, 0), (Result{"", "(pi.mode=1 AND pi.instrument_key=26)"}));
    EXPECT_EQ(browser->BuildInstrumentCondition({"73", "5", "26"}, 0),
              (Result{"WITH insts_any AS (VALUES (73),(5)) , insts_multi AS (VALUES (26)) ",
                      "(( (pi.instrument_key IN insts_any) OR (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"}));
    // Ids are spliced into the statement: anything but a number is left out.
    EXPECT_EQ(browser->BuildInstrumentCondition({"5); DROP TABLE Preset_Id; --", "7"}, 0),
              (Result{"", "(pi.instrument_key=7)"}));
    EXPECT_EQ(browser->GetVisibilityCondition(), "(pi.hide_in_browser = 0 AND pi.missing = 0)");

    // The condition runs as the browser's queries run it.
    WritePresets(1, 2);
    browser->Initialize(true, false, false);
    const auto [with, condition] = browser->BuildInstrumentCondition({"5", "26"}, 0);
    std::string count;
    browser->GetModel().GetDatabase().execute(with + "SELECT COUNT(*) FROM Preset_Id pi WHERE " + condition,
                                              Database::RowToText, &count);
    EXPECT_EQ(count, "2");
}

} // namespace
