/*
 * Checks how resource files, the Shared folder and library folders are located. Candidate folders
 * are derived from the running binary's path, the program-data folder and the product name. A
 * search goes through the resources folder first, then the folders added at run time, then those
 * fixed candidates. The fixture gives each test new log and Resources singletons and a temporary
 * program-data folder, so results can be compared as exact paths and log lines.
 */
#include "log/CLog.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

using Ondrel::Resources;
using Folders = std::vector<std::string>;

// Collects what the log writes. All() joins the lines without a separator because they carry their
// own line ends, which lets a test look for text that spans several lines.
struct LineSink : CLog::Output {
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
    std::string All() const
    {
        std::string all;
        for (const auto& line : lines)
            all += line;
        return all;
    }
};

// A fresh Resources object whose program-data folder is a temporary folder,
// with the "description" log lines collected.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both singletons may survive from an earlier test with their folders and settings.
        // Resources is created again at the first Object() call, when the log and the environment
        // variable are already set up.
        CSingleton<CLog>::DestroyInstance();
        CSingleton<Resources>::DestroyInstance();
        CLog* log = CSingleton<CLog>::GetInstance();
        // The capture has to start before console output is switched on, and TearDown has to end
        // it.
        testing::internal::CaptureStdout(); // keeps the console copy of the lines out of the test output
        log->SetConsoleOutput(true);
        log->SetConsoleColors(false);
        log->SetCategoryLevel("description", CLog::kDebug);
        log->SetOutput(&mSink);
    }
    void TearDown() override
    {
        // The log holds a plain pointer to mSink, which dies with the fixture, so it is detached
        // first.
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        const std::string console = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::printf("%s", console.c_str()); // the failure messages were captured too
        CSingleton<Resources>::DestroyInstance();
        CSingleton<CLog>::DestroyInstance();
    }

    Resources& Object() { return *CSingleton<Resources>::GetInstance(); }
    std::string Logged() const { return mSink.All(); }
    void ClearLog() { mSink.lines.clear(); }

    // The order of these members matters: mDataVariable is initialised from mData's path, and on
    // destruction the variable is restored before the folder object goes.
    TemporaryFolder mData;
    ScopedEnvironment mDataVariable{"ORVEX_DATA_DIR", mData.Path()};
    LineSink mSink;
};

TEST(ResourcesFoldersTest, CandidateFoldersOfABundleInFixedOrder)
{
    const std::string bundle = "/plugins/Orvex V3.vst3";
    // Most places come as a pair, the folder and its resources/ subfolder. The working-copy root
    // of this path is empty, which makes its entry "/data/resources/". The empty entry stands for
    // the bare file name, looked up in the current directory. These are string comparisons, so the
    // double slash in the last entry counts.
    const Folders expected = {
        bundle + "/Contents/x86_64-linux/",
        bundle + "/Contents/x86_64-linux/resources/",
        "/plugins/",
        "/plugins/resources/",
        bundle + "/Contents/Resources/",
        bundle + "/Contents/Resources/resources/",
        "/data/resources/",
        "",
        bundle + "/data/resources/",
        "/srv/Ondrel/Orvex V3/",
        "/srv/Ondrel/Orvex V3//resources/",
    };
    EXPECT_EQ(Resources::CandidateFolders(bundle + "/Contents/x86_64-linux/Orvex V3.so", "/srv", "Orvex V3"), expected);
}

TEST(ResourcesFoldersTest, WorkingCopyRootAndDataParents)
{
    struct Case { std::string binary, root; };
    // The root is found by depth: a tool lies two folders below it (build/basictools), a bundle's
    // binary five (build, plugins, the bundle, Contents, x86_64-linux). A binary directly in data/
    // gets the parent of data/.
    const std::vector<Case> roots = {
        {"/w/build/basictools/basictools_tests", "/w"},
        {"/w/build/plugins/Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so", "/w"},
        {"/w/data/plugins/Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so", "/w"},
        {"/w/data/tool", "/w"},
        {"", ""},
    };
    for (const auto& c : roots)
        EXPECT_EQ(Resources::DyLibFolderOf(c.binary), c.root) << c.binary;

    struct ParentCase { std::string path, folder; bool skipped; };
    // When the file's folder is named exactly "data", the out folder is the one above it and the
    // result is true. "database" merely begins with it and is returned as it is.
    const std::vector<ParentCase> parents = {
        {"/w/data/file.xml", "/w", true},
        {"/w/data//file.xml", "/w", true},
        {"/w/other/file.xml", "/w/other", false},
        {"/w/database/file.xml", "/w/database", false},
    };
    for (const auto& c : parents) {
        std::string folder;
        EXPECT_EQ(Resources::GetParentSkippingData(c.path, folder), c.skipped) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
    }
}

