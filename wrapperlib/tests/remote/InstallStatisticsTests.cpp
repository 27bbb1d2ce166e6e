/*
 * Runs InstallStatistics::Send over a throwaway folder tree and checks which marker names reach
 * the callback and which files stay on disk. Each test gets a new root from the fixture, puts
 * markers into the Install folder, then calls the fixture's Send, which collects the reported
 * names in the order they arrive.
 */
#include "Remote/InstallStatistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::InstallStatistics;
namespace fs = std::filesystem;

// A product folder with its resources and the installer's folder beside them.
class InstallStatisticsTest : public ::testing::Test {
protected:
    InstallStatisticsTest()
    {
        std::string pattern = (fs::temp_directory_path() / "orvex-install-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern names the real folder only once
        // the call has succeeded.
        if (mkdtemp(pattern.data()) != nullptr)
            mRoot = pattern;
        fs::create_directories(mRoot / "Resources");
        fs::create_directories(Install());
    }
    ~InstallStatisticsTest() override
    {
        // With an error_code, a failed cleanup cannot throw out of the destructor and end the test
        // program.
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    fs::path Install() const { return mRoot / "Install"; }
    void Mark(const std::string& name) const { std::ofstream(Install() / name) << "ko"; }
    std::vector<std::string> Send(const std::string& resources) const
    {
        std::vector<std::string> events;
        InstallStatistics::Send(resources, [&](const std::string& marker) { events.push_back(marker); });
        return events;
    }

    fs::path mRoot;
};

TEST_F(InstallStatisticsTest, EachMarkerIsReportedInOrderAndRemoved)
{
    // Created in the reverse of the expected order, so creation order cannot explain the result.
    Mark("postdbc_ko.info");
    Mark("predbc_ko.info");
    Mark("other_ko.info");
    EXPECT_EQ(Send((mRoot / "Resources").string() + "/"), (std::vector<std::string>{"predbc_ko.info", "postdbc_ko.info"}));
    EXPECT_FALSE(fs::exists(Install() / "predbc_ko.info"));
    EXPECT_FALSE(fs::exists(Install() / "postdbc_ko.info"));
    EXPECT_TRUE(fs::exists(Install() / "other_ko.info"));
    EXPECT_TRUE(Send((mRoot / "Resources").string()).empty());
}

TEST_F(InstallStatisticsTest, AMarkerThatCannotBeRemovedIsReportedAndStays)
{
    // A directory with something in it cannot be deleted by a plain remove, whatever rights the
    // test runs with.
    fs::create_directories(Install() / "predbc_ko.info" / "inside");
    EXPECT_EQ(Send((mRoot / "Resources").string()), (std::vector<std::string>{"predbc_ko.info"}));
    EXPECT_TRUE(fs::exists(Install() / "predbc_ko.info"));
    EXPECT_TRUE(Send("").empty());
}

} // namespace
