// The browser's own destructive operations (a preset deleted, renamed, moved or copied to another
// bank, a bank renamed, a playlist renamed or deleted with its copies), each in a process of its own met by a fault at each of its steps
// (the disk fills, a file fails with EIO, the folder turns read-only, kill -9): the next start lists
// what is on disk, every listed preset loads, and the operation's answer told what it did.
#include "ChildProcess.h"
#include "TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/Database.h"
#include "Json/TagFile.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <filesystem>
#include <optional>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"
#include "EnvironmentSetting.h"
#include "support/ThreadStacks.h"

namespace {

using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PresetBrowserController;
namespace fs = std::filesystem;

const std::vector<std::string> kPresets{"P1", "P2", "P3", "P4", "P5"};
constexpr const char* kPlaylist = "Live";
constexpr long kMostSteps = 400;

fs::path Bank(const fs::path& root, const std::string& bank)
{
    return root / "Orvex V3" / "User" / bank;
}

std::set<std::string> Files(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The model: five presets of the user bank "Bank" and a playlist of copies of two of them.
void MakeModel(const fs::path& root)
{
    PresetBrowserController browser((root / "db.db3").string(), nullptr, {"Orvex V3"});
    browser.Initialize(true, false, false);
    for (const std::string& name : kPresets) {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = 5;
        record.id.soundDesigner = "Designer";
        record.parameters = {{"CUTOFF", 0.5F}};
        const fs::path path = Bank(root, "Bank") / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(Ondrel::PresetData::WritePresetFile(path.string(), record));
        ASSERT_TRUE(browser.UpdatePresetInDatabase(record.id, path.string(), 0, true));
    }
    auto* playlists = dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = kPlaylist;
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false,
                                          {(Bank(root, "Bank") / "P1").string(), (Bank(root, "Bank") / "P2").string()}))
        << error;
}

// What the next start lists: each bank's presets that load, and the playlists with their entries.
struct Listing {
    std::set<std::string> bank;
    std::set<std::string> moved;
    std::set<std::string> playlists;
};

