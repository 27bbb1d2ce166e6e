// The test host's --help lists what the README documents of it.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include "BuildTreePath.h"

namespace {

// The README's test host section (up to the next heading: the remote console's own program has
// options of its own), and every other line that runs the test host.
std::string TestHostSection()
{
    std::ifstream in(OrvexTest::BuildTreePath(ORVEX_README_PATH));
    std::string line;
    std::string section;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0)
            inside = line == "## Test host";
        if (inside || line.find("orvexhost ") != std::string::npos)
            section += line + "\n";
    }
    return section;
}

TEST(HostHelp, ListsEveryCommandAndOptionTheReadmeDocuments)
{
    const std::string section = TestHostSection();
    ASSERT_FALSE(section.empty()) << "no test host section in " << OrvexTest::BuildTreePath(ORVEX_README_PATH);
    const CommandRun help = Host("--help");
    ASSERT_EQ(help.status, 0) << help.output;
    std::set<std::string> documented;
    const std::regex option("--[a-z][a-z-]*");
    std::istringstream lines(section);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("xdotool") != std::string::npos) // its own options
            continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator(); ++it)
            documented.insert(it->str());
    }
    ASSERT_GT(documented.size(), 15u);
    for (const std::string& name : documented)
        EXPECT_NE(help.output.find(name), std::string::npos) << name << " is documented but not in --help";
    const std::regex command("orvexhost ([a-z]+) ");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), command); it != std::sregex_iterator(); ++it)
        EXPECT_NE(help.output.find("  " + (*it)[1].str() + " <bundle>"), std::string::npos)
            << (*it)[1].str() << " is documented but not in --help";
}

} // namespace
