// The column browser's tree: depths and positions, paths, the previous/next walk, the reorder, regroup and
// merge rules, and the refusal to give a leaf children.
#include "LogLines.h"

#include "ColumnBrowser/MCBTreeNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MCBTreeNode;
using Strings = std::vector<std::string>;
using Rule = MCBTreeNode::ReorderRule;
using Regroup = MCBTreeNode::RegroupAndRenameRule;

std::unique_ptr<MCBTreeNode> Leaf(const std::string& name)
{
    return std::make_unique<MCBTreeNode>(name, true);
}

// A folder holding the named leaves; a name ending in "/" is an empty folder.
std::unique_ptr<MCBTreeNode> Folder(const std::string& name, const Strings& children = {})
{
    auto folder = std::make_unique<MCBTreeNode>(name, false);
    for (const std::string& child : children)
        if (!child.empty() && child.back() == '/')
            folder->AddChild(std::make_unique<MCBTreeNode>(child.substr(0, child.size() - 1), false));
        else
            folder->AddChild(Leaf(child));
    return folder;
}

// A browser's root: depth -1, so that its children show in column 0.
std::unique_ptr<MCBTreeNode> Root()
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    root->SetDepth(-1);
    return root;
}

Strings Names(const MCBTreeNode& folder)
{
    Strings names;
    for (size_t i = 0; i < folder.GetChildCount(); ++i)
        names.emplace_back(folder.GetChild(i)->GetName());
    return names;
}

// Every node below the folder as "depth:name", depth first, checking the links on the way.
void Dump(const MCBTreeNode& folder, Strings& out)
{
    for (size_t i = 0; i < folder.GetChildCount(); ++i) {
        const MCBTreeNode* child = folder.GetChild(i);
        EXPECT_EQ(child->GetParent(), &folder);
        EXPECT_EQ(child->GetIndexInParent(), i);
        ASSERT_NE(folder.FindChild(child->GetName()), nullptr) << child->GetName(); // the last of a name
        EXPECT_EQ(folder.FindChild(child->GetName())->GetName(), child->GetName());
        EXPECT_EQ(child->GetDepth(), folder.GetDepth() + 1);
        out.push_back(std::to_string(child->GetDepth()) + ":" + std::string(child->GetName()));
        Dump(*child, out);
    }
}

Strings Dump(const MCBTreeNode& folder)
{
    Strings out;
    Dump(folder, out);
    return out;
}

TEST(MCBTreeNode, DepthsPositionsAndPaths)
{
    auto root = Root();
    root->AddChild(Leaf("fresh"));
    EXPECT_EQ(root->GetChild(0)->GetDepth(), 0);

    // A subtree built apart takes depths that follow its new parent, however deep.
    auto outer = Folder("outer");
    auto middle = Folder("middle", {"x"});
    middle->AddChild(Folder("inner", {"deep"}));
    outer->AddChild(std::move(middle));
    root->AddChild(std::move(outer));
    EXPECT_EQ(Dump(*root), (Strings{"0:fresh", "0:outer", "1:middle", "2:x", "2:inner", "3:deep"}));
    EXPECT_EQ(root->FindByPath("outer/middle/inner/deep")->GetIndexPath(), (std::vector<size_t>{1, 0, 1, 0}));

    EXPECT_EQ(root->FindByPath("outer//middle/"), root->FindByPath("outer/middle"));
    EXPECT_NE(root->FindByPath("outer/middle"), nullptr);
    EXPECT_EQ(root->FindByPath(""), root.get());
    EXPECT_EQ(root->FindByPath("Outer/middle"), nullptr) << "names compare exactly";
    EXPECT_EQ(root->FindByPath("outer/middle/x")->GetPath(), "outermiddlex") << "components join without separator";
    EXPECT_EQ(root->FindByPath("outer/middle/inner")->GetFirstLeaf()->GetName(), "deep");
    EXPECT_TRUE(root->AnyOf([](const MCBTreeNode& n) { return n.GetName() == "deep"; }));
    EXPECT_FALSE(root->FindByPath("outer")->AnyOf([](const MCBTreeNode& n) { return n.GetName() == "outer"; }))
        << "the node itself is not tested";

    auto four = Folder("four", {"a", "b", "c", "d"});
    four->RemoveChild(7);
    EXPECT_EQ(Names(*four), (Strings{"a", "b", "c", "d"}));
    four->RemoveChild(1);
    EXPECT_EQ(Names(*four), (Strings{"a", "c", "d"}));
    EXPECT_EQ(four->FindChild("b"), nullptr);
    Dump(*four); // positions 0, 1, 2 and the index checked

    auto mixed = Folder("mixed", {"a", "empty/", "b"});
    mixed->RemoveEmptyChildren();
    EXPECT_EQ(Names(*mixed), (Strings{"a", "b"}));
    Dump(*mixed);
}

