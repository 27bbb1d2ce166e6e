// The browser's rule files: reading them (fields, ill-formed lines, bounds on hostile files), the four reshaping
// steps and their order, and the candidates of a random pick.
#include "../../basictools/tests/TemporaryFolder.h"
#include "LogLines.h"
#include "TreeShape.h"

#include "ColumnBrowser/MCBRuleFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MCBRuleFiles;
using Ondrel::JuceOndrelLib::MCBTreeNode;

using RuleFolder = TemporaryFolder;

struct StepCase {
    const char* what;
    const char* tree;
    MCBRuleFiles::Settings settings;
    const char* fileContent; // written under every file name the settings use
    const char* expected;
};

class RuleSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(RuleSteps, ReshapeTheTree)
{
    const StepCase& c = GetParam();
    RuleFolder folder;
    for (const std::string* name : {&c.settings.reorderFile, &c.settings.unlistedContentFile,
                                    &c.settings.regroupAndRenameFile})
        if (!name->empty())
            folder.WriteFile(*name, c.fileContent);
    const auto root = TreeShape::Parse(c.tree);
    MCBRuleFiles::Apply(*root, c.settings, folder.Path());
    EXPECT_EQ(c.expected, TreeShape::Of(*root)) << c.what;
}

MCBRuleFiles::Settings Reorder(bool legacy = false)
{
    MCBRuleFiles::Settings s;
    s.reorderFile = "reorder.txt";
    s.legacyActivated = legacy;
    return s;
}

MCBRuleFiles::Settings Unlisted(const char* category)
{
    MCBRuleFiles::Settings s;
    s.unlistedContentFile = "unlisted.txt";
    s.unlistedContentCategory = category;
    return s;
}

MCBRuleFiles::Settings Regroup()
{
    MCBRuleFiles::Settings s;
    s.regroupAndRenameFile = "regroup.txt";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    MCBRuleFiles, RuleSteps,
    ::testing::Values(
        StepCase{"a node and a folder's children move into a new folder, the emptied folder goes",
                 "Pads(p1),Bass(b1,b2),Solo", Reorder(), "Pads;##ROOT;Keys\nBass/*;##ROOT;Keys\n",
                 "Solo,Keys(Pads(p1),b1,b2)"},
        StepCase{"lines naming the folder as destination set the order", "Keys(A,B,C)", Reorder(),
                 "B;Keys;Keys\nA;Keys;Keys\n", "Keys(C,B,A)"},
        StepCase{"a legacy destination deletes while the flag is off", "Old(o),New(n)", Reorder(false),
                 "Old;##ROOT;##LEGACY\n", "New(n)"},
        StepCase{"a legacy destination is skipped while the flag is on", "Old(o),New(n)", Reorder(true),
                 "Old;##ROOT;##LEGACY\n", "Old(o),New(n)"},
        StepCase{"empty fields do not count: a;;b;c has three", "x(a),b()", Reorder(), "a;;x;;Keys;extra\n",
                 "Keys(a)"},
        StepCase{"an ill-formed line is skipped, the others apply", "Keys(A,B)", Reorder(),
                 "A;Keys\nA;Keys;Keys\n", "Keys(B,A)"},
        StepCase{"unlisted top-level nodes move into the category in their order", "Pads(p),Keys(k),Lead(l),Bass(b)",
                 Unlisted("Other"), "Keys\nBass\n", "Keys(k),Bass(b),Other(Pads(p),Lead(l))"},
        StepCase{"the category folder itself stays in place", "Other(o),Lead(l),Keys(k)", Unlisted("Other"),
                 "Keys\n", "Other(o,Lead(l)),Keys(k)"},
        StepCase{"regroup moves and renames by prefix", "Drums(Kit_808,Kit_909,Snare)", Regroup(),
                 "Drums;Drums/Kits;Kit\n", "Drums(Snare,Kits(808,909))"},
        StepCase{"a regroup line of four fields is ill-formed", "Drums(Kit_808)", Regroup(),
                 "Drums;Drums/Kits;Kit;x\n", "Drums(Kit_808)"},
        StepCase{"a regroup rule on a missing folder is skipped", "Drums(Kit_808)", Regroup(),
                 "Nope;Drums/Kits;Kit\n", "Drums(Kit_808)"}));