TEST(ResourcesFoldersTest, HarnessExecutablesAreToldByName)
{
    struct Case { std::string binary; bool uiLibrary, plugin; };
    // The file name is compared without its extension and case-sensitively, once plain and once
    // with the lib prefix.
    const std::vector<Case> cases = {
        {"/b/juceondrellibtests", true, false},   {"/b/libjuceondrellibtests.so", true, false},
        {"/b/wrapperlibtests", false, true},      {"/b/libwrapperlibtests.so", false, true},
        {"/b/WrapperLibTests", false, false},     {"/b/Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so", false, false},
        {"/b/basictools/basictools_tests", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::IsHarnessName(c.binary, "juceondrellibtests", "libjuceondrellibtests"), c.uiLibrary)
            << c.binary;
        EXPECT_EQ(Resources::IsHarnessName(c.binary, "wrapperlibtests", "libwrapperlibtests"), c.plugin) << c.binary;
    }
    // This very executable is basictools_tests: neither harness.
    EXPECT_FALSE(Resources::IsUILibraryTest());
    EXPECT_FALSE(Resources::IsTestBuild());
}

TEST_F(ResourcesTest, KnowsItsOwnBinaryAndScansOnce)
{
    // The folders come from the binary's path as it was started (through a link, it may be).
    const std::string binary = GetDyLibFullPath();
    // Compares the files, not the path texts, since a link gives the same binary another path.
    ASSERT_TRUE(std::filesystem::equivalent(binary, "/proc/self/exe")) << binary;
    EXPECT_EQ(Object().GetProductName(), "basictools_tests");
    EXPECT_EQ(Object().GetProgramDataFolder(), mData.Path());
    EXPECT_NE(Logged().find("[CONF] productname:basictools_tests"), std::string::npos) << Logged();

    const Folders scanned = Resources::CandidateFolders(binary, mData.Path(), "basictools_tests");
    EXPECT_EQ(Object().GetFolderList(), scanned);
    EXPECT_EQ(scanned.front(), PathUtils::GetParentFolder(binary) + "/");

    // An empty folder still runs the scan and logs, and changes nothing else.
    Object().AddNewResourcesPath("");
    EXPECT_NE(Logged().find("AddNewResourcesPath : \n"), std::string::npos);
    EXPECT_EQ(Object().GetFolderList(), scanned);
    // Clearing the log makes sure that the error found below comes from this one call. Reading an
    // unset folder returns an empty string and logs, without throwing.
    ClearLog();
    EXPECT_EQ(Object().GetResourcesFolder(), "");
    EXPECT_NE(Logged().find("| error   | Resources Folder not yet defined\n"), std::string::npos) << Logged();
}

TEST_F(ResourcesTest, SearchOrderIsResourcesFolderThenAddedNewestFirstThenFixedCandidates)
{
    // This file lies in the program-data candidate for this product, so the search can find it
    // before any folder is added.
    const std::string fixed = mData.WriteFile("Ondrel/basictools_tests/look.xml");
    const std::string first = mData.WriteFile("first/look.xml");
    const std::string second = mData.WriteFile("second/look.xml");
    const std::string resources = mData.WriteFile("resources/look.xml");
    std::filesystem::create_directory(mData.Path() + "/empty");

    std::string found;
    ASSERT_TRUE(Object().FindFile("look.xml", found, true));
    EXPECT_EQ(found, fixed);

    Object().AddNewResourcesPath(mData.Path() + "/first");
    Object().AddNewResourcesPath(mData.Path() + "/second/");
    // The resources folder exists but lacks the file, so the search falls through to the added
    // folders, where second/ stands before first/.
    Object().SetResourcesFolder(mData.Path() + "/empty");
    ASSERT_TRUE(Object().FindFile("look.xml", found, true));
    EXPECT_EQ(found, second) << "the newest added folder comes first";

    // Added again (with and without "/"): moved to the front, listed once.
    Object().AddNewResourcesPath(mData.Path() + "/first/");
    Object().SetResourcesFolder(mData.Path() + "/empty/");
    ASSERT_TRUE(Object().FindFile("look.xml", found, true));
    EXPECT_EQ(found, first);
    const Folders list = Object().GetFolderList();
    EXPECT_EQ(std::count(list.begin(), list.end(), mData.Path() + "/first/"), 1);
    // Adding first/ again moved its entry; a duplicate would have made 14.
    EXPECT_EQ(list.size(), 13u);

    Object().SetResourcesFolder(mData.Path() + "/resources");
    // The folder is stored with a trailing "/", whether or not it was given with one.
    EXPECT_EQ(Object().GetResourcesFolder(), mData.Path() + "/resources/");
    ASSERT_TRUE(Object().FindFile("look.xml", found, true));
    EXPECT_EQ(found, resources);
    EXPECT_NE(Logged().find("[CONF] File found on " + resources + "\n"), std::string::npos);

    EXPECT_FALSE(Object().FindFile("absent.xml", found, true));
    EXPECT_EQ(found, resources) << "a miss leaves the out path alone";
}

