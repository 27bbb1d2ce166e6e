#include "files/CaseChecker.h"
#include "log/CException.h"
#include "GuiTestSupport.h"
#include "files/ValidateConfigName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using Ondrel::JuceOndrelLib::CaseChecker;
using Ondrel::JuceOndrelLib::ValidateConfigName;

namespace {

// A real folder "<tmp>/res/img/a.png", listed through a seam that can show
// "img" as "Img" (a disk that ignores letter case and stores "Img").
class CaseCheckerTest : public testing::Test {
protected:
    CaseCheckerTest()
    {
        mFile = mFolder.WriteFile("res/img/a.png", "png");
        mCanonicalFolder = std::filesystem::canonical(mFolder.Path()).string();
        mChecker.SetFolderListing([this](const std::string& folder) {
            ++mListings;
            auto names = CaseChecker::ListFolder(folder);
            for (std::string& name : names) {
                if (mRenameImg && name == "img")
                    name = "Img";
            }
            return names;
        });
    }

    TemporaryFolder mFolder;
    std::string mFile;
    std::string mCanonicalFolder;
    CaseChecker mChecker;
    int mListings = 0;
    bool mRenameImg = true;
};


} // namespace

TEST_F(CaseCheckerTest, WrongCaseIsLoggedAndThrownWithThePathUpToTheElement)
{
    GuiLogRecorder log;
    mChecker.SetEnabled(true);
    const std::string expected =
        "Path " + mCanonicalFolder + "/res/img doesn't have the right case: expected Img";
    EXPECT_EQ(CExceptionMessage([&] { mChecker.CheckCase(mFile); }), expected);
    EXPECT_EQ(log.CountGui("error", expected), 1u) << log.All();
    EXPECT_TRUE(mChecker.VerifiedPaths().empty());
    // A failed path is verified again on its next use.
    const int listingsAfterFirst = mListings;
    EXPECT_THROW(mChecker.CheckCase(mFile), Ondrel::CException);
    EXPECT_GT(mListings, listingsAfterFirst);
}

TEST_F(CaseCheckerTest, DisabledCheckListsNothingAndAVerifiedPathIsListedOnce)
{
    mChecker.CheckCase(mFile);
    EXPECT_EQ(mListings, 0);

    mRenameImg = false;
    mChecker.SetEnabled(true);
    mChecker.CheckCase(mFile);
    const int listings = mListings;
    EXPECT_GT(listings, 0);
    EXPECT_EQ(mChecker.VerifiedPaths().count(mFile), 1u);
    mChecker.CheckCase(mFile);
    EXPECT_EQ(mListings, listings);

    // Switching off forgets; Clear does too.
    mChecker.SetEnabled(false);
    EXPECT_TRUE(mChecker.VerifiedPaths().empty());
    mChecker.SetEnabled(true);
    mChecker.CheckCase(mFile);
    mChecker.Clear();
    EXPECT_TRUE(mChecker.VerifiedPaths().empty());
}

TEST_F(CaseCheckerTest, RealDiskPassesMissingPathsFailInBoostAndLinksAreFollowed)
{
    EXPECT_NO_THROW(CaseChecker::VerifyPathCase(mFile));
    // Relative paths are taken against the working directory.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path());
    EXPECT_NO_THROW(CaseChecker::VerifyPathCase("res/./img/../img/a.png"));
    std::filesystem::current_path(previous);
    // On this case-sensitive disk a wrongly cased path never gets to the comparison.
    EXPECT_THROW(CaseChecker::VerifyPathCase(mFolder.Path() + "/res/Img/a.png"), std::runtime_error);
    EXPECT_THROW(CaseChecker::VerifyPathCase(mFolder.Path() + "/res/missing.png"), std::runtime_error);

    // A link is verified on its target, whose name is checked.
    std::filesystem::create_directory_symlink(mFolder.Path() + "/res/img", mFolder.Path() + "/link");
    EXPECT_NO_THROW(CaseChecker::VerifyPathCase(mFolder.Path() + "/link/a.png"));
    EXPECT_EQ(CExceptionMessage([&] { CaseChecker::VerifyPathCase(mFolder.Path() + "/link/a.png", [](const std::string& f) {
                  auto names = CaseChecker::ListFolder(f);
                  for (std::string& name : names)
                      if (name == "img")
                          name = "IMG";
                  return names;
              }); }),
              "Path " + mCanonicalFolder + "/res/img doesn't have the right case: expected IMG");
}

TEST_F(CaseCheckerTest, AnElementMissingFromTheListingIsAnInternalError)
{
    const std::string message = CExceptionMessage([&] {
        CaseChecker::VerifyPathCase(mFile, [](const std::string&) { return std::vector<std::string>{}; });
    });
    EXPECT_EQ(message.rfind("Internal error: path doesn't exist: /", 0), 0u) << message;
}

TEST(ValidateConfigNameTest, Table)
{
    struct Case {
        std::string name;
        int maxLength;
        bool valid;
        std::string message;
    };
    const std::string length0 = "The name's length cannot exceed 0 characters";
    const std::string badCharacters = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
    const Case cases[] = {
        {"abc", 0, false, length0},
        {"", 0, false, "Please enter a name for this config"},
        {"caf\xc3\xa9", 20, false, badCharacters},
        {"bad/name:with*chars", 5, false, "The name's length cannot exceed 5 characters"},
        {"tab\there", 20, false, badCharacters},
        {"A b(1)&'[x]", 11, true, "untouched"},
        {"Zz09._- (){}[]&'", 64, true, "untouched"},
    };
    for (const Case& item : cases) {
        std::string message = "untouched";
        EXPECT_EQ(ValidateConfigName(item.name, item.maxLength, message), item.valid) << item.name;
        EXPECT_EQ(message, item.message) << item.name;
    }
}
