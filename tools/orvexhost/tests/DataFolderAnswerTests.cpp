// What the console answers when a save, a browser or a start meets something in the way: every
// refusal names its reason, a killed save leaves nothing behind for good, and a database set aside
// for damage hands over what only it held.
#include "ConsoleCopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

fs::path KeptBank(const BundleCopy& copy)
{
    return Presets(copy) / "Orvex V3" / "User" / "Kept";
}

TEST(DataFolderAnswers, ARefusedSaveNamesItsReason)
{
    BundleCopy copy("orvex-refused-save-test", "");
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    ASSERT_EQ(console.Answer("saveas Kept P1"), "saved\n");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> place;
        const char* reason;
    } targets[] = {
        {"fifo", [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, "it is not a regular file"},
        {"folder", [](const fs::path& path) { fs::create_directory(path); }, "it is a directory"},
        {"link", [](const fs::path& path) { fs::create_symlink("/etc/hostname", path); }, "it is not a regular file"},
    };
    for (const auto& [name, place, reason] : targets) {
        SCOPED_TRACE(name);
        const fs::path target = copy.root / (std::string("target-") + name);
        place(target);
        const std::string answer = console.Answer("saveto " + target.string());
        EXPECT_EQ(answer, "Error: could not write " + target.string() + ": " + reason + "\n");
    }
    // A folder where the preset's own file belongs.
    const fs::path folderPreset = KeptBank(copy) / "P9";
    fs::create_directories(folderPreset);
    const std::string saved = console.Answer("saveas Kept P9");
    EXPECT_EQ(saved, "Error: could not save the preset: " + folderPreset.string() + " is a directory\n");
    EXPECT_TRUE(console.Host().Stop());
}

// The console's save, with no editor open, writes the current preset over its own file and answers
// "saved" once it is listed; a preset it does not save over stays as it was, and the answer says why.
TEST(DataFolderAnswers, TheConsolesSaveAnswersWhatItSaved)
{
    BundleCopy copy("orvex-console-save-test", "");
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    ASSERT_EQ(console.Answer("saveas Kept P1"), "saved\n");
    const fs::path own = KeptBank(copy) / "P1";
    const struct {
        const char* load;
        const char* answer;
    } rows[] = {
        {"load P1 Kept", "saved\n"},
        {"load \"Bell Ring\" Factory",
         "Error: could not save the preset: the current preset Bell Ring of the bank Factory is a factory preset, "
         "which is not saved over; save it under a name with saveas bank name\n"},
    };
    for (const auto& [load, expected] : rows) {
        SCOPED_TRACE(load);
        ASSERT_EQ(console.Answer(load), "");
        // A save writes a new file over the old one (its text may be the same within a second).
        const auto written = [&own] {
            struct stat status {};
            return ::stat(own.c_str(), &status) == 0 ? std::to_string(status.st_ino) + "." +
                                                           std::to_string(status.st_mtim.tv_nsec)
                                                     : std::string();
        };
        const std::string before = written();
        const size_t files = std::distance(fs::directory_iterator(KeptBank(copy)), fs::directory_iterator());
        EXPECT_EQ(console.Answer("save"), expected);
        EXPECT_EQ(written() != before, std::string(expected) == "saved\n") << "the answer and the file disagree";
        EXPECT_EQ(std::distance(fs::directory_iterator(KeptBank(copy)), fs::directory_iterator()), files);
    }
    EXPECT_TRUE(console.Host().Stop());
}

TEST(DataFolderAnswers, WithoutItsGuiFileTheBrowsersCommandsSayWhy)
{
    BundleCopy copy("orvex-no-gui-file-test", "");
    const fs::path gui = copy.resources / "Orvex V3_gui.xml";
    fs::remove(gui);
    fs::create_directory(gui);
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    const std::string why = "The preset browser is not available: " + gui.string();
    for (const std::string& line : {std::string("save"), "export Kept " + (copy.root / "kept.vanx").string(),
                                    "import " + (copy.root / "some.vanx").string(), std::string("list")}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(Contains(console.Answer(line), why)) << console.Answer(line);
    }
    const std::string saved = console.Answer("saveas Kept P1");
    EXPECT_TRUE(Contains(saved, "Error: the preset file was written, but the preset browser is not available: " +
                                    gui.string()))
        << saved;
    EXPECT_TRUE(console.Host().Stop());
}

// The id of a process that has ended: no process runs under it now.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    OrvexTest::StopChild(child, std::chrono::seconds(10));
    return child;
}

void Backdate(const fs::path& file)
{
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
}