TEST_F(ResourcesTest, MissListsEveryListCandidateButNotTheBase)
{
    const std::string base = mData.Path() + "/base/";
    const Folders list = {mData.Path() + "/a/", "", mData.Path() + "/b/"};
    std::string folder = "before";
    EXPECT_FALSE(Resources::FindFileInFolders("x.xml", folder, true, base, list));
    EXPECT_EQ(folder, "before");
    // One line for each listed candidate, the empty folder showing as the bare name, then a blank
    // line. The base is searched as well but not reported.
    const std::string expected = "| warning | [CONF] File not found on " + mData.Path() + "/a/x.xml\nx.xml\n" +
                                 mData.Path() + "/b/x.xml\n\n";
    EXPECT_NE(Logged().find(expected), std::string::npos) << Logged();
    EXPECT_EQ(Logged().find(base + "x.xml"), std::string::npos);

    ClearLog();
    // The third argument chooses the level of the report on a miss: warning when true, info when
    // false. The last one, used below, silences hits and misses alike.
    EXPECT_FALSE(Resources::FindFileInFolders("x.xml", folder, false, base, list));
    EXPECT_NE(Logged().find("| info    | [CONF] File not found on "), std::string::npos) << Logged();

    ClearLog();
    EXPECT_FALSE(Resources::FindFileInFolders("x.xml", folder, true, base, list, true));
    mData.WriteFile("b/x.xml");
    EXPECT_TRUE(Resources::FindFileInFolders("x.xml", folder, true, base, list, true));
    EXPECT_EQ(folder, mData.Path() + "/b/");
    EXPECT_EQ(Logged(), "") << "quiet searches log nothing";
}

TEST_F(ResourcesTest, AbsoluteAndEmptyNames)
{
    std::string found = "before";
    // FindFile leaves its out path alone on a miss, while FindFileInFolders below clears its out
    // folder when the name is absolute.
    EXPECT_FALSE(Object().FindFile(mData.Path() + "/nothing.xml", found, true));
    EXPECT_EQ(found, "before");
    std::string folder = "before";
    EXPECT_FALSE(Resources::FindFileInFolders("/no/such/file", folder, true, "", {}));
    EXPECT_EQ(folder, "") << "an absolute name empties the out folder";
    EXPECT_NE(Logged().find("| warning | [CONF] File not found: /no/such/file\n"), std::string::npos);

    // HOME points at a folder that does hold present.xml, so an expanded "~" would find it and the
    // check would fail.
    const ScopedEnvironment home("HOME", mData.Path());
    mData.WriteFile("present.xml");
    EXPECT_FALSE(Resources::FindFileInFolders("~/present.xml", folder, false, "", {})) << "'~' is not expanded";

    const std::string absolute = mData.Path() + "/present.xml";
    EXPECT_TRUE(Object().FindFile(absolute, found, true));
    EXPECT_EQ(found, absolute);

    // An empty name is found in the first existing folder.
    EXPECT_TRUE(Resources::FindFileInFolders("", folder, true, mData.Path() + "/", {"/nonexistent/"}));
    EXPECT_EQ(folder, mData.Path() + "/");
    EXPECT_TRUE(Resources::FindFileInFolders("", folder, true, "/nonexistent/", {"/nonexistent2/", "/"}));
    EXPECT_EQ(folder, "/");
}