// The operation program started, its answer (or, for "list", its listing) going to `output`.
pid_t StartChild(const fs::path& root, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& output)
{
    std::vector<std::string> command{"/usr/bin/env"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" > \"$OUTPUT\"",
                                   OrvexTest::BuildTreePath(ORVEX_PRESET_OPERATION), (root / "db.db3").string(),
                                   output + ".log"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.insert(command.begin() + 1, "OUTPUT=" + output);
    std::error_code ignored;
    fs::remove(output, ignored);
    const pid_t child = ChildProcess::Start(command);
    EXPECT_GT(child, 0);
    return child;
}

// One run of the operation program: its answer (or, for "list", its listing).
std::string RunChild(const fs::path& root, const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    const std::string output = root.parent_path().string() + "/answer.txt";
    const pid_t child = StartChild(root, arguments, environment, output);
    // How the run ended, for a run that did not answer: its exit status, its signal, or its threads
    // while it still ran at the bound (then it is stopped).
    std::string ended;
    if (const std::optional<int> status = OrvexTest::ReapWithin(child, std::chrono::seconds(300)); !status)
        ended = "still running after 300 s; its threads:\n" + OrvexTest::ThreadStacksOf(child);
    else if (WIFSIGNALED(*status))
        ended = "ended by signal " + std::to_string(WTERMSIG(*status));
    else
        ended = "exit status " + std::to_string(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1);
    if (ended.rfind("still", 0) == 0)
        OrvexTest::StopChild(child, std::chrono::seconds(5));
    const std::string answer = ChildProcess::Text(output);
    // Every run answers, but one that a kill ends.
    const bool killed = std::find_if(environment.begin(), environment.end(), [](const std::string& setting) {
                            return setting.rfind("ORVEX_FAULT_ARM=kill ", 0) == 0;
                        }) != environment.end();
    if (answer.empty() && !killed)
        ADD_FAILURE() << "no answer from " << arguments.front() << " (" << ended << "); its log:\n"
                      << ChildProcess::Text(output + ".log");
    return answer;
}

std::string WithoutNewline(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::vector<std::string> ShimEnvironment()
{
    const fs::path shim = OrvexTest::BuildTreePath(ORVEX_FAULT_SHIM_PATH);
    return {"LD_PRELOAD=" + shim.filename().string(), "LD_LIBRARY_PATH=" + shim.parent_path().string()};
}

// A data folder of its own, copied from the model, and the shim's plan file beside it.
struct FaultedRun {
    explicit FaultedRun(const fs::path& model) : root(fs::path(folder.Path()) / "data"), plan(folder.Path() + "/plan")
    {
        fs::copy(model, root, fs::copy_options::recursive);
    }
    // The shim's environment with "<kind> <step> <place>" armed.
    std::vector<std::string> Armed(const std::string& kind, long step, const std::string& place) const
    {
        std::vector<std::string> environment = ShimEnvironment();
        environment.insert(environment.end(),
                           {"ORVEX_FAULT_PLAN=" + plan, "ORVEX_FAULT_ARM=" + kind + " " + std::to_string(step) + " " + place});
        return environment;
    }
    TemporaryFolder folder;
    fs::path root;
    std::string plan;
};

// What the next start (a process of its own, as a host's next session) lists.
Listing NextStart(const fs::path& root)
{
    Listing listing;
    std::istringstream lines(RunChild(root, {"list", "-"}, {}));
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string kind = line.substr(0, colon);
        const std::string name = line.substr(colon + 1);
        EXPECT_NE(name.front(), '!') << name.substr(1) << " is listed but does not load";
        EXPECT_NE(kind, "missing") << name << " is listed as missing: its row outlived its file";
        EXPECT_NE(kind, "unfinished") << "the next start's filling did not end";
        (kind == "Bank" ? listing.bank : kind == "Moved" ? listing.moved : listing.playlists).insert(name);
    }
    return listing;
}

struct Operation {
    const char* name;
    std::vector<std::string> arguments; // after the data folder's database and the log
    // The bank's and the moved-to bank's presets and the playlists once done.
    std::set<std::string> doneBank;
    std::set<std::string> doneMoved;
    std::set<std::string> donePlaylists;
    // Done on disk is answered done, whatever the database could record.
    bool doneOnDiskIsDone = false;
};

struct Fault {
    const char* kind;
    std::function<std::string(const fs::path& root)> place;
    bool eachStep;
    // Whether every operation meets it (an operation may read no page from the log).
    bool metByEach = true;
    // Whether it meets the start before the operation, and only the start.
    bool atStart = false;
};

// One row; false once the operation ended before the armed step.
bool RunRow(const fs::path& model, const Operation& operation, const Fault& fault, long step)
{
    TemporaryFolder folder;
    const fs::path root = fs::path(folder.Path()) / "data";
    fs::copy(model, root, fs::copy_options::recursive);
    const std::string plan = folder.Path() + "/plan";
    const std::string row = std::string(fault.kind) + " at change " + std::to_string(step) + " of " + fault.place(root);
    SCOPED_TRACE(row);
    std::vector<std::string> environment = ShimEnvironment();
    environment.insert(environment.end(), {"ORVEX_FAULT_PLAN=" + plan, "ORVEX_FAULT_ARM=" + std::string(fault.kind) + " " +
                                                                             std::to_string(step) + " " + fault.place(root)});
    if (fault.atStart)
        environment.push_back("ORVEX_FAULT_AT_START=1");
    std::string answer = RunChild(root, operation.arguments, environment);
    const bool hit = fs::exists(plan + ".hit");
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    // A start met by the fault lists each preset once (its lines come before the answer).
    std::multiset<std::string> listedAtStart;
    for (size_t end = answer.find('\n'); answer.rfind("listed:", 0) == 0 && end != std::string::npos;
         end = answer.find('\n')) {
        listedAtStart.insert(answer.substr(7, end - 7));
        answer.erase(0, end + 1);
    }
    for (const std::string& name : std::set<std::string>(listedAtStart.begin(), listedAtStart.end()))
        EXPECT_EQ(listedAtStart.count(name), 1u) << name << " is listed " << listedAtStart.count(name) << " times";
    // A fault the start met and that went: the browser works for the session.
    if (fault.atStart) {
        EXPECT_EQ(answer.rfind("done", 0), 0u) << "after a start that met one failing read: " << answer;
    }
    const Listing listed = NextStart(root);
    const std::set<std::string> bank = Files(Bank(root, "Bank"));
    const std::set<std::string> moved = Files(Bank(root, "Moved"));
    std::set<std::string> playlists;
    for (const std::string& entry : Files(root / "Orvex V3" / "Playlists"))
        if (entry.front() != '.')
            playlists.insert(entry);
    // Each playlist's folder holds its own file under its own name, and no file of another name,
    // wherever a kill or a failure ended a rename: the next start lists the old one whole or the new.
    for (const std::string& playlist : playlists) {
        std::set<std::string> records;
        for (const std::string& entry : Files(root / "Orvex V3" / "Playlists" / playlist))
            if (fs::path(entry).extension() == ".json")
                records.insert(entry);
        EXPECT_EQ(Joined(records), playlist + ".json") << answer;
        // Whole: its two entries, each naming its copy in the playlist's own folder.
        std::ifstream stream(root / "Orvex V3" / "Playlists" / playlist / (playlist + ".json"));
        const nlohmann::json record = nlohmann::json::parse(stream, nullptr, false);
        std::set<std::string> entries;
        if (record.is_object() && record.contains("songs") && record["songs"].is_array())
            for (const nlohmann::json& song : record["songs"])
                if (song.is_object() && song.contains("presets") && song["presets"].is_array())
                    for (const nlohmann::json& entry : song["presets"])
                        if (entry.is_object() &&
                            entry.value("path", std::string()).rfind("/Orvex V3/Playlists/" + playlist + "/", 0) == 0 &&
                            fs::is_regular_file(root.string() + entry.value("path", std::string())))
                            entries.insert(entry.value("name", std::string()));
        EXPECT_EQ(Joined(entries), "P1 P2") << playlist << " is not whole: " << answer;
    }
    // Nothing is written where the user did not ask: no user operation writes a factory bank.
    EXPECT_EQ(Joined(Files(root / "Orvex V3" / "Factory")), "") << answer;
    // What is listed is what is on disk (no temporary file is left either).
    EXPECT_EQ(Joined(listed.bank), Joined(bank)) << answer;
    EXPECT_EQ(Joined(listed.moved), Joined(moved)) << answer;
    EXPECT_EQ(Joined(listed.playlists), Joined(playlists)) << answer;
    // Whatever the fault, once the next start finished what a stop cut short, the operation is whole
    // or not done at all: never both the old and the new preset, never part of it.
    const bool asBefore = Joined(bank) == Joined(std::set<std::string>(kPresets.begin(), kPresets.end())) && moved.empty();
    const bool asDone = Joined(bank) == Joined(operation.doneBank) && Joined(moved) == Joined(operation.doneMoved);
    EXPECT_TRUE(asBefore || asDone) << "left part done: " << Joined(bank) << " / " << Joined(moved) << ": " << answer;
    // The answer is true: done when it says done; a failure leaves things as they were, unless it says
    // what went (then what it says went is gone).
    const std::set<std::string> all(kPresets.begin(), kPresets.end());
    const std::set<std::string> allPlaylists{kPlaylist};
    if (answer == "done") {
        EXPECT_EQ(Joined(bank), Joined(operation.doneBank));
        EXPECT_EQ(Joined(moved), Joined(operation.doneMoved));
        EXPECT_EQ(Joined(playlists), Joined(operation.donePlaylists));
    } else if (answer.rfind("done; ", 0) == 0) {
        // Done, with the old file left as said: the new one is there beside it.
        EXPECT_TRUE(std::includes(bank.begin(), bank.end(), operation.doneBank.begin(), operation.doneBank.end()))
            << answer;
    } else if (answer.rfind("failed: ", 0) == 0 && answer.find("deleted, but") == std::string::npos) {
        EXPECT_EQ(Joined(bank), Joined(all)) << answer;
        EXPECT_TRUE(moved.empty()) << answer;
        EXPECT_EQ(Joined(playlists), Joined(allPlaylists)) << answer;
    } else if (answer.rfind("failed: ", 0) == 0) {
        EXPECT_EQ(Joined(bank), Joined(operation.doneBank)) << answer;
        EXPECT_EQ(Joined(playlists), Joined(operation.donePlaylists)) << answer;
    } else {
        EXPECT_EQ(std::string(fault.kind), "kill") << "no answer: " << answer;
    }
    if (operation.doneOnDiskIsDone && asDone && !asBefore) {
        EXPECT_NE(answer.rfind("failed: ", 0), 0u) << "done, yet answered as a failure: " << answer;
    }
    return hit;
}

void RunTable(const Operation& operation, const std::vector<Fault>& faults)
{
    SCOPED_TRACE(operation.name);
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeModel(model);
    for (const Fault& fault : faults) {
        long step = 1;
        while (RunRow(model, operation, fault, step) && fault.eachStep && step < kMostSteps &&
               !::testing::Test::HasFatalFailure())
            ++step;
        if (fault.eachStep) {
            EXPECT_LT(step, kMostSteps) << "the operation never ended before the fault";
            if (fault.metByEach) {
                EXPECT_GT(step, 1) << "the fault never met the operation";
            }
        }
    }
}

std::string DataFolder(const fs::path& root)
{
    return root.string();
}

const std::vector<Fault>& Faults()
{
    static const std::vector<Fault> faults = {
        {"kill", DataFolder, true},
        {"full", DataFolder, true},
        {"erofs", DataFolder, false},
        {"eio", [](const fs::path&) { return std::string("/db.db3"); }, false},
        {"eio", [](const fs::path&) { return std::string("/db.db3-wal"); }, false},
        {"eio", [](const fs::path&) { return std::string("/User/Bank/P3"); }, false},
        {"eio", [](const fs::path&) { return std::string(".tmp"); }, false},
        // One read of the database that fails, after another instance changed the file: each in turn.
        {"eioread", [](const fs::path&) { return std::string("/db.db3"); }, true, false},
        {"eioread", [](const fs::path&) { return std::string("/db.db3-wal"); }, true, false},
    };
    return faults;
}

const std::set<std::string> kAll(kPresets.begin(), kPresets.end());

// One read of the database that fails while the plug-in starts (its check, its first statements,
// its filling), each in turn, of the file and of its log; the disk answers again after the start.
const std::vector<Fault>& StartFaults()
{
    static const std::vector<Fault> faults = {
        {"eioread", [](const fs::path&) { return std::string("/db.db3"); }, true, true, true},
        {"eioread", [](const fs::path&) { return std::string("/db.db3-wal"); }, true, false, true},
    };
    return faults;
}

// A start that met one failing read tells it from a damaged file: the browser lists and renames a
// preset once the start is over, and the next start lists what it did.
TEST(PresetOperationFaults, AStartThatMeetsOneFailingReadLeavesAWorkingBrowser)
{
    RunTable({"rename", {"rename", "P3", "Renamed"}, {"P1", "P2", "P4", "P5", "Renamed"}, {}, {kPlaylist}}, StartFaults());
}

TEST(PresetOperationFaults, APresetDeletedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"delete", {"delete", "P3"}, {"P1", "P2", "P4", "P5"}, {}, {kPlaylist}}, Faults());
    RunTable({"delete of the list's selection", {"deleteselected", "P3"}, {"P1", "P2", "P4", "P5"}, {}, {kPlaylist}, true},
             Faults());
}

