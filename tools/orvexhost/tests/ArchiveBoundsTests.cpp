// Bank and playlist archives from outside, imported through the console: one whose entry fills a
// sparse gigabyte, one of many empty entries, one whose end record claims more entries than it
// holds. Each is refused with its reason while the host's memory stays low, and a real archive
// still imports afterwards.
#include "ConsoleCopy.h"
#include "HostileArchiveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

constexpr std::uint64_t kMemoryGoal = std::uint64_t{200} << 20;
constexpr std::uint64_t kGibibyte = std::uint64_t{1} << 30;

TEST(ArchiveBounds, AHostileArchiveIsRefusedWithItsReasonAndCostsTheHostLittleMemory)
{
    using namespace HostileArchives;
    const std::string bankEntry = "Orvex V3/User/Bank/";
    const std::string playlistEntry = "List/Song/";
    const struct {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> write;
        const char* reason; // part of the answer
    } cases[] = {
        {"a bank archive of 1 GiB - 1 filled by one entry", "big.vanx",
         [&](const fs::path& path) { WriteSparseArchive(path, kGibibyte - 1, bankEntry + "Big"); }, "bytes"},
        {"a bank archive of 512 MiB filled by one entry", "half.vanx",
         [&](const fs::path& path) { WriteSparseArchive(path, kGibibyte / 2, bankEntry + "Half"); }, "bytes"},
        {"a bank archive of 19,990 empty entries", "many.vanx",
         [&](const fs::path& path) { WriteFile(path, ManyEntries(19990, bankEntry)); }, "entries"},
        {"a bank archive claiming 65,535 entries", "claimed.vanx",
         [&](const fs::path& path) { WriteFile(path, ClaimedEntries(65535, bankEntry)); }, "entries"},
        {"a playlist archive of 19,990 empty entries", "List.oplst",
         [&](const fs::path& path) { WriteFile(path, ManyEntries(19990, playlistEntry)); }, "entries"},
        {"a playlist archive of 19,990 empty entries, its playlist file among them", "List.oplst",
         [&](const fs::path& path) { WriteFile(path, ManyEntries(19990, playlistEntry, "List/List.json")); },
         "List.json"},
        {"a playlist archive claiming 65,535 entries", "Claimed.oplst",
         [&](const fs::path& path) { WriteFile(path, ClaimedEntries(65535, playlistEntry)); }, "entries"},
        {"a playlist archive of 63 MiB filled by its playlist file", "Big.oplst",
         [&](const fs::path& path) { WriteSparseArchive(path, std::uint64_t{63} << 20, "Big/Big.json"); }, "bytes"},
    };
    BundleCopy copy("orvex-archive-bounds-test", "");
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    ASSERT_EQ(console.Answer("saveas Kept P1"), "saved\n");
    for (const auto& [name, file, write, reason] : cases) {
        SCOPED_TRACE(name);
        const fs::path archive = copy.root / file;
        write(archive);
        const std::string answer = console.Answer("import " + archive.string());
        EXPECT_TRUE(Contains(answer, "Error")) << answer;
        EXPECT_TRUE(Contains(answer, reason)) << answer;
        EXPECT_LT(console.Host().PeakResidentBytes(), kMemoryGoal);
        fs::remove(archive);
    }
    // A real bank archive still imports as a bank of its own.
    const fs::path kept = copy.root / "kept.vanx";
    ASSERT_EQ(console.Answer("export Kept " + kept.string()), "Export ok !\n");
    EXPECT_EQ(console.Answer("import " + kept.string()), "");
    EXPECT_TRUE(WaitUntil([&] { return Contains(console.Answer("list"), "\"P1\" \"Kept_1\""); }))
        << console.Answer("list");
    EXPECT_TRUE(console.Host().Stop());
    EXPECT_TRUE(FilesNamed(copy.userData, "List").empty());
}

} // namespace