TEST(DataFolderAnswers, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart)
{
    BundleCopy copy("orvex-stale-temporary-test", "");
    PrivateFolder folder;
    const std::vector<std::string> listed = FirstSession(copy, folder);
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getpid());
    const fs::path bank = KeptBank(copy);
    const std::vector<fs::path> stale{bank / (".P1." + dead + ".0.tmp"), bank / ("P1.tmp." + dead + ".3")};
    const std::vector<fs::path> kept{bank / (".P1." + alive + ".0.tmp"), bank / "notes.tmp", bank / ".hidden"};
    for (const fs::path& file : stale)
        std::ofstream(file) << "half a preset";
    for (const fs::path& file : kept)
        std::ofstream(file) << "another program's";
    for (const fs::path& file : stale)
        Backdate(file);
    for (const fs::path& file : kept)
        Backdate(file);
    EXPECT_EQ(QueryValue(Presets(copy) / "db.db3", "UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'"), "");
    CopyConsole console(copy, folder, "second.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(stale.front()) && !fs::exists(stale.back()); }));
    EXPECT_EQ(SortedLines(console.Answer("list")), listed);
    EXPECT_TRUE(console.Host().Stop());
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
}

// A database whose check finds faults (an index that no longer matches its table) is set aside;
// the rows and times that no preset file keeps come along into the new one.
TEST(DataFolderAnswers, ADatabaseSetAsideHandsOverWhatOnlyItHeld)
{
    BundleCopy copy("orvex-carry-over-test", "database error\n");
    PrivateFolder folder;
    FirstSession(copy, folder, {"saveas Kept P1", "saveas Kept P2"});
    const fs::path database = Presets(copy) / "db.db3";
    // P2's file is gone (its row kept, marked missing); P1 was last opened at a known time.
    fs::remove(KeptBank(copy) / "P2");
    EXPECT_EQ(QueryValue(database, "UPDATE Preset_Id SET missing = 1 WHERE name = 'P2'"), "");
    EXPECT_EQ(QueryValue(database, "UPDATE Preset_Id SET time_last_open = '1700000000' WHERE name = 'P1'"), "");
    // The name index points at the characteristics' index: the check finds faults, the tables read.
    EXPECT_EQ(QueryValue(database, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = "
                                   "(SELECT rootpage FROM sqlite_master WHERE name = 'charac_name') "
                                   "WHERE name = 'pack_name'; PRAGMA writable_schema = OFF;"),
              "");
    for (const char* suffix : {"-wal", "-shm"})
        fs::remove(database.string() + suffix);

    CopyConsole console(copy, folder, "second.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    // P2's row comes along at the start, P1's only once the background filling has read its file:
    // the list is looked at until it shows both.
    std::string listed;
    EXPECT_TRUE(WaitUntil([&] {
        listed = console.Answer("list");
        return Contains(listed, "\"P2\" \"Kept\" \"Orvex V3\" missing\n") &&
               Contains(listed, "\"P1\" \"Kept\" \"Orvex V3\"\n");
    })) << listed;
    // Once the files are read in, the time comes along.
    EXPECT_TRUE(WaitUntil([&] {
        return QueryValue(database, "SELECT time_last_open FROM Preset_Id WHERE name = 'P1'") == "1700000000";
    })) << console.Host().Output();
    EXPECT_TRUE(console.Host().Stop());
    EXPECT_EQ(DamagedCopies(copy).size(), 1u) << console.Host().Output();
    EXPECT_FALSE(Contains(console.Host().Output(), "could not all be read")) << console.Host().Output();
}

// A carry-over cut short (the instance that set the database aside closed before its filling's end
// carried the times over) is taken up by the next start, though that start fills nothing.
TEST(DataFolderAnswers, ACarryOverCutShortIsTakenUpByTheNextStart)
{
    BundleCopy copy("orvex-carry-later-test", "database error\n");
    PrivateFolder folder;
    FirstSession(copy, folder, {"saveas Kept P1"});
    const fs::path database = Presets(copy) / "db.db3";
    for (const char* suffix : {"-wal", "-shm"})
        fs::remove(database.string() + suffix);
    // The set-aside file held P1's last opening; the new one, filled a moment ago, does not yet.
    const fs::path aside = database.string() + ".damaged-20270101-000000";
    EXPECT_EQ(QueryValue(database, "UPDATE Preset_Id SET time_last_open = '1700000000' WHERE name = 'P1'"), "");
    fs::copy_file(database, aside);
    EXPECT_EQ(QueryValue(database, "UPDATE Preset_Id SET time_last_open = '0' WHERE name = 'P1'; "
                                   "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', '0', "
                                   "strftime('%s', 'now')), ('CarryFrom', '" + aside.string() + "', strftime('%s', 'now'))"),
              "");
    CopyConsole console(copy, folder, "second.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    EXPECT_TRUE(WaitUntil([&] {
        return QueryValue(database, "SELECT time_last_open FROM Preset_Id WHERE name = 'P1'") == "1700000000";
    })) << console.Host().Output();
    EXPECT_TRUE(console.Host().Stop());
    EXPECT_EQ(QueryValue(database, "SELECT COUNT(*) FROM Status WHERE name = 'CarryFrom'"), "0");
    EXPECT_FALSE(Contains(console.Host().Output(), "could not all be read")) << console.Host().Output();
}

} // namespace
