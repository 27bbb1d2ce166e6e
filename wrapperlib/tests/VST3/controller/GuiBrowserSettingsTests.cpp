// What the start-up takes from the GUI description file for the preset browser: the kept copy serves
// further instances while the file keeps its size and write time; a changed file is read again.
#include "VST3/controller/GuiBrowserSettings.h"

#include "../../../../basictools/tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Ondrel::WrapperLib::GuiBrowserSettings;

TEST(GuiBrowserSettings, ReadsTheBrowserNodesOfTheFile)
{
    struct Case {
        const char* what;
        const char* text;
        bool hasRootNode;
        bool parsed;
        bool hasDatabaseNode;
        const char* instruments; // nullptr: none
    };
    const Case cases[] = {
        {"instrument list", "<rootnode><database instruments='Orvex V3, Other'/></rootnode>", true, true, true,
         "Orvex V3, Other"},
        {"database node without a list", "<rootnode><database/></rootnode>", true, true, true, nullptr},
        {"no database node", "<rootnode><window/></rootnode>", true, true, false, nullptr},
        {"not the top-level node", "<other><database instruments='x'/></other>", false, false, false, nullptr},
    };
    TemporaryFolder folder;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const GuiBrowserSettings settings = GuiBrowserSettings::Of(folder.WriteFile(std::string(item.what) + ".xml", item.text));
        EXPECT_EQ(settings.hasRootNode, item.hasRootNode);
        EXPECT_EQ(settings.parsed, item.parsed);
        EXPECT_EQ(settings.hasDatabaseNode, item.hasDatabaseNode);
        EXPECT_EQ(settings.instruments.has_value(), item.instruments != nullptr);
        if (item.instruments != nullptr && settings.instruments) {
            EXPECT_EQ(*settings.instruments, item.instruments);
        }
    }
    EXPECT_FALSE(GuiBrowserSettings::Of(folder.Path() + "/absent.xml").hasRootNode);
    // A file that names the node but does not parse stops the start, as the reader does.
    EXPECT_ANY_THROW(GuiBrowserSettings::Of(folder.WriteFile("broken.xml", "<rootnode><database instruments='x'")));
}

TEST(GuiBrowserSettings, TheKeptCopyServesUntilTheFileChanges)
{
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("gui.xml", "<rootnode><database instruments='AAAA'/></rootnode>");
    ASSERT_EQ(*GuiBrowserSettings::Of(path).instruments, "AAAA");
    // Other contents of the same size and time: the kept copy, not read again.
    const fs::file_time_type time = fs::last_write_time(path);
    std::ofstream(path, std::ios::trunc) << "<rootnode><database instruments='BBBB'/></rootnode>";
    fs::last_write_time(path, time);
    EXPECT_EQ(*GuiBrowserSettings::Of(path).instruments, "AAAA");
    // A new write time, or another size: read again.
    fs::last_write_time(path, time + std::chrono::seconds(2));
    EXPECT_EQ(*GuiBrowserSettings::Of(path).instruments, "BBBB");
    std::ofstream(path, std::ios::trunc) << "<rootnode><database instruments='CC'/></rootnode>";
    EXPECT_EQ(*GuiBrowserSettings::Of(path).instruments, "CC");
    // Another file is another question, and the first one's copy is not taken for it.
    const std::string other = folder.WriteFile("other.xml", "<rootnode><database instruments='DD'/></rootnode>");
    EXPECT_EQ(*GuiBrowserSettings::Of(other).instruments, "DD");
    EXPECT_EQ(*GuiBrowserSettings::Of(path).instruments, "CC");
}

} // namespace