TEST(MCBTreeNode, ALeafTakesNoChildren)
{
    LogLines log({"gui"});
    auto leaf = Leaf("leaf");
    EXPECT_THROW(
        {
            try {
                leaf->AddChild(Leaf("child"));
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "!IsLeaf()");
                throw;
            }
        },
        std::logic_error);
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLines::Line& line = log.Lines()[0];
    EXPECT_EQ(line.category, "gui");
    EXPECT_EQ(line.level, "error");
    EXPECT_EQ(line.message.rfind("assert fail  => !IsLeaf()\nat file : ", 0), 0u) << line.message;
    EXPECT_NE(line.message.find("\nMCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)"),
              std::string::npos)
        << line.message;
    EXPECT_EQ(leaf->GetChildCount(), 0u);
}

// root: A [a1 a2], B [], shallow, C [c1 c2 c3], D [empty/].
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Root();
        root->AddChild(Folder("A", {"a1", "a2"}));
        root->AddChild(Folder("B"));
        root->AddChild(Leaf("shallow"));
        root->AddChild(Folder("C", {"c1", "c2", "c3"}));
        root->AddChild(Folder("D", {"empty/"}));
    }
    MCBTreeNode* At(const std::string& path) { return root->FindByPath(path); }
    static std::string Name(const MCBTreeNode* node) { return node == nullptr ? "null" : std::string(node->GetName()); }

    std::unique_ptr<MCBTreeNode> root;
};

TEST_F(WalkTest, StepsStayInTheirFolderWithRotationAndCrossFoldersWithout)
{
    struct Case {
        std::string from;
        bool forward, rotate;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"A/a1", false, true, "a2"},    // rotation wraps inside the folder
        {"A/a1", false, false, "c3"},   // the last item at that depth of the last non-empty folder
        {"A/a2", true, true, "a1"},
        {"A/a2", true, false, "shallow"}, // the empty folder B is passed over, the shallower leaf is an item
        {"C/c3", true, false, "a1"},    // past the last item of the tree, the first
        {"C/c1", false, false, "shallow"},
        {"C/c3", false, true, "c2"},
        {"C/c2", true, false, "c3"},
        {"A", true, false, "shallow"},  // a shallower leaf between folders is an item
        {"shallow", true, false, "C"},
    };
    for (const Case& c : cases) {
        MCBTreeNode* from = At(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        EXPECT_EQ(Name(c.forward ? from->GetNextNode(c.rotate) : from->GetPreviousNode(c.rotate)), c.expected)
            << c.from << (c.forward ? " next" : " previous") << (c.rotate ? " rotating" : "");
    }
}

TEST_F(WalkTest, NavigateCountsStepsAndDescendsToALeaf)
{
    EXPECT_EQ(MCBTreeNode::Navigate(At("A/a1"), 0, true, false, false), At("A/a1"));
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("A/a1"), 3, true, false, false)), "C");
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("A/a1"), 3, true, false, true)), "c1");
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("A"), 1, true, false, false)), "shallow");
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("shallow"), 1, true, false, true)), "c1");
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("shallow"), 1, false, false, true)), "a2");
    EXPECT_EQ(Name(MCBTreeNode::Navigate(At("A/a1"), 5, true, true, false)), "a2");
}