TEST(PresetOperationFaults, APresetRenamedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"rename", {"rename", "P3", "Renamed"}, {"P1", "P2", "P4", "P5", "Renamed"}, {}, {kPlaylist}}, Faults());
}

TEST(PresetOperationFaults, APresetMovedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"move", {"move", "P3", "Moved"}, {"P1", "P2", "P4", "P5"}, {"P3"}, {kPlaylist}}, Faults());
}

TEST(PresetOperationFaults, APresetCopiedToABankUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"copy", {"copy", "P3", "Moved"}, kAll, {"P3"}, {kPlaylist}}, Faults());
}

TEST(PresetOperationFaults, ABankRenamedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"renamebank", {"renamebank", "Bank", "Moved"}, {}, kAll, {kPlaylist}}, Faults());
}

TEST(PresetOperationFaults, APlaylistRenamedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"renameplaylist", {"renameplaylist", kPlaylist, "Renamed"}, kAll, {}, {"Renamed"}}, Faults());
}

TEST(PresetOperationFaults, APlaylistDeletedUnderEveryFaultIsListedAsItIsOnDisk)
{
    RunTable({"deleteplaylist", {"deleteplaylist", kPlaylist}, kAll, {}, {}}, Faults());
}

// The hidden temporary files of the plug-in's own writes in every user bank folder.
std::set<std::string> TemporaryFiles(const fs::path& root)
{
    std::set<std::string> found;
    std::error_code error;
    for (fs::directory_iterator bank(root / "Orvex V3" / "User", error), end; !error && bank != end; bank.increment(error))
        for (const std::string& name : Files(bank->path()))
            if (name.front() == '.' && fs::path(name).extension() == ".tmp")
                found.insert(bank->path().filename().string() + "/" + name);
    return found;
}

