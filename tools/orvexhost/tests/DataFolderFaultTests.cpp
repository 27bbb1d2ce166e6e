// What the data folder says is what it did: each operation of the console that deletes or writes
// presets, met by a fault at each of its steps (the disk fills, a file fails with EIO, the folder
// turns read-only, kill -9), and what is listed after, in that session and at the next start. No row
// leaves a listed preset that cannot be loaded or a deleted file that is still listed, and every
// answer tells what was done.
#include "ConsoleCopy.h"
#include "DatabaseLockHolder.h"
#include "FaultPlan.h"
#include "UnprivilegedRun.h"

#include "ZipFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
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
    ModelHome(const char* name, const std::function<void(const CopyConsole&)>& firstSession)
        : ModelHome(name, [&firstSession](const CopyConsole& console, const BundleCopy&) { firstSession(console); })
    {
    }
    ModelHome(const char* name, const std::function<void(const CopyConsole&, const BundleCopy&)>& firstSession)
        : copy(name, "")
    {
        PrivateFolder folder;
        CopyConsole console(copy, folder, "model.txt");
        EXPECT_TRUE(console.Ready()) << console.Host().Output();
        firstSession(console, copy);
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
    // The user's presets of the model home (its Bank and Solo) keep their bytes, whatever the answer.
    bool keepsUsersPresets = false;
    // What else the answer claims, checked on the copy after the operation.
    std::function<void(const BundleCopy&, const std::string&)> claims = {};
};

fs::path SoloFolder(const BundleCopy& copy)
{
    return Presets(copy) / "Orvex V3" / "User" / "Solo";
}

// The user's own preset files of a home: the bank's and the one-preset bank's, with their bytes.
std::map<std::string, std::string> UsersPresets(const BundleCopy& copy)
{
    std::map<std::string, std::string> files;
    for (const fs::path& folder : {BankFolder(copy), SoloFolder(copy)}) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            files[folder.filename().string() + "/" + entry->path().filename().string()] = FileText(entry->path());
    }
    return files;
}

// Every preset file of the model home is there with the bytes it had: nothing replaced or removed it.
void ExpectUsersPresetsKept(const BundleCopy& model, const BundleCopy& copy, const std::string& answer)
{
    const std::map<std::string, std::string> before = UsersPresets(model);
    const std::map<std::string, std::string> after = UsersPresets(copy);
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            ADD_FAILURE() << "the user's preset " << name << " is gone; the answer was: " << answer;
        else if (found->second != bytes)
            ADD_FAILURE() << "the user's preset " << name << " was replaced; the answer was: " << answer;
    }
}

