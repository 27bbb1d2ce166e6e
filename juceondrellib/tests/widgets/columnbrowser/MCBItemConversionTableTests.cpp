// The item conversion file: its field rules, the first line of an identifier winning, where the file is
// looked for, and the error line of a broken file that keeps what was read.
#include "GuiFixtures.h"
#include "LogLines.h"
#include "files/Resources.h"
#include "widgets/columnbrowser/MCBItemConversionTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MCBItemConversionTable;

TEST(MCBItemConversionTable, LinesAreCutAtEverySemicolonAndNothingIsTrimmed)
{
    struct Case {
        std::string line;
        bool accepted;
        std::string key, image, icon;
    };
    const std::vector<Case> cases{
        {"bass;;", false, "", "", ""},            // the final ";" starts no third field
        {"bass;;x", true, "bass", "", "x"},       // an empty image name: the identifier is used
        {"pad;a;b;extra", true, "pad", "a", "b"}, // fields after the third are ignored
        {";a;b", false, "", "", ""},              // no identifier
        {"", false, "", "", ""},
        {"lead;l;icon\r", true, "lead", "l", "icon\r"},
        {" sub ; s ; i ", true, " sub ", " s ", " i "},
    };
    for (const Case& c : cases) {
        MCBItemConversionTable table;
        EXPECT_EQ(table.AddLine(c.line), c.accepted) << c.line;
        if (!c.accepted) {
            EXPECT_TRUE(table.mImageNames.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(table.mImageNames.at(c.key), c.image) << c.line;
        EXPECT_EQ(table.mIconNames.at(c.key), c.icon) << c.line;
    }
    EXPECT_EQ(MCBItemConversionTable::SplitLine("a;;b;"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(MCBItemConversionTable, TheFirstLineOfAnIdentifierWinsAndCaseMatters)
{
    ResourceFolderFixture resources;
    resources.Write("conv.txt", "pad;a;a\npad;b;b\nBass;x;y\n");
    MCBItemConversionTable table;
    table.Load("conv.txt"); // a plain name is looked up in the resource folders
    EXPECT_EQ(table.mImageNames.at("pad"), "a");
    EXPECT_EQ(table.mIconNames.at("pad"), "a");
    EXPECT_EQ(table.mImageNames.count("bass"), 0u);
    // A second load adds nothing for identifiers already present.
    resources.Write("conv.txt", "pad;c;c\nkeys;k;k\n");
    table.Load("conv.txt");
    EXPECT_EQ(table.mImageNames.at("pad"), "a");
    EXPECT_EQ(table.mImageNames.at("keys"), "k");
}

TEST(MCBItemConversionTable, TheSharedImagesFolderIsNamedByItsConstant)
{
    const std::string shared =
        CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel/Shared/gx8_images";
    std::filesystem::create_directories(shared);
    std::ofstream(shared + "/conv.txt") << "drum;d;dd\n";
    MCBItemConversionTable table;
    table.Load("IMG_SHARED_PATH_GX8conv.txt");
    std::filesystem::remove_all(shared);
    EXPECT_EQ(table.mIconNames.at("drum"), "dd");
    // Missing files are ignored quietly.
    table.Load("no-such-conv.txt");
    EXPECT_EQ(table.mIconNames.size(), 1u);
}

TEST(MCBItemConversionTable, ABrokenFileIsReportedAndKeepsTheLinesBefore)
{
    ResourceFolderFixture resources;
    const std::string path =
        resources.Write("conv.txt", "pad;a;a\n" + std::string(MCBItemConversionTable::kMaxLineLength + 1, 'x') +
                                        "\nkeys;k;k\n");
    LogLines log({"gui"});
    MCBItemConversionTable table;
    table.Load(path);
    EXPECT_EQ(table.mImageNames.count("pad"), 1u);
    EXPECT_EQ(table.mImageNames.count("keys"), 0u);
    bool logged = false;
    for (const LogLines::Line& line : log.Lines())
        logged |= line.category == "gui" && line.level == "error" &&
                  line.message == "The item conversion file is not valid " + path;
    EXPECT_TRUE(logged) << log.Dump();
}

} // namespace