// A write whose temporary file is made, then every later step of it fails (its write, sync, close,
// the rename into place, and the removal of the temporary file itself), at each step in turn, for
// each operation that writes a preset file beside the old one. Its mark of files ahead of the
// database is lost, as on the failing disk of several instances: the mark's own write beside the
// database fails, and another instance, done with its own change, clears the row they share. The
// next start, a clean one, leaves no temporary file of the ended writer in any bank folder. False
// once the operation ended before the step.
bool TemporaryFileRow(const fs::path& model, const std::vector<std::string>& operation, long step)
{
    SCOPED_TRACE(operation.front() + ", every change of its temporary file failing from change " + std::to_string(step));
    const FaultedRun run(model);
    // A start settles the copied data folder first: the faulted one meets a folder in use.
    NextStart(run.root);
    const std::string answer = RunChild(run.root, operation, run.Armed("eio", step, ".tmp"));
    const bool hit = fs::exists(run.plan + ".hit");
    std::error_code ignored;
    fs::remove(run.root / "db.db3.files-ahead", ignored);
    {
        Ondrel::JuceOndrelLib::Database database((run.root / "db.db3").string(), 5000);
        EXPECT_EQ(database.execute("DELETE FROM Status WHERE name = 'FilesAhead'"), 0);
    }
    // In the background, as a host starts the plug-in, a moment after the last filling.
    RunChild(run.root, {"listall", "-"}, {});
    EXPECT_EQ(Joined(TemporaryFiles(run.root)), "") << "after " << answer;
    return hit;
}

TEST(PresetOperationFaults, AWriteFailingAfterItsTemporaryFileLeavesNoneAtTheNextStart)
{
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeModel(model);
    for (const std::vector<std::string>& operation :
         {std::vector<std::string>{"rename", "P3", "Renamed"}, {"move", "P3", "Moved"}, {"copy", "P3", "Moved"}}) {
        long step = 1;
        while (TemporaryFileRow(model, operation, step) && step < kMostSteps && !::testing::Test::HasFatalFailure())
            ++step;
        EXPECT_GT(step, 2) << operation.front() << ": the fault never met a step after the temporary file was made";
        EXPECT_LT(step, kMostSteps);
    }
}