// Whether the answer names the preset among those left undone ("P2, P3 (why)", "P3 could not be read (why)").
bool NamedIn(const std::string& answer, const std::string& name)
{
    for (size_t at = answer.find(name); at != std::string::npos; at = answer.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool starts = at > 0 && (answer[at - 1] == ' ' || answer[at - 1] == '(');
        const bool ends = end < answer.size() && (answer[end] == ',' || answer.compare(end, 2, " (") == 0 ||
                                                  answer.compare(end, 19, " could not be read ") == 0);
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
        // Files the database could not say it holds stay, as the answer says, for the next start to list.
        if (answer.find("stays and is listed at the next start") == std::string::npos) {
            EXPECT_EQ(Joined(files), Joined(operation.before)) << answer;
        }
        return;
    }
    for (const std::string& name : kBankPresets) {
        const bool named = NamedIn(answer, name);
        const bool asBefore = operation.before.count(name) == files.count(name);
        const bool staysForTheNextStart = answer.find("stays and is listed at the next start") != std::string::npos;
        if (named && !staysForTheNextStart) {
            EXPECT_TRUE(asBefore) << name << " is named as left undone, yet it changed: " << answer;
        } else if (!named && operation.before.count(name) != operation.done.count(name)) {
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

// What an answer says stays is there after the next start, and what it says the next start deletes
// is gone.
void ExpectStaysAsTold(const Operation& operation, const std::string& answer, const std::set<std::string>& files)
{
    const bool deletedLater = Contains(answer, "deleted at the next start");
    if (!Contains(answer, " stay") && !deletedLater)
        return;
    for (const std::string& name : kBankPresets)
        if (NamedIn(answer, name) && operation.before.count(name) == 1) {
            EXPECT_EQ(files.count(name), deletedLater ? 0u : 1u)
                << name << (deletedLater ? " was to be deleted at the next start: " : " was told to stay: ") << answer;
        }
}

// A failure says why: its first clause ("Error: could not delete bank Bank") is followed by a cause,
// and no reason is left empty.
void ExpectACause(const std::string& answer)
{
    std::string text = answer;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.rfind("Error", 0) != 0)
        return;
    const size_t first = text.find(':');
    const std::string rest = first == std::string::npos ? std::string() : text.substr(first + 1);
    EXPECT_TRUE(rest.find(": ") != std::string::npos || rest.find(" (") != std::string::npos)
        << "the answer names no cause: " << answer;
    EXPECT_FALSE(Contains(text, "()") || Contains(text, ": ;") || text.back() == ':')
        << "the answer leaves a reason empty: " << answer;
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
        ExpectACause(answer);
        if (fault.kind != FaultKind::kKill) {
            // The same session, the fault gone: what it lists is what is on disk, or a part of it
            // when the answer said the list is mended at the next start.
            ExpectListedIsOnDisk(console, copy, answer.find("at the next start") != std::string::npos);
        }
        console.Host().Stop();
    }
    ExpectAnswerTrue(operation, answer, FilesOfBank(copy));
    if (operation.keepsUsersPresets)
        ExpectUsersPresetsKept(model.copy, copy, answer);
    if (operation.claims)
        operation.claims(copy, answer);
    CopyConsole next(copy, folder, "next.txt");
    EXPECT_TRUE(Settled(next, copy)) << next.Host().Output();
    ExpectListedIsOnDisk(next, copy, false);
    EXPECT_TRUE(next.Host().Stop());
    EXPECT_TRUE(DamagedCopies(copy).empty());
    ExpectStaysAsTold(operation, answer, FilesOfBank(copy));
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

// The archives the model homes export, beside every home.
const fs::path& ArchiveFolder()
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
    return folder.path;
}

// The bank's archive, made by the import's model home.
const fs::path& ArchivePath()
{
    static const fs::path archive = ArchiveFolder() / "bank.vanx";
    return archive;
}

// The bank's archive and a one-preset bank's archive, made by the import-over model home from its
// presets as they were before the user changed them.
const fs::path& BankBackupPath()
{
    static const fs::path archive = ArchiveFolder() / "bank-backup.vanx";
    return archive;
}

const fs::path& SoloBackupPath()
{
    static const fs::path archive = ArchiveFolder() / "solo-backup.vanx";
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

// A home whose bank and one-preset bank were backed up (exported), then changed by the user: each
// preset saved again over a preset of other sounds. Importing a backup meets the user's own presets.
const ModelHome& ImportOverHome()
{
    static const ModelHome home("orvex-fault-import-over", [](const CopyConsole& console, const BundleCopy& copy) {
        const auto saveAll = [&console] {
            for (const std::string& name : kBankPresets)
                EXPECT_EQ(console.Answer("saveas " + std::string(kBank) + " " + name), "saved\n");
            EXPECT_EQ(console.Answer("saveas Solo S1"), "saved\n");
        };
        saveAll();
        EXPECT_EQ(console.Answer("export " + std::string(kBank) + " " + BankBackupPath().string()), "Export ok !\n");
        EXPECT_EQ(console.Answer("export Solo " + SoloBackupPath().string()), "Export ok !\n");
        const std::string first = FileText(SoloFolder(copy) / "S1");
        EXPECT_EQ(console.Answer("next").rfind("Loaded preset: ", 0), 0u);
        saveAll();
        EXPECT_NE(FileText(SoloFolder(copy) / "S1"), first)
            << "the user's changed presets must differ from their backups";
    });
    return home;
}

// The backup of a bank that exists imported back: the bank's presets stay the user's.
Operation ImportOver()
{
    const std::set<std::string> all(kBankPresets.begin(), kBankPresets.end());
    return {"import of a bank over the bank",
            [](const BundleCopy&) { return "import " + BankBackupPath().string(); },
            all,
            [](const std::string& answer) { return answer.empty(); },
            all,
            true};
}

// A one-preset archive over the preset of its name.
Operation ImportPresetOver()
{
    const std::set<std::string> all(kBankPresets.begin(), kBankPresets.end());
    return {"import of a preset over its name",
            [](const BundleCopy&) { return "import " + SoloBackupPath().string(); },
            all,
            [](const std::string& answer) { return answer.empty(); },
            all,
            true};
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
            // Done, with a note when the database could not follow (", but ... mended at the next start").
            [](const std::string& answer) { return answer.rfind("Deleted bank " + std::string(kBank), 0) == 0; },
            {}};
}

// The presets an archive holds (its entries but the bank's image).
std::set<std::string> ArchivedPresets(const fs::path& archive)
{
    std::set<std::string> names;
    std::ifstream stream(archive, std::ios::binary);
    if (!stream)
        return names;
    try {
        ZipFile zip;
        zip.Read(stream);
        for (const auto& [name, bytes] : zip.Datas())
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
                names.insert(fs::path(name).filename().string());
    } catch (const std::exception&) {
        names.clear();
    }
    return names;
}

// Done only with the whole bank in the archive; an answer of part names each preset left out.
Operation ExportBank()
{
    const std::set<std::string> all(kBankPresets.begin(), kBankPresets.end());
    Operation operation{"export of the bank",
                        [](const BundleCopy& copy) {
                            return "export " + std::string(kBank) + " " + (copy.root / "out.vanx").string();
                        },
                        all,
                        [](const std::string& answer) { return answer == "Export ok !\n"; },
                        all,
                        true};
    operation.claims = [all](const BundleCopy& copy, const std::string& answer) {
        const std::set<std::string> archived = ArchivedPresets(copy.root / "out.vanx");
        if (answer == "Export ok !\n") {
            EXPECT_EQ(Joined(archived), Joined(all)) << "the answer says the whole bank went";
            return;
        }
        for (const std::string& name : all) {
            if (archived.count(name) == 0 && !archived.empty()) {
                EXPECT_TRUE(NamedIn(answer, name)) << name << " is not in the archive, yet not named: " << answer;
            }
        }
        // A part told is the part the archive holds.
        if (!archived.empty() && Contains(answer, " be read")) {
            EXPECT_TRUE(Contains(answer, "the archive holds " + std::to_string(archived.size()) + " of the " +
                                             std::to_string(all.size()) + " presets"))
                << "the answer miscounts the archive of " << Joined(archived) << ": " << answer;
        }
    };
    return operation;
}

// The console's save as replaces the preset of its name: only its answer is looked at.
Operation SaveAsOver()
{
    const std::set<std::string> all(kBankPresets.begin(), kBankPresets.end());
    return {"save as over a name",
            [](const BundleCopy&) { return "saveas " + std::string(kBank) + " P3"; },
            all,
            [](const std::string& answer) { return answer == "saved\n"; },
            all};
}

// SQLite's own words, which say nothing to a user of what happened.
void ExpectUsersWords(const std::string& answer)
{
    for (const char* words : {"malformed", "no transaction is active", "SQL logic error", "disk I/O error",
                              "database or disk is full", "unable to open database file",
                              "cannot commit", "attempt to write a readonly database"})
        EXPECT_FALSE(Contains(answer, words)) << "SQLite's words reach the user: " << answer;
}

// The three ways a database cannot be read: another program holds it in exclusive locking mode from
// before the start, the disk fails every read of its file, its mode lets no one read it.
enum class Unreadable { kHeld, kFailing, kMode };

const char* Described(Unreadable way)
{
    switch (way) {
    case Unreadable::kHeld:
        return "held by another program in exclusive locking mode";
    case Unreadable::kFailing:
        return "its reads failing with EIO";
    case Unreadable::kMode:
        return "not readable by its mode";
    }
    return "";
}

// One row: the database unreadable the given way from before the start, the operation, then the
// next start once the cause is gone.
void RunUnreadableRow(const ModelHome& model, const Operation& operation, Unreadable way)
{
    SCOPED_TRACE(std::string(operation.name) + ", the database " + Described(way));
    BundleCopy copy("orvex-unreadable-row", "database error\n");
    model.CopyInto(copy);
    const fs::path database = Presets(copy) / "db.db3";
    PrivateFolder folder;
    std::string answer;
    {
        std::unique_ptr<DatabaseLocks::LockHolder> holder;
        std::unique_ptr<Traversable> reachable;
        ConsoleRun run;
        if (way == Unreadable::kHeld) {
            holder = std::make_unique<DatabaseLocks::LockHolder>(database, DatabaseLocks::LockKind::kExclusive);
            ASSERT_TRUE(holder->Held());
        } else if (way == Unreadable::kFailing) {
            run.environment = FaultShimEnvironment();
            run.environment.push_back("ORVEX_IO_ERROR_FILE=/preset/db.db3");
        } else {
            ::chmod(database.c_str(), 0);
            run.launcher = Launcher(true);
            if (!run.launcher.empty()) {
                reachable = std::make_unique<Traversable>(copy.root.parent_path());
                ChangeOwner(copy.root, kUnprivileged);
                ::chown(folder.Path().c_str(), kUnprivileged, kUnprivileged);
            }
        }
        CopyConsole console(copy, folder, "unreadable.txt", run);
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        answer = console.Answer(operation.line(copy));
        console.Host().Stop();
        if (!run.launcher.empty())
            ChangeOwner(copy.root, ::geteuid());
        ::chmod(database.c_str(), 0644);
    }
    ExpectUsersWords(answer);
    ExpectACause(answer);
    ExpectAnswerTrue(operation, answer, FilesOfBank(copy));
    if (operation.keepsUsersPresets)
        ExpectUsersPresetsKept(model.copy, copy, answer);
    CopyConsole next(copy, folder, "next.txt");
    EXPECT_TRUE(Settled(next, copy)) << next.Host().Output();
    ExpectListedIsOnDisk(next, copy, false);
    EXPECT_TRUE(next.Host().Stop());
    EXPECT_TRUE(DamagedCopies(copy).empty());
}

class DataFolderFaults : public ::testing::Test {};

// The loss this table was made for: an import of a bank's own backup over the bank while the
// database could not be read wrote the backup over the user's presets, could not record them, and
// its take-back removed the user's files.
TEST(UnreadableDatabase, NoOperationReplacesOrRemovesWhatItDidNotWrite)
{
    const std::vector<Operation> operations{ImportOver(), ImportPresetOver(), ExportBank(), SaveAsOver(), DeleteBank()};
    for (const Operation& operation : operations)
        for (const Unreadable way : {Unreadable::kHeld, Unreadable::kFailing, Unreadable::kMode})
            RunUnreadableRow(ImportOverHome(), operation, way);
}

TEST_F(DataFolderFaults, ABankDeletedUnderKillAtEachStepListsWhatIsOnDisk)
{
    RunTable(BankHome(), DeleteBank(), FaultsOnEachStep(FaultKind::kKill));
}

TEST_F(DataFolderFaults, ABankDeletedOnADiskThatFillsAtEachStepSaysWhatItDid)
{
    RunTable(BankHome(), DeleteBank(), FaultsOnEachStep(FaultKind::kFull));
}

// One preset of the bank that cannot be read (failing, or damaged) leaves the others' export done
// in part, and the answer says which part.
TEST_F(DataFolderFaults, ABankExportedFromAFailingOrDamagedPresetSaysWhatItHolds)
{
    RunTable(BankHome(), ExportBank(), FaultsOfFiles("/User/Bank/P3"));
    const ModelHome& model = BankHome();
    BundleCopy copy("orvex-fault-export-damaged", "database error\n");
    model.CopyInto(copy);
    std::ofstream(BankFolder(copy) / "P3", std::ios::binary | std::ios::trunc) << "not a preset";
    PrivateFolder folder;
    CopyConsole console(copy, folder, "damaged.txt");
    ASSERT_TRUE(Settled(console, copy)) << console.Host().Output();
    const std::string answer = console.Answer(ExportBank().line(copy));
    EXPECT_TRUE(NamedIn(answer, "P3")) << answer;
    EXPECT_TRUE(Contains(answer, "the archive holds 4 of the 5 presets of the bank")) << answer;
    EXPECT_EQ(Joined(ArchivedPresets(copy.root / "out.vanx")), "P1 P2 P4 P5") << answer;
    EXPECT_TRUE(console.Host().Stop());
}

// A save whose file is in place but whose folder could not be synced: the answer and the list agree,
// in the session and at the next start.
TEST_F(DataFolderFaults, ASaveWhoseFolderFailsToSyncIsAnsweredAsItIsListed)
{
    BundleCopy copy("orvex-fault-folder-sync", "database error\n");
    BankHome().CopyInto(copy);
    PrivateFolder folder;
    FaultPlan plan(fs::path(folder.Path()) / "plan");
    std::string answer;
    {
        ConsoleRun run;
        run.environment = plan.Environment();
        CopyConsole console(copy, folder, "faulted.txt", run);
        ASSERT_TRUE(Settled(console, copy)) << console.Host().Output();
        // Only the bank folder itself fails: its sync after the rename, nothing of its files.
        plan.Arm(FaultKind::kIoError, 1, "/User/" + std::string(kBank));
        answer = console.Answer("saveas " + std::string(kBank) + " P6");
        EXPECT_TRUE(plan.Hit()) << answer;
        plan.Disarm();
        const bool there = FilesOfBank(copy).count("P6") == 1;
        EXPECT_EQ(answer == "saved\n", there) << answer;
        EXPECT_EQ(ListingOfBank(console).presets.count("P6") == 1, there) << answer;
        EXPECT_TRUE(console.Host().Stop());
    }
    CopyConsole next(copy, folder, "next.txt");
    EXPECT_TRUE(Settled(next, copy)) << next.Host().Output();
    ExpectListedIsOnDisk(next, copy, false);
    EXPECT_EQ(ListingOfBank(next).presets.count("P6") == 1, answer == "saved\n") << answer;
    EXPECT_TRUE(next.Host().Stop());
}

TEST_F(DataFolderFaults, ABankDeletedOnAFailingOrReadOnlyDiskSaysWhatItDid)
{
    RunTable(BankHome(), DeleteBank(), FaultsOfFiles("/User/Bank/P3"));
    // The disk turning read-only at each step, the database's file with it.
    RunTable(BankHome(), DeleteBank(), FaultsOnEachStep(FaultKind::kReadOnly));
}

TEST_F(DataFolderFaults, ABackupOverItsBankUnderKillAtEachStepKeepsTheUsersPresets)
{
    RunTable(ImportOverHome(), ImportOver(), FaultsOnEachStep(FaultKind::kKill));
}

TEST_F(DataFolderFaults, ABackupOverItsBankOnADiskThatFillsAtEachStepKeepsTheUsersPresets)
{
    RunTable(ImportOverHome(), ImportOver(), FaultsOnEachStep(FaultKind::kFull));
}

// A failing database file is the question "does this bank exist?" left unanswered.
TEST_F(DataFolderFaults, ABackupOverItsBankOrPresetOnAFailingOrReadOnlyDiskKeepsTheUsersPresets)
{
    RunTable(ImportOverHome(), ImportOver(), FaultsOfFiles(".tmp"));
    RunTable(ImportOverHome(), ImportPresetOver(), FaultsOfFiles(".tmp"));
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
