// What the writers do with a symbolic link where they write, and what a refused write tells.
#include "files/BoundedFile.h"
#include "files/FileReplacement.h"
#include "HostileFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A link at the preferences replaced the file it named, anywhere the user (or root) could write:
// the new text now replaces the link itself, and what it named stays as it was.
TEST(LinkedFileWrite, ALinkIsReplacedByTheFileAndItsTargetIsLeftAlone)
{
    TemporaryFolder folder;
    const std::string outside = folder.WriteFile("elsewhere/victim.txt", "victim");
    fs::create_directories(folder.Path() + "/tmp");
    const std::string link = folder.Path() + "/tmp/plugin.pref.xml";
    fs::create_symlink(outside, link);
    ASSERT_TRUE(ReplaceFileContents(link, "<rootnode/>"));
    EXPECT_EQ(TemporaryFolder::ReadFile(outside), "victim");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(TemporaryFolder::ReadFile(link), "<rootnode/>");

    // A link to a device: the device is not written, the link becomes the file.
    fs::remove(link);
    fs::create_symlink("/dev/null", link);
    ASSERT_TRUE(ReplaceFileContents(link, "text"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(TemporaryFolder::ReadFile(link), "text");
    // A dangling link likewise.
    fs::remove(link);
    fs::create_symlink(folder.Path() + "/nowhere/file", link);
    ASSERT_TRUE(ReplaceFileContents(link, "text"));
    EXPECT_FALSE(fs::exists(folder.Path() + "/nowhere"));
    EXPECT_EQ(TemporaryFolder::ReadFile(link), "text");
}

// A refused write says why, and leaves what was there and no temporary file behind.
TEST(LinkedFileWrite, ARefusedWriteTellsTheReasonAndLeavesNothingBehind)
{
    TemporaryFolder folder;
    struct Case {
        std::string path;
        std::string reason;
    };
    fs::create_directories(folder.Path() + "/folder.xml");
    const Case cases[] = {
        {folder.Path() + "/folder.xml", folder.Path() + "/folder.xml is not a regular file: Is a directory"},
        {folder.Path() + "/missing/file.xml",
         "cannot create a file beside " + folder.Path() + "/missing/file.xml: No such file or directory"},
    };
    for (const Case& refused : cases) {
        std::string reason;
        EXPECT_FALSE(ReplaceFileContents(refused.path, "text", &reason));
        EXPECT_EQ(reason, refused.reason);
    }
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// What a library opens itself (the database and its journals) is looked at first: only nothing
// or a regular file itself will do.
TEST(LinkedFileWrite, OnlyNothingOrARegularFileItselfIsLeftToALibraryToOpen)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/db.db3-journal";
    EXPECT_TRUE(Ondrel::BoundedFile::IsAbsentOrRegular(path));
    folder.WriteFile("db.db3-journal", "x");
    EXPECT_TRUE(Ondrel::BoundedFile::IsAbsentOrRegular(path));
    for (const HostileFile kind : {HostileFile::kFifo, HostileFile::kFolder, HostileFile::kLinkToDevZero}) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, path, 0);
        EXPECT_FALSE(Ondrel::BoundedFile::IsAbsentOrRegular(path));
    }
}

} // namespace