TEST(MCBRuleFiles, IllFormedLinesAreLoggedWithTheFileAndTheLine)
{
    RuleFolder folder;
    const std::string reorder = folder.WriteFile("reorder.txt", "A;Keys\na;;b;c\n");
    const std::string regroup = folder.WriteFile("regroup.txt", "a;b;c;d\n");
    LogLines log;
    EXPECT_EQ(1U, MCBRuleFiles::ReadReorderLeavesFile(reorder, false).size());
    EXPECT_TRUE(MCBRuleFiles::ReadRegroupAndRenameFile(regroup).empty());
    ASSERT_EQ(2U, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "warning", "", "File " + reorder + " has an ill-formed line: A;Keys"));
    EXPECT_TRUE(LineIs(log.Lines()[1], "gui", "warning", "", "File " + regroup + " has an ill-formed line: a;b;c;d"));
}

TEST(MCBRuleFiles, RulesGatherByFolderInOrderOfFirstAppearance)
{
    RuleFolder folder;
    const std::string path = folder.WriteFile("reorder.txt", "a;F;X\nb;G;Y\nc;F;Z\n");
    const auto rules = MCBRuleFiles::ReadReorderLeavesFile(path, false);
    ASSERT_EQ(2U, rules.size());
    EXPECT_EQ("F", rules[0].folderPath);
    ASSERT_EQ(2U, rules[0].moves.size());
    EXPECT_EQ("a", rules[0].moves[0].source);
    EXPECT_EQ("Z", rules[0].moves[1].destinationPath);
    EXPECT_EQ("G", rules[1].folderPath);
}

TEST(MCBRuleFiles, FieldsDropEmptiesAndKeepSpaces)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ((Fields{"a", "b", "c"}), MCBRuleFiles::SplitFields(";a;;b;c;"));
    EXPECT_EQ((Fields{" a ", "b\r"}), MCBRuleFiles::SplitFields(" a ;b\r"));
    EXPECT_TRUE(MCBRuleFiles::SplitFields(";;;").empty());
    EXPECT_TRUE(MCBRuleFiles::SplitFields("").empty());
}

TEST(MCBRuleFiles, AMissingUnlistedFileMakesEveryTopLevelNodeUnlisted)
{
    RuleFolder folder;
    const auto root = TreeShape::Parse("Pads(p),Keys(k)");
    LogLines log;
    MCBRuleFiles::Apply(*root, Unlisted("Other"), folder.Path());
    EXPECT_EQ("Other(Pads(p),Keys(k))", TreeShape::Of(*root));
    ASSERT_EQ(1U, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "warning", "", "Unable to open file: " + folder.Path() + "/unlisted.txt"));
}

TEST(MCBRuleFiles, TheStepsRunAsMergeReorderUnlistedRegroup)
{
    // Each step works on what the one before made: the reorder moves the merged folder Lead, the unlisted step
    // keeps Keys (filled by the reorder) and moves Drums, the regroup works inside the folder the unlisted
    // step made.
    RuleFolder folder;
    folder.WriteFile("reorder.txt", "Lead;##ROOT;Keys\n");
    folder.WriteFile("unlisted.txt", "Keys\n");
    folder.WriteFile("regroup.txt", "Other/Drums;Other/Kits;Kit\n");
    MCBRuleFiles::Settings settings = Unlisted("Other");
    settings.mergeDelimiter = " - ";
    settings.reorderFile = "reorder.txt";
    settings.regroupAndRenameFile = "regroup.txt";
    const auto root = TreeShape::Parse("Lead - A,Lead - B,Keys(k),Drums(Kit_808)");
    MCBRuleFiles::Apply(*root, settings, folder.Path());
    const std::string shape = TreeShape::Of(*root);
    EXPECT_EQ("Keys(k,Lead(A,B)),Other(Drums(),Kits(808))", shape);
}