TEST(MCBTreeNode, RandomLeafComesFromTheStartNodes)
{
    auto root = Root();
    root->AddChild(Folder("A", {"a1", "a2"}));
    root->AddChild(Folder("B", {"b1"}));
    root->AddChild(Folder("E"));
    std::srand(7);
    for (int i = 0; i < 20; ++i) {
        const MCBTreeNode* leaf = root->GetRandomLeaf({root->FindByPath("A")});
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->GetParent(), root->FindByPath("A"));
    }
    EXPECT_EQ(root->GetRandomLeaf({root->FindByPath("E")}), nullptr);
    EXPECT_EQ(root->GetRandomLeaf({}), nullptr);
}

TEST(MCBTreeNode, ReorderRulesMoveDeleteAndEmptyFolders)
{
    auto root = Root();
    root->AddChild(Folder("Keys", {"a", "b", "x", "c", "y"}));
    root->AddChild(Folder("Drums", {"kick", "snare"}));
    root->AddChild(Folder("Old", {"gone", "kept"}));
    root->ApplyReorderRules({
        Rule{"Keys", {{"c", "Keys"}, {"a", "Keys"}, {"b", "Keys"}}},
        Rule{"Old", {{"gone", "##LEGACY"}}},
        Rule{"##ROOT", {{"Drums/*", "Perc"}}},
        Rule{"Missing", {{"a", "Keys"}}},
        Rule{"Keys", {{"x", "Keys/Inner"}}},
        Rule{"##ROOT", {{"Keys", "Keys/Sub"}}}, // nothing moves into itself or below itself

    });
    EXPECT_EQ(Names(*root->FindByPath("Keys")), (Strings{"y", "c", "a", "b", "Inner"}));
    EXPECT_EQ(Names(*root->FindByPath("Old")), (Strings{"kept"}));
    EXPECT_EQ(root->FindByPath("##LEGACY"), nullptr);
    EXPECT_EQ(root->FindByPath("Drums"), nullptr) << "the emptied source folder goes";
    EXPECT_EQ(Names(*root->FindByPath("Perc")), (Strings{"kick", "snare"}));
    EXPECT_TRUE(root->FindByPath("Perc/kick")->mPathIsAbsolute);
    EXPECT_EQ(root->FindByPath("Perc/kick")->GetPathComponent(), "Drums/kick");
    EXPECT_NE(root->FindByPath("Keys/Inner/x"), nullptr);
    EXPECT_EQ(root->FindByPath("Keys/Sub"), nullptr);
    Dump(*root);
}

TEST(MCBTreeNode, RegroupRulesMoveAndRenameByPrefix)
{
    auto root = Root();
    root->AddChild(Folder("Synth", {"Bass Deep", "Bass Fat", "Lead", "Bass"}));
    root->ApplyRegroupAndRenameRules({Regroup{"Synth", {{"Basses", "Bass"}}}, Regroup{"Nowhere", {{"X", ""}}}});
    EXPECT_EQ(Names(*root->FindByPath("Synth")), (Strings{"Lead"}));
    EXPECT_EQ(Names(*root->FindByPath("Basses")), (Strings{"Deep", "Fat", "Bass"}))
        << "a child named like the whole prefix keeps its name";
    Dump(*root);
}

TEST(MCBTreeNode, MergeSplitsLeavesOnTheDelimiterAtEveryLevel)
{
    auto root = Root();
    root->AddChild(Folder("Pack", {"Intro", "Bass - Deep", "Lead - Saw - Soft", "bass - Fat", "Lead - Saw"}));
    MCBTreeNode::MergeContext merge{" - ", root.get()};
    root->Visit(&merge, &MCBTreeNode::MergeSimilarLeaves);
    EXPECT_EQ(Dump(*root), (Strings{"0:Pack", "1:Intro", "1:Bass", "2:Deep", "2:Fat", "1:Lead", "2:Saw", "2:Saw",
                                    "3:Soft"}));

    // A leaf of the root named like a prefix cannot take the group: a folder of its own is made.
    auto other = Root();
    other->AddChild(Leaf("Pad"));
    other->AddChild(Leaf("Pad - Warm"));
    MCBTreeNode::MergeContext otherMerge{" - ", other.get()};
    other->Visit(&otherMerge, &MCBTreeNode::MergeSimilarLeaves);
    EXPECT_EQ(Dump(*other), (Strings{"0:Pad", "0:Pad", "1:Warm"}));
}

} // namespace