// The first start on a data folder restored at another path (its rows name the old folder, whose
// files are still there), met by each fault at each of its steps in turn: its settling moves the
// rows to the folder they lie in, or does nothing, before any file is read in. That start lists
// each preset once, a rename right after it answers what it did, and the next start lists what is
// on disk: never a preset twice, never a row without its file.
TEST(PresetOperationFaults, AStartOnAMovedDataFolderUnderEveryFaultListsEachPresetOnce)
{
    RunTable({"start, then rename", {"startrename", "P3", "Renamed"}, {"P1", "P2", "P4", "P5", "Renamed"}, {}, {kPlaylist}},
             Faults());
}

// One start whose filling meets one failing write (`kind` "fullonce" or "eioonce": the disk full,
// or failing, for that write only), its `step`-th below the data folder, on presets whose rows the
// list cannot show until a filling reads their files again (they have no type): the database is
// answered filled only once each preset the filling read is listed, else the claim is left for a
// later filling (its own or another instance's) to take up. The next start, a moment later and in
// the background as a host starts the plug-in, lists each preset once. False once the start ended
// before the step.
bool FillRow(const fs::path& model, const std::string& kind, long step)
{
    SCOPED_TRACE(kind + " at write " + std::to_string(step));
    const FaultedRun run(model);
    const fs::path& root = run.root;
    std::vector<std::string> environment = run.Armed(kind, step, root.string());
    environment.push_back("ORVEX_FAULT_AT_START=1");
    std::istringstream lines(RunChild(root, {"filled", "-"}, environment));
    const bool hit = fs::exists(run.plan + ".hit");
    std::string verdict;
    std::multiset<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("listed:", 0) == 0)
            listed.insert(line.substr(7));
        else if (verdict.empty())
            verdict = line;
    }
    EXPECT_TRUE(verdict == "filled" || verdict == "claim left") << "the start's filling did not end: " << verdict;
    if (verdict == "filled") {
        EXPECT_EQ(Joined(std::set<std::string>(listed.begin(), listed.end())), Joined(kAll))
            << "answered filled, yet not each preset it read is listed";
    }
    EXPECT_EQ(listed.size(), std::set<std::string>(listed.begin(), listed.end()).size()) << "a preset listed twice";
    std::multiset<std::string> next;
    std::istringstream nextLines(RunChild(root, {"listall", "-"}, {}));
    for (std::string line; std::getline(nextLines, line);) {
        EXPECT_EQ(line.rfind("missing:", 0), std::string::npos) << line << ": its row outlived its file";
        EXPECT_NE(line, "unfinished:the filling") << "the next start's filling did not end";
        if (line.rfind("in:", 0) == 0)
            next.insert(line.substr(3));
    }
    std::string each;
    for (const std::string& name : kPresets)
        each += (each.empty() ? "Bank/" : " Bank/") + name;
    EXPECT_EQ(Joined(std::set<std::string>(next.begin(), next.end())), each)
        << "the next start, after a filling that answered " << verdict;
    EXPECT_EQ(next.size(), kPresets.size()) << "a preset listed twice at the next start";
    return hit;
}

// A filling that meets one failing write, at each of its writes in turn (see FillRow), with ENOSPC
// and with EIO (ORVEX_FILL_FAULT_KIND "full" or "eio" runs one of them). Two rows run at once.
TEST(PresetOperationFaults, AFillingWhoseWriteFailsAnswersFilledOnlyOnceEachPresetIsListed)
{
    const char* only = std::getenv("ORVEX_FILL_FAULT_KIND");
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeModel(model);
    for (const std::string kind : {"full", "eio"}) {
        if (only != nullptr && *only != '\0' && kind != only)
            continue;
        long step = 1;
        for (bool hit = true; hit && step < kMostSteps; step += 2) {
            auto second = std::async(std::launch::async, [&, step] { return FillRow(model, kind + "once", step + 1); });
            hit = FillRow(model, kind + "once", step);
            hit = second.get() && hit;
        }
        EXPECT_GT(step, 3) << "the fault never met the filling";
        EXPECT_LT(step, kMostSteps) << "the filling never ended before the fault";
    }
}

