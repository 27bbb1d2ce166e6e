// A home restored at another path (a backup restored elsewhere, a renamed user folder): the preset
// database names the files at the old place. They are found at the new one, each listed once, and
// nothing outside the current data folder is deleted, moved or written because a row says so.
#include "ConsoleCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

// Every file below a folder with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file())
            files[fs::relative(entry->path(), folder).string()] = FileText(entry->path());
    return files;
}

TEST(DataFolderMove, ADataFolderRestoredElsewhereChangesNothingAtItsOldPlace)
{
    const struct {
        const char* name;
        bool oldPlaceKept;
        bool fills; // whether the session fills the database from the files again
    } cases[] = {
        {"the old place kept, just filled", true, false},
        {"the old place kept, filled again", true, true},
        {"the old place gone, just filled", false, false},
        {"the old place gone, filled again", false, true},
    };
    for (const auto& [name, oldPlaceKept, fills] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-moved-home-test", "timing notice\n");
        PrivateFolder folder;
        const std::vector<std::string> before =
            FirstSession(copy, folder, {"saveas Bank A", "saveas Bank B", "saveas Kept K"});
        ASSERT_GT(before.size(), 10u);
        const fs::path restored = copy.root / "restored home";
        fs::copy(copy.home, restored, fs::copy_options::recursive);
        const fs::path restoredPresets = restored / ".local" / "share" / "Ondrel" / "Orvex V3" / "preset";
        if (fills) {
            EXPECT_EQ(QueryValue(restoredPresets / "db.db3", "UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'"),
                      "");
        }
        std::map<std::string, std::string> oldFiles;
        if (oldPlaceKept)
            oldFiles = FilesBelow(copy.home);
        else
            fs::remove_all(copy.home);

        ConsoleRun run;
        run.home = restored;
        CopyConsole console(copy, folder, "restored.txt", run);
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        if (fills) {
            EXPECT_TRUE(WaitUntil([&] { return Contains(console.Host().Output(), "populateDatabase : "); }));
        }
        EXPECT_EQ(SortedLines(console.Answer("list")), before);
        EXPECT_EQ(console.Answer("load A Bank"), "");
        EXPECT_EQ(console.Answer("deletebank Bank"), "Deleted bank Bank\n");
        const std::string listed = console.Answer("list");
        EXPECT_FALSE(Contains(listed, "\"Bank\"")) << listed;
        EXPECT_TRUE(Contains(listed, "\"K\" \"Kept\"")) << listed;
        EXPECT_EQ(console.Answer("saveas Kept K2"), "saved\n");
        EXPECT_TRUE(console.Host().Stop());

        const fs::path restoredUser = restoredPresets / "Orvex V3" / "User";
        EXPECT_TRUE(FilesNamed(restoredUser / "Bank", "").empty());
        EXPECT_EQ(FilesNamed(restoredUser / "Kept", "K").size(), 2u);
        if (oldPlaceKept) {
            EXPECT_TRUE(FilesBelow(copy.home) == oldFiles) << "the old place changed";
        } else {
            EXPECT_FALSE(fs::exists(copy.home));
        }
    }
}

} // namespace
