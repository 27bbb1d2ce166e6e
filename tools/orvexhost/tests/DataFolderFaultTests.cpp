// What the data folder says is what it did: each operation of the console that deletes or writes
// presets, met by a fault at each of its steps (the disk fills, a file fails with EIO, the folder
// turns read-only, kill -9), and what is listed after, in that session and at the next start. No row
// leaves a listed preset that cannot be loaded or a deleted file that is still listed, and every
// answer tells what was done.
#include "ConsoleCopy.h"
#include "FaultPlan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

const std::vector<std::string> kBankPresets{"P1", "P2", "P3", "P4", "P5"};
constexpr const char* kBank = "Bank";
// Far more changes than any operation here makes: a table that reaches it has found no end.
constexpr long kMostSteps = 400;

fs::path BankFolder(const BundleCopy& copy)
{
    return Presets(copy) / "Orvex V3" / "User" / kBank;
}

std::set<std::string> FilesOfBank(const BundleCopy& copy)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(BankFolder(copy), error), end; !error && entry != end; entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

// The bank's presets the console lists, and those it lists as missing.
struct Listing {
    std::set<std::string> presets;
    std::set<std::string> missing;
};

Listing ListingOfBank(const CopyConsole& console)
{
    Listing listing;
    const std::string suffix = "\" \"" + std::string(kBank) + "\" \"Orvex V3\"";
    for (const std::string& line : SortedLines(console.Answer("list"))) {
        if (line.size() < suffix.size() + 2 || line.front() != '"')
            continue;
        const size_t end = line.find(suffix);
        if (end == std::string::npos)
            continue;
        const std::string name = line.substr(1, end - 1);
        (line.size() == end + suffix.size() ? listing.presets : listing.missing).insert(name);
    }
    return listing;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// A home whose first session has run, copied for each row.
class ModelHome {
public:
    ModelHome(const char* name, const std::function<void(const CopyConsole&)>& firstSession) : copy(name, "")
    {
        PrivateFolder folder;
        CopyConsole console(copy, folder, "model.txt");
        EXPECT_TRUE(console.Ready()) << console.Host().Output();
        firstSession(console);
        EXPECT_TRUE(console.Host().Stop()) << console.Host().Output();
    }
    void CopyInto(const BundleCopy& other) const
    {
        fs::remove_all(other.home);
        fs::copy(copy.home, other.home, fs::copy_options::recursive);
    }
    BundleCopy copy;
};

// The console's answer once the fill (if the start began one) has ended.
bool Settled(const CopyConsole& console, const BundleCopy& copy)
{
    return console.Ready() && WaitUntil([&] {
               return QueryValue(Presets(copy) / "db.db3", "SELECT value FROM Status WHERE name = 'DBUpdate'") == "0";
           });
}

// An operation of the console and what its answer claims of the bank.
struct Operation {
    const char* name;
    // The console line, given the model home's copy.
    std::function<std::string(const BundleCopy&)> line;
    // The bank's presets before it ran.
    std::set<std::string> before;
    // Whether the answer claims the operation did all it was asked.
    std::function<bool(const std::string&)> whole;
    // The bank's presets once it did all it was asked.
    std::set<std::string> done;
};

// Whether the answer names the preset among those left undone ("P2, P3 (why)").
bool NamedIn(const std::string& answer, const std::string& name)
{
    for (size_t at = answer.find(name); at != std::string::npos; at = answer.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool starts = at > 0 && (answer[at - 1] == ' ' || answer[at - 1] == '(');
        const bool ends = end < answer.size() && (answer[end] == ',' || answer.compare(end, 2, " (") == 0);
        if (starts && ends)
            return true;
    }
    return false;
}

// What the answer claims must hold of the files: done when whole; when it names presets, those are
// the ones left undone; an answer that only refuses did nothing.
void ExpectAnswerTrue(const Operation& operation, const std::string& answer, const std::set<std::string>& files)
{
    if (answer.find("no reply") != std::string::npos || answer.find("cannot reach") != std::string::npos)
        return; // killed before it answered
    if (operation.whole(answer)) {
        EXPECT_EQ(Joined(files), Joined(operation.done)) << "the answer says done: " << answer;
        return;
    }
    ASSERT_EQ(answer.rfind("Error", 0), 0u) << answer;
    if (answer.find("nothing was") != std::string::npos || answer.find("none of") != std::string::npos) {
        EXPECT_EQ(Joined(files), Joined(operation.before)) << answer;
        return;
    }
    for (const std::string& name : kBankPresets) {
        const bool named = NamedIn(answer, name);
        const bool asBefore = operation.before.count(name) == files.count(name);
        if (named) {
            EXPECT_TRUE(asBefore) << name << " is named as left undone, yet it changed: " << answer;
        } else if (operation.before.count(name) != operation.done.count(name)) {
            EXPECT_FALSE(asBefore) << name << " is not named, yet it was left undone: " << answer;
        }
    }
}

// Every listed preset loads, none of the bank is listed as missing, and what is listed is what is
// on disk.
void ExpectListedIsOnDisk(const CopyConsole& console, const BundleCopy& copy, bool listMendedLater)
{
    const Listing listing = ListingOfBank(console);
    const std::set<std::string> files = FilesOfBank(copy);
    EXPECT_TRUE(listing.missing.empty()) << "listed as missing: " << Joined(listing.missing);
    for (const std::string& name : listing.presets) {
        EXPECT_EQ(files.count(name), 1u) << name << " is listed but its file is gone";
        EXPECT_EQ(console.Answer("load " + name + " " + kBank), "") << name << " is listed but does not load";
    }
    if (!listMendedLater) {
        EXPECT_EQ(Joined(listing.presets), Joined(files)) << "what is listed is not what is on disk";
    }
    for (const std::string& file : files)
        EXPECT_NE(file.front(), '.') << "a temporary file is left: " << file;
}

struct Fault {
    FaultKind kind;
    // For kIoError: the end of the failing file's path; else the folder below which changes fail.
    std::function<std::string(const BundleCopy&)> place;
    // One row from the first change on, or one row per step until the operation ends before it.
    bool eachStep;
};

std::string Described(const Fault& fault, const BundleCopy& copy, long step)
{
    return std::string(FaultWord(fault.kind)) + " at change " + std::to_string(step) + " of " + fault.place(copy);
}

// One row: a fresh copy of the model home, the operation met by the fault at `step`, the same
// session looked at once the fault is taken away, then the next start. False when the operation
// ended before the step (the table of steps is complete).
bool RunRow(const ModelHome& model, const Operation& operation, const Fault& fault, long step)
{
    BundleCopy copy("orvex-fault-row", "database error\n");
    model.CopyInto(copy);
    PrivateFolder folder;
    FaultPlan plan(fs::path(folder.Path()) / "plan");
    const std::string row = Described(fault, copy, step);
    SCOPED_TRACE(row);
    bool hit = false;
    std::string answer;
    {
        ConsoleRun run;
        run.environment = plan.Environment();
        CopyConsole console(copy, folder, "faulted.txt", run);
        EXPECT_TRUE(Settled(console, copy)) << console.Host().Output();
        plan.Arm(fault.kind, step, fault.place(copy));
        answer = console.Answer(operation.line(copy));
        hit = plan.Hit();
        plan.Disarm();
        if (fault.kind != FaultKind::kKill) {
            // The same session, the fault gone: what it lists is what is on disk, or a part of it
            // when the answer said the list is mended at the next start.
            ExpectListedIsOnDisk(console, copy, answer.find("at the next start") != std::string::npos);
        }
        console.Host().Stop();
    }
    ExpectAnswerTrue(operation, answer, FilesOfBank(copy));
    CopyConsole next(copy, folder, "next.txt");
    EXPECT_TRUE(Settled(next, copy)) << next.Host().Output();
    ExpectListedIsOnDisk(next, copy, false);
    EXPECT_TRUE(next.Host().Stop());
    EXPECT_TRUE(DamagedCopies(copy).empty());
    return hit;
}

void RunTable(const ModelHome& model, const Operation& operation, const std::vector<Fault>& faults)
{
    SCOPED_TRACE(operation.name);
    for (const Fault& fault : faults) {
        if (!fault.eachStep) {
            RunRow(model, operation, fault, 1);
            continue;
        }
        long step = 1;
        while (RunRow(model, operation, fault, step) && step < kMostSteps && !::testing::Test::HasFatalFailure())
            ++step;
        EXPECT_LT(step, kMostSteps) << "the operation never ended before the fault";
        EXPECT_GT(step, 1) << "the fault never met the operation";
    }
}

std::string DataFolder(const BundleCopy& copy)
{
    return copy.userData.string();
}

std::vector<Fault> FaultsOnEachStep(FaultKind kind)
{
    return {{kind, DataFolder, true}};
}

std::vector<Fault> FaultsOfFiles(const std::string& presetFile)
{
    const auto end = [](std::string suffix) { return [suffix](const BundleCopy&) { return suffix; }; };
    return {
        {FaultKind::kReadOnly, DataFolder, false},
        {FaultKind::kIoError, end("/preset/db.db3"), false},
        {FaultKind::kIoError, end("/preset/db.db3-wal"), false},
        {FaultKind::kIoError, end("/preset/db.db3-shm"), false},
        {FaultKind::kIoError, end(presetFile), false},
    };
}

// The bank's archive, made by the import's model home, beside every home.
const fs::path& ArchivePath()
{
    struct Folder {
        Folder() : path(fs::temp_directory_path() / ("orvex-fault-archive-" + std::to_string(::getpid())))
        {
            fs::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    };
    static const Folder folder;
    static const fs::path archive = folder.path / "bank.vanx";
    return archive;
}

const ModelHome& BankHome()
{
    static const ModelHome home("orvex-fault-bank", [](const CopyConsole& console) {
        for (const std::string& name : kBankPresets)
            EXPECT_EQ(console.Answer("saveas " + std::string(kBank) + " " + name), "saved\n");
    });
    return home;
}

// A home whose bank went after its archive was exported beside the home.
const ModelHome& ImportHome()
{
    static const ModelHome home("orvex-fault-import", [](const CopyConsole& console) {
        for (const std::string& name : kBankPresets)
            EXPECT_EQ(console.Answer("saveas " + std::string(kBank) + " " + name), "saved\n");
        EXPECT_EQ(console.Answer("export " + std::string(kBank) + " " + ArchivePath().string()), "Export ok !\n");
        EXPECT_EQ(console.Answer("deletebank " + std::string(kBank)), "Deleted bank " + std::string(kBank) + "\n");
    });
    return home;
}

Operation Import()
{
    return {"import",
            [](const BundleCopy&) { return "import " + ArchivePath().string(); },
            {},
            [](const std::string& answer) { return answer.empty(); },
            std::set<std::string>(kBankPresets.begin(), kBankPresets.end())};
}

Operation DeleteBank()
{
    const std::set<std::string> all(kBankPresets.begin(), kBankPresets.end());
    return {"deletebank",
            [](const BundleCopy&) { return "deletebank " + std::string(kBank); },
            all,
            [](const std::string& answer) { return answer == "Deleted bank " + std::string(kBank) + "\n"; },
            {}};
}

class DataFolderFaults : public ::testing::Test {};

TEST_F(DataFolderFaults, ABankDeletedUnderKillAtEachStepListsWhatIsOnDisk)
{
    RunTable(BankHome(), DeleteBank(), FaultsOnEachStep(FaultKind::kKill));
}

TEST_F(DataFolderFaults, ABankDeletedOnADiskThatFillsAtEachStepSaysWhatItDid)
{
    RunTable(BankHome(), DeleteBank(), FaultsOnEachStep(FaultKind::kFull));
}

TEST_F(DataFolderFaults, ABankDeletedOnAFailingOrReadOnlyDiskSaysWhatItDid)
{
    RunTable(BankHome(), DeleteBank(), FaultsOfFiles("/User/Bank/P3"));
}

TEST_F(DataFolderFaults, AnImportUnderKillAtEachStepListsWhatIsOnDisk)
{
    RunTable(ImportHome(), Import(), FaultsOnEachStep(FaultKind::kKill));
}

TEST_F(DataFolderFaults, AnImportOnADiskThatFillsAtEachStepNamesEachPresetNotWritten)
{
    RunTable(ImportHome(), Import(), FaultsOnEachStep(FaultKind::kFull));
}

// The presets are written through temporary files: a failing one fails each preset's write.
TEST_F(DataFolderFaults, AnImportOnAFailingOrReadOnlyDiskNamesEachPresetNotWritten)
{
    RunTable(ImportHome(), Import(), FaultsOfFiles(".tmp"));
}

} // namespace