// Two instances rename one preset at once: one instance's rename is held at each of its changes in
// turn (it read the preset before) while the other renames it whole. The next start lists one
// preset where it was, with its file: never both names, never a row without its file; an answer
// "done" names the preset that stays unless the other instance renamed it after.
TEST(PresetOperationFaults, APresetRenamedInTwoInstancesAtOnceIsListedOnce)
{
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeModel(model);
    long step = 1;
    for (bool held = true; held && step < kMostSteps && !::testing::Test::HasFailure(); ++step) {
        SCOPED_TRACE("the first instance held at its change " + std::to_string(step));
        const FaultedRun faulted(model);
        const fs::path& root = faulted.root;
        const std::string& plan = faulted.plan;
        const std::vector<std::string> environment = faulted.Armed("hold", step, root.string());
        const std::string firstOutput = faulted.folder.Path() + "/first.txt";
        const pid_t first = StartChild(root, {"rename", "P3", "Here"}, environment, firstOutput);
        // Until it is held, or ended before the step.
        int status = 0;
        bool ended = false;
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!fs::exists(plan + ".hit") && std::chrono::steady_clock::now() < bound) {
            if (waitpid(first, &status, WNOHANG) == first) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        held = !ended && fs::exists(plan + ".hit");
        const std::string second = held ? WithoutNewline(RunChild(root, {"rename", "P3", "There"}, {})) : "";
        std::error_code ignored;
        fs::remove(plan, ignored);
        if (!ended)
            ChildProcess::Wait(first);
        const std::string firstAnswer = WithoutNewline(ChildProcess::Text(firstOutput));
        const Listing listed = NextStart(root);
        const std::set<std::string> bank = Files(Bank(root, "Bank"));
        EXPECT_EQ(Joined(listed.bank), Joined(bank)) << firstAnswer << " / " << second;
        const bool here = bank.count("Here") != 0;
        const bool there = bank.count("There") != 0;
        const bool old = bank.count("P3") != 0;
        EXPECT_EQ(here + there + old, 1) << Joined(bank) << ": " << firstAnswer << " / " << second;
        const bool firstDone = firstAnswer.rfind("done", 0) == 0;
        const bool secondDone = second.rfind("done", 0) == 0;
        if (secondDone)
            EXPECT_TRUE(there) << firstAnswer << " / " << second;
        else if (firstDone)
            EXPECT_TRUE(here) << firstAnswer << " / " << second;
        else
            EXPECT_TRUE(old) << firstAnswer << " / " << second;
    }
    EXPECT_GT(step, 2) << "the first instance was never held";
    EXPECT_LT(step, kMostSteps) << "the rename never ended before its hold";
}