TEST(MCBRuleFiles, HostileFilesAreBounded)
{
    RuleFolder folder;
    LogLines log;
    std::vector<std::string> lines;
    const auto collect = [&](const std::string& line) { lines.push_back(line); };

    // A line beyond the length bound is dropped; the lines around it, empty ones and '\r' included, are kept.
    const std::string longLine(MCBRuleFiles::kMaxLineLength + 1, 'x');
    EXPECT_TRUE(MCBRuleFiles::ForEachLineOfFile(folder.WriteFile("long.txt", "a\r\n" + longLine + "\n\nb"), collect));
    EXPECT_EQ((std::vector<std::string>{"a\r", "", "b"}), lines);

    // Reading stops at the line bound.
    lines.clear();
    std::string many;
    for (size_t i = 0; i <= MCBRuleFiles::kMaxLines; ++i)
        many += "l\n";
    EXPECT_TRUE(MCBRuleFiles::ForEachLineOfFile(folder.WriteFile("many.txt", many), collect));
    EXPECT_EQ(MCBRuleFiles::kMaxLines, lines.size());

    // A file beyond the size bound, a folder and a missing file give no line.
    lines.clear();
    const std::string big = folder.WriteFile("big.txt", std::string(MCBRuleFiles::kMaxFileSize + 1, '\n'));
    EXPECT_FALSE(MCBRuleFiles::ForEachLineOfFile(big, collect));
    EXPECT_FALSE(MCBRuleFiles::ForEachLineOfFile(folder.Path(), collect));
    EXPECT_FALSE(MCBRuleFiles::ForEachLineOfFile(folder.Path() + "/none.txt", collect));
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(5U, log.Lines().size()) << log.Dump();
    for (const LogLines::Line& line : log.Lines())
        EXPECT_EQ("warning", line.level) << line.message;
    EXPECT_TRUE(LineIs(log.Lines()[4], "gui", "warning", "", "Unable to open file: " + folder.Path() + "/none.txt"));
}

struct RandomCase {
    const char* what;
    const char* restriction; // nullptr: no restriction file attribute
    const char* current;     // path of the current node; empty: none
    std::vector<std::string> candidates;
};

class RandomCandidates : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomCandidates, FollowTheRestrictionLines)
{
    const RandomCase& c = GetParam();
    RuleFolder folder;
    folder.WriteFile("random.txt", c.restriction != nullptr ? c.restriction : "");
    const auto root = TreeShape::Parse("Keys(k),Pads(p),Bass(b),Lead(l)");
    const MCBTreeNode* current = *c.current != '\0' ? root->FindByPath(c.current) : nullptr;
    LogLines log;
    const auto found =
        MCBRuleFiles::GetRandomCandidates(*root, current, c.restriction != nullptr ? "random.txt" : "", folder.Path());
    std::vector<std::string> names;
    for (const MCBTreeNode* node : found)
        names.push_back(node == root.get() ? "<root>" : std::string(node->GetName()));
    EXPECT_EQ(c.candidates, names) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MCBRuleFiles, RandomCandidates,
    ::testing::Values(
        RandomCase{"the line naming the category, unknown names ignored", "Keys;Pads;Unknown\n", "Pads/p",
                   {"Keys", "Pads"}},
        RandomCase{"a category no line names draws from the whole tree", "Keys;Pads;Unknown\n", "Bass/b", {"<root>"}},
        RandomCase{"every line naming the category adds its names", "Keys;Pads\nLead;;Pads\n", "Pads/p",
                   {"Keys", "Pads", "Lead", "Pads"}},
        RandomCase{"without a current node the whole tree", "Keys;Pads\n", "", {"<root>"}},
        RandomCase{"without the attribute the whole tree", nullptr, "Pads/p", {"<root>"}}));

TEST(MCBRuleFiles, ARandomPickComesFromTheCandidates)
{
    const auto root = TreeShape::Parse("Keys(k1,k2),Pads(p1),Bass(b1),Empty()");
    std::srand(7);
    for (int i = 0; i < 50; ++i) {
        const MCBTreeNode* leaf = root->GetRandomLeaf({root->FindChild("Keys"), root->FindChild("Pads")});
        ASSERT_NE(nullptr, leaf);
        EXPECT_NE("Bass", leaf->GetParent()->GetName());
    }
    EXPECT_EQ(nullptr, root->GetRandomLeaf({root->FindChild("Empty")}));
}

} // namespace
