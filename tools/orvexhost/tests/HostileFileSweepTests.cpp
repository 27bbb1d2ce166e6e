// What stands where the start-up reads and writes its files comes from outside: a FIFO, a folder,
// a link to an endless device or a huge sparse file at any of them never holds up the host's
// open or release, and a link where the plug-in writes is replaced, never followed.
#include "HostRun.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far above every bound a reader has (the largest, a sample's, is 4 GiB); sparse, it costs no disk.
constexpr std::uintmax_t kHugeBytes = std::uintmax_t{16} << 30;

// The files the start-up reads that come from the user's folders or the bundle, one of each kind.
std::vector<fs::path> StartUpReadPaths(const BundleCopy& copy)
{
    const fs::path ondrel = copy.home / ".local" / "share" / "Ondrel";
    const fs::path presets = copy.userData / "preset";
    const fs::path contents = copy.bundle / "Contents";
    const fs::path factoryEdit = presets / "FactoryEdit" / "Orvex V3" / "Factory" / "Factory";
    return {ondrel / "AccessibilityState.txt",
            ondrel / "sounddesignmode.txt",
            ondrel / "validatormode.txt",
            ondrel / "Shared" / "libportmux.so",
            ondrel / "Shared" / "libsqlite.so",
            copy.root / "log.conf",
            copy.root / "resources" / "log.conf",
            contents / "x86_64-linux" / "log.conf",
            contents / "x86_64-linux" / "resources" / "log.conf",
            copy.userData / "tmp" / "defaultpreset.pref",
            presets / "Orvex V3" / "Factory" / "Factory" / "Default",
            presets / "Orvex V3" / "presets.featured.xml",
            contents / "preset" / "Orvex V3" / "presets.featured.xml",
            factoryEdit / "Default.info",
            factoryEdit / "Acid Step.info",
            presets / "db.db3-journal",
            copy.resources / "descriptions.xml"};
}

// Each kind at every path at once (the bundle's own files included): a FIFO held the open for
// ever at 28 of them, a link to /dev/zero filled memory. The open now returns: the instance
// opens (without its GUI file it may be refused, with the reason), and the host goes on and ends.
TEST(HostileFileSweep, WhateverStandsWhereTheStartUpReadsTheOpenAndTheReleaseEnd)
{
    for (const HostileFile kind : {HostileFile::kFifo, HostileFile::kFolder, HostileFile::kLinkToDevZero,
                                   HostileFile::kOverBound}) {
        SCOPED_TRACE(Describe(kind));
        // The bundle's GUI file on its own: without it the database and what reads after it never start.
        for (const bool guiFile : {false, true}) {
            BundleCopy copy("orvex-hostile-sweep-test", "init info\n");
            const std::vector<fs::path> paths =
                guiFile ? std::vector<fs::path>{copy.resources / "Orvex V3_gui.xml"} : StartUpReadPaths(copy);
            for (const fs::path& path : paths)
                PlaceHostileFile(kind, path.string(), kHugeBytes);
            const CommandRun run = copy.Host("open " + ShellWord(copy.bundle.string()));
            // 124: stopped by the host run's limit, a hang.
            ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << "\n" << run.output;
            if (run.status == 0) {
                EXPECT_NE(run.output.find("opened Orvex V3"), std::string::npos) << run.output;
                EXPECT_NE(run.output.find("closed"), std::string::npos) << run.output;
            }
            if (!guiFile) {
                EXPECT_EQ(run.status, 0) << run.output;
            }
        }
    }
}

// A link at each path (whatever stood there removed), each to a file of its own in the victims'
// folder that holds "victim": the targets, in the order of the paths.
std::vector<fs::path> LinkToVictims(const fs::path& victims, const std::vector<fs::path>& paths)
{
    fs::create_directories(victims);
    std::vector<fs::path> targets;
    for (const fs::path& path : paths) {
        const fs::path target = victims / (std::to_string(targets.size()) + ".txt");
        std::ofstream(target) << "victim";
        fs::remove(path);
        fs::create_symlink(target, path);
        targets.push_back(target);
    }
    return targets;
}

// Every target still holds what it held: nothing wrote through the links.
void ExpectVictimsUntouched(const std::vector<fs::path>& targets, const std::vector<fs::path>& paths)
{
    for (size_t i = 0; i < targets.size(); ++i) {
        std::ifstream in(targets[i]);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "victim") << paths[i];
    }
}

// A link at each file the plug-in writes at its start and end, each naming a file outside its
// folders: a link at the preferences or a tag replaced what it named. Every target is left as
// it was.
TEST(HostileFileSweep, ALinkWhereThePluginWritesNeverHasItsTargetWritten)
{
    BundleCopy copy("orvex-linked-writes-test", "init info\n");
    const std::string open = "open " + ShellWord(copy.bundle.string());
    // The tag files are written at the end of the preset fill, which the release stops (the next start
    // goes on with it): on a busy machine the fill may take more than one start.
    const fs::path tags = copy.userData / "preset" / "Shared" / "Tags";
    const auto tagFiles = [&tags] {
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::directory_iterator entry(tags, error), end; !error && entry != end; entry.increment(error))
            files.push_back(entry->path());
        return files;
    };
    CommandRun run;
    for (int start = 0; start < 5 && tagFiles().empty(); ++start) {
        run = copy.Host(open);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    std::vector<fs::path> written = {copy.userData / "tmp" / "plugin.pref.xml",
                                     copy.home / ".local" / "share" / "Ondrel" / "AccessibilityState.txt",
                                     copy.userData / "preset" / "db.db3-wal"};
    for (const fs::path& file : tagFiles())
        written.push_back(file);
    ASSERT_GT(written.size(), 5u) << "the tag files\n" << run.output;
    const std::vector<fs::path> targets = LinkToVictims(copy.root / "victims", written);
    run = copy.Host(open);
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
    EXPECT_NE(run.output.find("closed"), std::string::npos) << run.output;
    ExpectVictimsUntouched(targets, written);
    // The preferences were written: into the folder, in the link's place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written[0]))) << run.output;
}

// The state dumps that the "state" log category asks for go to the bundle's resources: a link at
// each of them (the instance's first states and the restored instance's) is replaced by the dump,
// and what it named is left as it was.
TEST(HostileFileSweep, ALinkWhereTheStateDumpsGoNeverHasItsTargetWritten)
{
    BundleCopy copy("orvex-linked-dumps-test", "init info\nstate debug\n");
    std::vector<fs::path> written = {copy.resources / "debug_getStateController.bin"};
    for (int number = 1; number <= 3; ++number) {
        written.push_back(copy.resources / ("debug_setStateController" + std::to_string(number) + ".bin"));
        written.push_back(copy.resources / ("debug_setStateControllerIBStream" + std::to_string(number) + ".bin"));
    }
    const std::vector<fs::path> targets = LinkToVictims(copy.root / "victims", written);
    const CommandRun run = copy.Host("state " + ShellWord(copy.bundle.string()));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectVictimsUntouched(targets, written);
    // The dumps were written: in the links' places.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written[0]))) << run.output;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written[1]))) << run.output;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written[2]))) << run.output;
}

} // namespace