// Several instances at work on one data folder, each a process of its own, on a disk that fails now
// and then (a share of the data folder's calls failing with EIO, with ENOSPC, or with either): each
// copies presets of the shared bank into banks of its own, deletes those banks now and then, and
// renames presets of the shared bank that the others rename too. At the next start nothing is
// under the factory folders, each file is listed once under its own folder's bank and each listed
// row has its file; the shared bank holds as many presets as before (no rename doubles or loses
// one), a rename answered done left its old name nowhere and its new one in the bank (or renamed
// again, or tried to be), and a copy answered done is there unless its bank's delete was tried.
// ORVEX_INSTANCES (2), ORVEX_INSTANCE_SECONDS (6), ORVEX_INSTANCE_FAULT_PERCENT (2) and
// ORVEX_INSTANCE_FAULT_KIND (every kind) set the run.
TEST(PresetOperationFaults, SeveralInstancesCopyingAndRenamingOnAFailingDiskLeaveEachPresetOnceInItsBank)
{
    const long instances = OrvexTest::EnvironmentSetting("ORVEX_INSTANCES", 2, 1, 16);
    const long seconds = OrvexTest::EnvironmentSetting("ORVEX_INSTANCE_SECONDS", 6, 1, 3600);
    const long percent = OrvexTest::EnvironmentSetting("ORVEX_INSTANCE_FAULT_PERCENT", 2, 0, 50);
    const char* only = std::getenv("ORVEX_INSTANCE_FAULT_KIND");
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeModel(model);
    for (const std::string kind : {"eio", "enospc", "both"}) {
        if (only != nullptr && *only != '\0' && kind != only)
            continue;
        TemporaryFolder run;
        const fs::path root = fs::path(run.Path()) / "data";
        fs::copy(model, root, fs::copy_options::recursive);
        std::vector<std::string> environment = ShimEnvironment();
        environment.push_back("ORVEX_FAULT_RANDOM=" + std::to_string(percent) + " " + (kind == "both" ? "" : kind + " ") +
                              root.string());
        std::vector<pid_t> children;
        for (long index = 0; index < instances; ++index)
            children.push_back(StartChild(root, {"work", std::to_string(index), std::to_string(seconds)}, environment,
                                          run.Path() + "/work" + std::to_string(index) + ".txt"));
        for (const pid_t child : children)
            ChildProcess::Wait(child, std::chrono::seconds(seconds + 600));

        std::set<std::string> copies;   // "bank/name" answered done, their bank's delete not tried
        std::set<std::string> renamedFrom, renamedTo, triedFrom;
        long copiesDone = 0, renamesDone = 0, deletes = 0;
        // Each instance's copies and renames answered done: one that did none measured nothing.
        std::string each;
        for (long index = 0; index < instances; ++index) {
            const long copiesBefore = copiesDone, renamesBefore = renamesDone;
            std::istringstream lines(ChildProcess::Text(run.Path() + "/work" + std::to_string(index) + ".txt"));
            for (std::string verb, first; lines >> verb >> first;) {
                if (verb == "copy") {
                    copies.insert(first);
                    ++copiesDone;
                } else if (verb == "deletebank") {
                    for (auto it = copies.begin(); it != copies.end();)
                        it = it->rfind(first + "/", 0) == 0 ? copies.erase(it) : std::next(it);
                    ++deletes;
                } else if (verb == "tried") {
                    std::string to;
                    lines >> to;
                    triedFrom.insert(first);
                } else if (verb == "rename") {
                    std::string to;
                    lines >> to;
                    renamedFrom.insert(first);
                    renamedTo.insert(to);
                    ++renamesDone;
                }
            }
            each += (each.empty() ? "" : ", ") + std::to_string(copiesDone - copiesBefore) + "/" +
                    std::to_string(renamesDone - renamesBefore);
        }
        std::multiset<std::string> listed;
        std::istringstream lines(RunChild(root, {"listall", "-"}, {}));
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(':');
            const std::string what = line.substr(0, colon), name = colon == std::string::npos ? "" : line.substr(colon + 1);
            EXPECT_NE(what, "missing") << name << " is listed as missing: its row outlived its file";
            EXPECT_NE(what, "unfinished") << "the next start's filling did not end";
            if (what != "in")
                continue;
            EXPECT_NE(name.front(), '!') << name.substr(1) << " is listed but does not load";
            listed.insert(name.front() == '!' ? name.substr(1) : name);
        }
        std::multiset<std::string> files;
        const fs::path user = root / "Orvex V3" / "User";
        for (const std::string& bank : Files(user))
            for (const std::string& name : Files(user / bank))
                if (name.front() != '.')
                    files.insert(bank + "/" + name);
        const std::set<std::string> bankFiles = Files(user / "Bank");
        std::ostringstream figures;
        figures << kind << ", " << instances << " instances, " << seconds << " s, " << percent << " %: copies done "
                << copiesDone << ", renames done " << renamesDone << ", bank deletes tried " << deletes << "; "
                << files.size() << " files, " << listed.size() << " listed; copies/renames done per instance " << each;
        std::cout << "figures: " << figures.str() << std::endl;
        SCOPED_TRACE(figures.str());
        EXPECT_EQ(Joined(Files(root / "Orvex V3" / "Factory")), "");
        std::vector<std::string> apart;
        std::set_symmetric_difference(listed.begin(), listed.end(), files.begin(), files.end(), std::back_inserter(apart));
        EXPECT_TRUE(apart.empty()) << "listed but no file there, or a file not listed once: "
                                   << Joined(std::set<std::string>(apart.begin(), apart.end()));
        EXPECT_EQ(bankFiles.size(), kPresets.size()) << Joined(bankFiles);
        for (const std::string& from : renamedFrom)
            EXPECT_EQ(bankFiles.count(from), 0u) << "renamed from " << from << ", yet its file stays";
        for (const std::string& to : renamedTo)
            EXPECT_TRUE(bankFiles.count(to) != 0 || renamedFrom.count(to) != 0 || triedFrom.count(to) != 0)
                << "renamed to " << to << ", yet gone";
        for (const std::string& copy : copies)
            EXPECT_EQ(files.count(copy), 1u) << "copied " << copy << ", yet gone";
    }
}

// The model with a tag: P4 is "Red".
void MakeTaggedModel(const fs::path& root)
{
    MakeModel(root);
    PresetBrowserController browser((root / "db.db3").string(), nullptr, {"Orvex V3"});
    browser.Initialize(true, false, false);
    Ondrel::JuceOndrelLib::TagFile red("Red", browser);
    red.AddPreset((Bank(root, "Bank") / "P4").string());
    red.Save(true);
}

// The end of the path of the playlist's copy of P1 ("<entry folder>/P1").
std::string CopyOfP1(const fs::path& root)
{
    const fs::path playlist = root / "Orvex V3" / "Playlists" / kPlaylist;
    for (const std::string& song : Files(playlist))
        for (const std::string& entry : Files(playlist / song))
            if (fs::is_regular_file(playlist / song / entry / "P1"))
                return "/" + entry + "/P1";
    ADD_FAILURE() << "no copy of P1 in the playlist";
    return "/P1";
}

std::set<std::string> Lines(const std::string& text)
{
    std::set<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.insert(line);
    return lines;
}

