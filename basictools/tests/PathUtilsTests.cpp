#include "files/DynamicLibrary.h"
#include "files/PathUtils.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include "BuildTreePath.h"

namespace {

TEST(PathUtilsTest, TakesPathsApart)
{
    struct Case { std::string path, parent, fileName, withoutExtension, extension; };
    const std::vector<Case> cases = {
        {"/Applications", "", "Applications", "/Applications", "/Applications"},
        {"a/b/", "a", "", "a/b/", "a/b/"},
        {"a\\b\\", "", "a\\b\\", "a\\b\\", "a\\b\\"},
        {"file", "", "file", "file", "file"},
        {"a.tar.gz", "", "a.tar.gz", "a.tar", ".gz"},
        {"dir.old/file", "dir.old", "file", "dir.old/file", "dir.old/file"},
        {"/x/y/a/b.png", "/x/y/a", "b.png", "/x/y/a/b", ".png"},
        {".hidden", "", ".hidden", "", ".hidden"},
        {"/a//b//", "/a/", "", "/a//b//", "/a//b//"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathUtils::GetParentFolder(c.path), c.parent) << c.path;
        EXPECT_EQ(PathUtils::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(PathUtils::RemoveExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(PathUtils::GetExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathUtilsTest, PartBelowAFolder)
{
    EXPECT_EQ(PathUtils::PartBelow("/a/b/c", "/a"), "/b/c");
    EXPECT_EQ(PathUtils::PartBelow("/a/b", "/a/b"), "");
    EXPECT_EQ(PathUtils::PartBelow("/ab/c", "/a"), ""); // a sibling with a longer name
    EXPECT_EQ(PathUtils::PartBelow("/a/", "/a"), "");
    EXPECT_EQ(PathUtils::PartBelow("/a/b", ""), "");
}

TEST(PathUtilsTest, LibPrefixAndTrailingSeparators)
{
    EXPECT_EQ(PathUtils::RemoveTrailingSeparators("a/b/\\/"), "a/b");
    EXPECT_EQ(PathUtils::RemoveTrailingSeparators("//"), "");
    EXPECT_EQ(PathUtils::WithTrailingSlash("a"), "a/");
    EXPECT_EQ(PathUtils::WithTrailingSlash("a/"), "a/");
    EXPECT_EQ(PathUtils::WithTrailingSlash(""), "");

    EXPECT_EQ(PathUtils::RemoveLibPrefix("libfoo"), "foo");
    EXPECT_EQ(PathUtils::RemoveLibPrefix("mylib"), "mylib");
    EXPECT_EQ(PathUtils::RemoveLibPrefix("lib"), "");
    EXPECT_EQ(PathUtils::RemoveLibPrefix("li"), "li");
}

TEST(PathUtilsTest, SpecialFoldersExpandHome)
{
    TemporaryFolder home;
    const ScopedEnvironment homeVariable("HOME", home.Path());
    const ScopedEnvironment dataVariable("ORVEX_DATA_DIR", home.Path() + "/data");

    struct Case { int index; std::string expected; };
    const std::vector<Case> rows = {
        {0, home.Path() + "/data/"},     {1, ""},
        {2, ""},                         {3, home.Path() + "/"}, // no Desktop folder: home itself
        {4, home.Path() + "/Downloads/"}, {5, home.Path() + "/"},
        {6, "/"},                        {7, home.Path() + "/Documents/"},
    };
    for (const auto& row : rows) {
        std::string folder = "untouched";
        EXPECT_TRUE(PathUtils::GetSpecialFolder(row.index, folder)) << row.index;
        EXPECT_EQ(folder, row.expected) << row.index;
    }
    for (const int index : {8, -1}) {
        std::string folder = "untouched";
        EXPECT_FALSE(PathUtils::GetSpecialFolder(index, folder));
        EXPECT_EQ(folder, "untouched");
    }

    std::filesystem::create_directory(home.Path() + "/Desktop");
    std::string desktop;
    PathUtils::GetSpecialFolder(SpecialFolder::Desktop, desktop);
    EXPECT_EQ(desktop, home.Path() + "/Desktop/");

    const ScopedEnvironment noHome("HOME", std::nullopt);
    PathUtils::GetSpecialFolder(SpecialFolder::Desktop, desktop);
    EXPECT_EQ(desktop, "~/Desktop/");
    PathUtils::GetSpecialFolder(SpecialFolder::Documents, desktop);
    EXPECT_EQ(desktop, "~/Documents/");
}

TEST(PathUtilsTest, ProgramDataFolderFallsBackToXdgThenHome)
{
    const ScopedEnvironment noOverride("ORVEX_DATA_DIR", std::nullopt);
    const ScopedEnvironment home("HOME", "/home/someone");
    std::string folder;
    {
        const ScopedEnvironment xdg("XDG_DATA_HOME", "/srv/xdg");
        PathUtils::GetSpecialFolder(SpecialFolder::ProgramData, folder);
        EXPECT_EQ(folder, "/srv/xdg/");
    }
    const ScopedEnvironment noXdg("XDG_DATA_HOME", std::nullopt);
    PathUtils::GetSpecialFolder(SpecialFolder::ProgramData, folder);
    EXPECT_EQ(folder, "/home/someone/.local/share/");
}

TEST(PathUtilsTest, OwnPathIsTheBinaryHoldingTheCode)
{
    // In the test executable itself: the executable, even after a change of folder (named as it was
    // started, which may be through a link: the same file as the one the kernel runs).
    const std::string executable = std::filesystem::canonical("/proc/self/exe").string();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const std::string own = GetDyLibFullPath();
    EXPECT_EQ(own.front(), '/') << own;
    EXPECT_TRUE(std::filesystem::equivalent(own, executable)) << own << " is not " << executable;
    EXPECT_EQ(GetHostFullPath(), executable);
    std::filesystem::current_path(previous);
    EXPECT_EQ(GetHostBundleName(), "");

    // Called from inside a shared library: that library's absolute path.
    DynamicLibrary probe;
    ASSERT_TRUE(probe.LoadLib(OrvexTest::BuildTreePath(ORVEX_PROBE_LIBRARY))) << probe.GetLastError();
    const auto ownPath = probe.GetFunctionAs<const char* (*)()>("ProbeOwnPath");
    ASSERT_NE(ownPath, nullptr);
    EXPECT_EQ(std::string(ownPath()),
              std::filesystem::canonical(OrvexTest::BuildTreePath(ORVEX_PROBE_LIBRARY)).string());
}

} // namespace