TEST_F(ResourcesTest, SharedFolder)
{
    // When the working copy has its own Shared folder, that one wins and the remaining cases
    // cannot be reached, so the test ends early.
    const std::string workingCopy = Resources::GetDyLibFolder() + "/data/Shared/";
    if (std::filesystem::exists(workingCopy)) {
        EXPECT_EQ(Resources::GetSharedFolder(), workingCopy) << "the working copy's Shared folder comes first";
        return;
    }
    try {
        Resources::GetSharedFolder();
        ADD_FAILURE() << "no Shared folder exists yet";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR : unable to find Shared folder");
    }
    // The call that threw above now succeeds, so a failed search is not remembered. The returned
    // folder ends in "/", and the packs path adds another, hence the "//" below.
    std::filesystem::create_directories(mData.Path() + "/Ondrel/Shared");
    EXPECT_EQ(Resources::GetSharedFolder(), mData.Path() + "/Ondrel/Shared/");
    EXPECT_EQ(Resources::GetPacksImagesFolder(), mData.Path() + "/Ondrel/Shared//images/gx8_images/packs");
}

// A bundle built in place sits in the build folder, one level too shallow for the working-copy
// rule: the build's data folder beside the bundle comes first, then the rule, then the installed one.
TEST_F(ResourcesTest, SharedFolderOfABundleBuiltInPlace)
{
    const std::string root = mData.Path();
    // Five folders up from this binary is the temporary root, not repo/, so the depth rule misses
    // repo/data/Shared for the bundle but finds it for the tool.
    const std::string module = root + "/repo/build/Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so";
    const std::string tool = root + "/repo/build/tools/tool";
    const std::string programData = root + "/programdata";
    for (const std::string& binary : {module, tool})
        EXPECT_THROW(Resources::SharedFolderOf(binary, programData), std::runtime_error) << binary;

    // The folders are created from lowest to highest priority, so each step shows the new one
    // taking over for the binaries that can see it, and the other answers staying as they were.
    std::filesystem::create_directories(programData + "/Ondrel/Shared");
    EXPECT_EQ(Resources::SharedFolderOf(module, programData), programData + "/Ondrel/Shared/");
    std::filesystem::create_directories(root + "/repo/data/Shared");
    EXPECT_EQ(Resources::SharedFolderOf(tool, programData), root + "/repo/data/Shared/");
    EXPECT_EQ(Resources::SharedFolderOf(module, programData), programData + "/Ondrel/Shared/")
        << "the rule's root for a bundle in build/ is the repository's parent";
    std::filesystem::create_directories(root + "/repo/build/data/Shared");
    EXPECT_EQ(Resources::SharedFolderOf(module, programData), root + "/repo/build/data/Shared/");
    EXPECT_EQ(Resources::SharedFolderOf(tool, programData), root + "/repo/data/Shared/")
        << "only a bundle looks beside itself";
}

TEST_F(ResourcesTest, LibraryFolderSearch)
{
    try {
        // The name is given without ".so", and the result is the folder holding that file, without
        // a trailing "/".
        Object().FindLibraryFolder("libsqlite");
        ADD_FAILURE() << "no folder holds libsqlite.so";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR : unable to find libsqlite folder");
    }
    // Each read of the unset resources folder logs one error, so counting these lines counts the
    // reads.
    size_t unsetReports = 0;
    for (const auto& line : mSink.lines)
        unsetReports += line.find("Resources Folder not yet defined") != std::string::npos;
    EXPECT_EQ(unsetReports, 2u) << "the resources folder is read for two candidates";

    mData.WriteFile("Ondrel/Shared/libthing.so");
    EXPECT_EQ(Object().FindLibraryFolder("libthing"), mData.Path() + "/Ondrel/Shared");

    // Next to the resources folder comes first.
    std::filesystem::create_directories(mData.Path() + "/pack/resources");
    Object().SetResourcesFolder(mData.Path() + "/pack/resources");
    mData.WriteFile("pack/Shared/libthing.so");
    EXPECT_EQ(Object().FindLibraryFolder("libthing"), mData.Path() + "/pack/resources/../Shared");
    // One level further up is tried as well: pack/resources/../../Shared is the Shared folder
    // directly in the temporary folder.
    mData.WriteFile("Shared/libother.so");
    EXPECT_EQ(Object().FindLibraryFolder("libother"), mData.Path() + "/pack/resources/../../Shared");
}

} // namespace