// A check of a file or folder that the disk cannot answer (EIO, EACCES, ENOMEM, EMFILE, ELOOP, or
// a listing cut short) takes nothing for gone: no row is marked missing or deleted, no tag or
// playlist entry is dropped, no playlist and no file goes, and a delete the user asked for says
// it could not be done. A file that is not there (ENOENT, ENOTDIR) still counts as gone. Each
// check of the plug-in, each kind of failure; the fault lasts through the start (or the
// operation), and what that session and the next start list is looked at.
TEST(PresetOperationFaults, AFileTheDiskCannotAnswerForIsNeverTakenAsGone)
{
    TemporaryFolder folder;
    const fs::path model = fs::path(folder.Path()) / "model";
    MakeTaggedModel(model);
    const std::string copy = CopyOfP1(model);
    struct Outcome {
        std::string answer;
        fs::path root;
        std::set<std::string> lines;
    };
    struct Check {
        const char* what;
        const char* fault; // "look" or "cut"
        std::string place;
        std::vector<std::string> operation;
        bool atStart;
        // What holds when the look found nothing there (`absent`) and when it could not tell.
        std::function<void(const Outcome&, bool absent)> expect;
    };
    const auto has = [](const Outcome& outcome, const std::string& line) { return outcome.lines.count(line) != 0; };
    const std::vector<Check> checks = {
        {"the start's check of a preset's file", "look", "/User/Bank/P3", {"checked", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_EQ(has(outcome, "row:P3:missing"), absent) << outcome.answer;
             EXPECT_TRUE(has(outcome, "row:P3") || has(outcome, "row:P3:missing")) << outcome.answer;
         }},
        {"the start's check of a playlist's copy", "look", copy, {"checked", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_TRUE(has(outcome, absent ? "playlist:Live:1" : "playlist:Live:2")) << outcome.answer;
         }},
        {"the start's check of a playlist's folder", "look", "/Playlists/Live", {"checked", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_EQ(has(outcome, "playlist:Live:2"), !absent) << outcome.answer;
         }},
        {"the start's check of a tag's preset", "look", "/User/Bank/P4", {"checked", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_TRUE(has(outcome, "tag:Red:P4")) << outcome.answer;
             EXPECT_EQ(has(outcome, "row:P4:missing"), absent) << outcome.answer;
         }},
        {"a preset's delete", "look", "/User/Bank/P3", {"delete", "P3"}, false,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_EQ(outcome.answer.rfind(absent ? "done" : "failed: ", 0), 0u) << outcome.answer;
             EXPECT_TRUE(fs::is_regular_file(Bank(outcome.root, "Bank") / "P3"));
         }},
        // A folder that is not there has no file to read: the delete may refuse (its answer says why).
        {"a playlist's delete", "look", "/Playlists/Live", {"deleteplaylist", kPlaylist}, false,
         [&](const Outcome& outcome, bool absent) {
             if (!absent) {
                 EXPECT_EQ(outcome.answer.rfind("failed: ", 0), 0u) << outcome.answer;
             }
         }},
        {"the check of the database by a start that is undone", "look", "/db.db3", {"discard", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             EXPECT_EQ(fs::exists(outcome.root / "db.db3"), !absent) << outcome.answer;
         }},
        {"the check of the tags' folder by a start that is undone", "look", "/Shared/Tags", {"discard", "-"}, true,
         [&](const Outcome& outcome, bool absent) {
             if (!absent) {
                 EXPECT_EQ(Joined(Files(outcome.root / "Shared" / "Tags")), Joined(Files(model / "Shared" / "Tags")));
             }
         }},
        {"the listing of the tags' folder by a start that is undone", "cut", "/Shared/Tags", {"discard", "-"}, true,
         [&](const Outcome& outcome, bool) {
             EXPECT_EQ(Joined(Files(outcome.root / "Shared" / "Tags")), Joined(Files(model / "Shared" / "Tags")));
         }},
    };
    const struct {
        const char* error;
        bool absent;
    } errors[] = {{"eio", false},   {"eacces", false}, {"enomem", false}, {"emfile", false},
                  {"eloop", false}, {"enoent", true},  {"enotdir", true}};
    for (const Check& check : checks)
        for (const auto& [error, absent] : errors) {
            if (std::string(check.fault) == "cut" && absent)
                continue; // a listing is cut short by a disk that fails, not by a file that is not there
            SCOPED_TRACE(std::string(check.what) + ", " + error + " on " + check.place);
            const FaultedRun run(model);
            std::vector<std::string> environment = run.Armed(std::string(check.fault) + "-" + error, 1, check.place);
            if (check.atStart)
                environment.push_back("ORVEX_FAULT_AT_START=1");
            Outcome outcome;
            outcome.answer = WithoutNewline(RunChild(run.root, check.operation, environment));
            outcome.root = run.root;
            outcome.lines = Lines(outcome.answer);
            EXPECT_TRUE(fs::exists(run.plan + ".hit")) << "the fault never met the check";
            check.expect(outcome, absent);
            // Whatever the session took for gone, the next start lists what is on disk.
            if (!absent && check.operation.front() != "discard") {
                const Listing listed = NextStart(run.root);
                EXPECT_EQ(Joined(listed.bank), Joined(Files(Bank(run.root, "Bank"))));
            }
        }
}

} // namespace
