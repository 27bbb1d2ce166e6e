// Listing sample banks and files below the samples root, and the names of copies.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "LogLines.h"
#include "SampleBrowser/SampleFolderListing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace Listing = Ondrel::JuceOndrelLib::SampleFolderListing;

// Keeps only the last path component, so expectations don't depend on where the temporary folder
// lies. The order is left alone, so comparing the result also checks the sorting.
std::vector<std::string> Names(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths)
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

TEST(SampleFolderListing, FilesFilteredByExtensionInByteOrder)
{
    TemporaryFolder folder;
    // The file named "wav" has no dot and so no extension; it would slip in if the filter compared
    // endings without the dot.
    for (const char* name : {"b.wav", "A.WAV", "a.wav", "c.aif", "notes.txt", "wav"})
        folder.WriteFile(name, "x");
    std::filesystem::create_directory(folder.Path() + "/d.wav"); // a folder, not a sample
    struct Case {
        std::string wildcard;
        std::vector<std::string> extensions;
        std::vector<std::string> listed;
    };
    // Extensions come out in lower case and match without regard to case, so "*.WAV" gives ".wav"
    // and still finds A.WAV. The empty pieces after "*.aif;;" are dropped.
    const Case cases[] = {
        {"*.wav", {".wav"}, {"A.WAV", "a.wav", "b.wav"}},
        {"*.WAV;*.aif", {".wav", ".aif"}, {"A.WAV", "a.wav", "b.wav", "c.aif"}},
        {"*.aif;;", {".aif"}, {"c.aif"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Listing::ExtensionsFromWildcard(c.wildcard), c.extensions) << c.wildcard;
        // The listing gets the expected extensions, not the parsed ones, so a parsing failure
        // doesn't also fail this check.
        EXPECT_EQ(Names(Listing::SampleFiles(folder.Path(), c.extensions)), c.listed) << c.wildcard;
    }
}

TEST(SampleFolderListing, SubfoldersSortedWithoutTheIgnoredOnes)
{
    TemporaryFolder folder;
    for (const char* name : {"b", "A", "a", "X", "Y", "x"})
        std::filesystem::create_directory(folder.Path() + "/" + name);
    folder.WriteFile("file.wav", "x");
    // In byte order every upper-case letter sorts before the lower-case ones, hence X and Y before
    // a. The plain file is left out.
    EXPECT_EQ(Listing::Subfolders(folder.Path(), {}), (std::vector<std::string>{"A", "X", "Y", "a", "b", "x"}));
    // Ignored names match by exact case: "X" goes, "x" stays.
    EXPECT_EQ(Listing::Subfolders(folder.Path(), {"X", "Y"}), (std::vector<std::string>{"A", "a", "b", "x"}));
}

TEST(SampleFolderListing, AFolderThatCannotBeReadIsLoggedNotThrown)
{
    LogLines log({"sample"});
    TemporaryFolder folder;
    const std::string gone = folder.Path() + "/gone";
    EXPECT_TRUE(Listing::SampleFiles(gone, {".wav"}).empty());
    EXPECT_TRUE(Listing::Subfolders(gone, {}).empty());
    // One line for each of the two calls. The assertion also stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_NE(log.Lines()[0].message.find(gone), std::string::npos);
}

TEST(SampleFolderListing, CopiesTakeTheFirstFreeNumber)
{
    TemporaryFolder folder;
    EXPECT_EQ(Listing::FreeFileName(folder.Path(), "a.wav"), "a.wav");
    // FreeFileName only proposes a name, so the test has to create each file itself before the
    // next number comes up.
    folder.WriteFile("a.wav");
    EXPECT_EQ(Listing::FreeFileName(folder.Path(), "a.wav"), "a(1).wav");
    folder.WriteFile("a(1).wav");
    EXPECT_EQ(Listing::FreeFileName(folder.Path(), "a.wav"), "a(2).wav");
    EXPECT_EQ(Listing::FreeFolderName(folder.Path(), "Loops"), "Loops");
    std::filesystem::create_directory(folder.Path() + "/My.Loops");
    // A folder name has no extension to preserve: the number goes after the whole name, not before
    // the dot as it does in "a(1).wav".
    EXPECT_EQ(Listing::FreeFolderName(folder.Path(), "My.Loops"), "My.Loops(1)");
}

} // namespace
