// The browser's random pick and deletion on a fixture tree: where the selection goes when the current item is
// deleted, a refused deletion, the confirmation popup and a tree rebuilt while it waits, and the random pick
// within the restriction file's categories.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "MessagePopupTestSupport.h"
#include "ColumnBrowser/TreeShape.h"
#include "ColumnBrowserTestSupport.h"

#include "ColumnBrowser/MCBTreeNode.h"
#include "dialogs/MessagePopup.h"
#include "widgets/columnbrowser/IMCBBrowser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IMCBBrowser;
using Ondrel::JuceOndrelLib::MCBTreeNode;
using Ondrel::JuceOndrelLib::MessagePopup;

// A browser whose tree is a fixture, whose default item is a chosen path and whose DeleteItem records the
// names and answers as told.
class FixtureBrowser : public IMCBBrowser {
public:
    // The fixture text is stored before the body runs, and Reload is called in this class's own
    // constructor body, so the overrides below are the ones reached. A tree built from the base
    // constructor would find neither the text nor these overrides.
    explicit FixtureBrowser(const std::string& tree) : IMCBBrowser("browser"), mFixture(tree)
    {
        InstallCodeTemplates(*this);
        Reload();
    }

    void CreateDataTree() override
    {
        // Throws before a node is added, so a failed build contributes nothing to the tree.
        if (mThrowOnBuild)
            throw std::runtime_error("no tree today");
        // The parser works on a view, so mFixture stays whole and each later Reload can build the
        // same tree again.
        std::string_view text = mFixture;
        TreeShape::ParseChildren(*GetRoot(), text);
    }
    MCBTreeNode* GetDefaultItem() override { return Node(mDefaultPath); }
    void Save() override {}

    // The name is recorded before the answer is given, so a refused request shows up in mDeleted
    // too. The node itself is not touched here: taking it out of the tree is left to DeleteNode,
    // which does so only on true.
    bool DeleteItem(MCBTreeNode* node) override
    {
        mDeleted.emplace_back(node->GetName());
        return mAnswer;
    }
    // Takes components separated by slashes. An empty path gives null, so a browser with no
    // mDefaultPath has no default item.
    MCBTreeNode* Node(const std::string& path) const { return path.empty() ? nullptr : GetRoot()->FindByPath(path); }
    // Current and pre-selected node at once, as a validated selection leaves them.
    void Select(const std::string& path) { mCurrentNode = mPreSelectedNode = Node(path); }
    // A dash stands for a null node, so an expectation can tell a cleared selection from a name.
    std::string Current() const { return mCurrentNode ? std::string(mCurrentNode->GetName()) : "-"; }
    std::string PreSelected() const { return mPreSelectedNode ? std::string(mPreSelectedNode->GetName()) : "-"; }
    std::string Tree() const { return TreeShape::Of(*GetRoot()); }
    // Node pointers taken before this call belong to the old tree and must not be used after it.
    void Rebuild(const std::string& tree)
    {
        mFixture = tree;
        Reload();
    }

    using IMCBBrowser::mDummyItem;
    using IMCBBrowser::mLegacyActivated;
    using IMCBBrowser::mMessagePopup;
    using IMCBBrowser::mNodeFilter;
    using IMCBBrowser::mReorderFile;
    using IMCBBrowser::mPreSelection;
    using IMCBBrowser::mRandomRestrictionFile;
    std::string mFixture;
    std::string mDefaultPath;
    bool mAnswer = true;
    // Makes the next CreateDataTree throw, to see what the caller does with an exception.
    bool mThrowOnBuild = false;
    std::vector<std::string> mDeleted;
};

TEST(IMCBBrowser, AReloadAddsTheDummyItemAndShowsTheDefault)
{
    struct Case {
        const char* tree;
        const char* dummy;
        const char* expected;
    };
    // Empty components, from a double, leading or trailing slash, are skipped. In the third row
    // the existing Init folder gains a second child instead of being duplicated. In the last row
    // Init is a leaf, so nothing can be put under it and the tree stays as it was.
    for (const Case& c : {Case{"Keys(A)", "Init//Empty", "Keys(A),Init(Empty)"},
                          Case{"Keys(A)", "Init/Empty", "Keys(A),Init(Empty)"},
                          Case{"Init(A)", "/Init/Empty/", "Init(A,Empty)"},
                          Case{"Init", "Init/Empty", "Init"}}) {
        FixtureBrowser browser(c.tree);
        browser.mDummyItem = c.dummy;
        browser.mDefaultPath = "Keys/A";
        // The constructor has already loaded the tree once without these settings, so a second
        // load is needed for them to act.
        browser.Reload();
        EXPECT_EQ(c.expected, browser.Tree()) << c.dummy;
        const MCBTreeNode* dummy = browser.Node("Init/Empty");
        // Null in the last row, where no dummy was added.
        if (dummy != nullptr) {
            EXPECT_TRUE(dummy->mIsDummy);
            EXPECT_TRUE(dummy->IsLeaf());
            // Only the leaf carries the flag; a folder made to hold it counts as an ordinary one.
            EXPECT_FALSE(dummy->GetParent()->mIsDummy);
        }
    }
    FixtureBrowser browser("Keys(A,B)");
    browser.mDefaultPath = "Keys/B";
    browser.Reload();
    EXPECT_EQ("B", browser.Current());
    EXPECT_EQ("B", browser.PreSelected());
    // HasItem takes the joined form without separators, unlike Node, which would be given Keys/B.
    EXPECT_TRUE(browser.HasItem("KeysB")) << "a path is the parent's followed by the node's component";
    EXPECT_TRUE(browser.HasItem("Keys"));
    EXPECT_FALSE(browser.HasItem("Nope"));
    EXPECT_FALSE(browser.HasItem("")) << "the root does not count";
}

TEST(IMCBBrowser, AReloadAppliesTheRulesWithTheLegacyFlagThenTheFilter)
{
    ButtonBench bench; // its resources folder holds the reorder file
    bench.Resources().Write("reorder.txt", "Old;##ROOT;##LEGACY\n");
    FixtureBrowser browser("Old(o),New(n,x1),Xtra(x2)");
    browser.mReorderFile = "reorder.txt";
    browser.Reload();
    EXPECT_EQ("New(n,x1),Xtra(x2)", browser.Tree()) << "legacy off: the line deletes";
    browser.mLegacyActivated = true;
    // Reload starts again from the fixture, so Old, removed by the previous load, is back and the
    // rule is judged afresh.
    browser.Reload();
    EXPECT_EQ("Old(o),New(n,x1),Xtra(x2)", browser.Tree()) << "legacy on: the line is skipped";

    // Children are judged before their parents: Xtra is emptied first and then rejected as a whole.
    std::vector<std::string> judged;
    // Returning true keeps the node. Xtra needs its own test because its capital X does not match
    // the lower-case prefix that rejects x1 and x2.
    browser.mNodeFilter = [&](MCBTreeNode* node) {
        judged.emplace_back(node->GetName());
        return node->GetName().front() != 'x' && node->GetName() != "Xtra";
    };
    browser.Reload();
    EXPECT_EQ("Old(o),New(n)", browser.Tree());
    // Siblings are visited from last to first, which lets a rejected one be removed without
    // shifting those still to be judged. Old appears because the legacy flag is still on, so the
    // rule left it for the filter.
    EXPECT_EQ((std::vector<std::string>{"x2", "Xtra", "x1", "n", "New", "o", "Old"}), judged);
}

// The current and deleted nodes are given as slash paths, while currentAfter is a bare name, or a
// dash for no selection.
struct DeleteCase {
    const char* what;
    const char* tree;
    const char* current;
    const char* deleted;
    const char* currentAfter;
    const char* treeAfter;
};

class BrowserDeletion : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(BrowserDeletion, MovesTheSelectionOffFirst)
{
    const DeleteCase& c = GetParam();
    FixtureBrowser browser(c.tree);
    browser.Select(c.current);
    // The node is looked up before the call and is gone once it returns true, so the checks that
    // follow compare names, not pointers.
    EXPECT_TRUE(browser.DeleteNode(browser.Node(c.deleted))) << c.what;
    EXPECT_EQ(c.currentAfter, browser.Current()) << c.what;
    EXPECT_EQ(c.currentAfter, browser.PreSelected()) << c.what << ": the pre-selection follows";
    EXPECT_EQ(c.treeAfter, browser.Tree()) << c.what;
}

// With A, B, C at 0, 1, 2, deleting B moves on to C, and deleting C wraps round to A. P is alone
// in its column, so the selection steps back to C, the last item of Keys, and Pads remains as an
// empty folder. Deleting Keys removes the current B along with it, so nothing near it is chosen
// and the selection is cleared.
INSTANTIATE_TEST_SUITE_P(
    IMCBBrowser, BrowserDeletion,
    ::testing::Values(
        DeleteCase{"a column of three: the next item", "Keys(A,B,C),Pads(P)", "Keys/B", "Keys/B", "C",
                   "Keys(A,C),Pads(P)"},
        DeleteCase{"the last of three wraps to the first", "Keys(A,B,C),Pads(P)", "Keys/C", "Keys/C", "A",
                   "Keys(A,B),Pads(P)"},
        DeleteCase{"a column of one: back into the previous folder", "Keys(A,B,C),Pads(P)", "Pads/P", "Pads/P", "C",
                   "Keys(A,B,C),Pads()"},
        DeleteCase{"a column of one with nothing before: cleared", "Solo", "Solo", "Solo", "-", ""},
        DeleteCase{"a folder holding the current node: cleared", "Keys(A,B,C),Pads(P)", "Keys/B", "Keys", "-",
                   "Pads(P)"},
        DeleteCase{"another node: the selection stays", "Keys(A,B,C),Pads(P)", "Pads/P", "Keys/A", "P",
                   "Keys(B,C),Pads(P)"}));

TEST(IMCBBrowser, ARefusedDeletionChangesNothing)
{
    FixtureBrowser browser("Keys(A,B,C),Pads(P)");
    browser.mAnswer = false;
    // The folder row matters because a successful deletion of Keys would clear the selection;
    // after a refusal it must still be on B.
    for (const char* deleted : {"Keys/B", "Keys"}) {
        browser.Select("Keys/B");
        EXPECT_FALSE(browser.DeleteNode(browser.Node(deleted))) << deleted;
        EXPECT_EQ("B", browser.Current()) << deleted;
        EXPECT_EQ("Keys(A,B,C),Pads(P)", browser.Tree()) << deleted;
    }
    EXPECT_FALSE(browser.DeleteNode(nullptr));
    // Two names and not three: the null node is turned down before DeleteItem is asked.
    EXPECT_EQ((std::vector<std::string>{"B", "Keys"}), browser.mDeleted);
}

TEST(IMCBBrowser, DeletionWaitsForOkInTheConfirmation)
{
    // Declared before the browser, which keeps a plain pointer to the popup, so the popup is
    // destroyed after it.
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(kMessagePopupXml)) << bench.Error();
    auto& popup = bench.Get<MessagePopup>("MessagePopup");
    const auto& buttons = popup.GetButtons();
    FixtureBrowser browser("Keys(A,B,C)");
    browser.mMessagePopup = &popup;
    browser.Select("Keys/B");

    // This call only opens the popup; the deletion itself hangs on the button clicked later.
    browser.DeleteItemWithConfirmation(browser.Node("Keys/B"));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ("Delete", popup.GetTitleComponent()->GetText());
    EXPECT_EQ("Are you sure you want to remove this file ?", popup.GetMessageComponent()->GetText());
    EXPECT_EQ("Ok", buttons[0].button->GetText());
    EXPECT_EQ("Cancel", buttons[1].button->GetText());
    Click(*buttons[1].button);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(browser.mDeleted.empty()) << "Cancel deletes nothing";
    EXPECT_EQ("Keys(A,B,C)", browser.Tree());

    browser.DeleteItemWithConfirmation(browser.Node("Keys/B"));
    Click(*buttons[0].button);
    // One entry shows that the earlier cancelled request was dropped and did not run together with
    // this one.
    EXPECT_EQ((std::vector<std::string>{"B"}), browser.mDeleted);
    EXPECT_EQ("Keys(A,C)", browser.Tree());
    EXPECT_EQ("C", browser.Current());

    // A rebuild while the popup waits frees the node: "Ok" must not reach it.
    browser.DeleteItemWithConfirmation(browser.Node("Keys/C"));
    // The new tree has a C at the same path. It survives the click, so the waiting request is tied
    // to the old node and is not looked up again by path.
    browser.Rebuild("Keys(A,C)");
    Click(*buttons[0].button);
    EXPECT_EQ(1U, browser.mDeleted.size());
    EXPECT_EQ("Keys(A,C)", browser.Tree());

    browser.DeleteItemWithConfirmation(nullptr);
    EXPECT_FALSE(popup.isVisible()) << "nothing to ask for a null node";
}

TEST(IMCBBrowser, ARandomPickStaysWithinTheRestrictedCategories)
{
    ButtonBench bench; // its resources folder holds the restriction file
    // One line is one group of categories. A current node under Pads matches this line, so picks
    // may come from Keys or Pads; Unknown has no folder in the tree and must do no harm.
    bench.Resources().Write("random.txt", "Keys;Pads;Unknown\n");
    FixtureBrowser browser("Keys(k1,k2),Pads(p1,p2),Bass(b1),Lead(l1)");
    browser.mRandomRestrictionFile = "random.txt";
    // A fixed seed makes picks drawn from std::rand repeat from run to run.
    std::srand(11);
    std::vector<std::string> categories;
    for (int i = 0; i < 40; ++i) {
        // Each pick moves the current node, and the group is chosen by the current node's
        // category, so every round starts again from Pads.
        browser.Select("Pads/p1");
        browser.SelectRandomObject();
        const MCBTreeNode* picked = browser.GetCurrentNode();
        // Fatal, because the pointer is dereferenced next.
        ASSERT_NE(nullptr, picked);
        ASSERT_TRUE(picked->IsLeaf());
        EXPECT_EQ(picked, browser.GetPreSelectedNode()) << "with pre-selection the pick is validated";
        categories.emplace_back(picked->GetParent()->GetName());
    }
    for (const std::string& category : categories)
        EXPECT_TRUE(category == "Keys" || category == "Pads") << category;

    // Bass is named by no line: the whole tree.
    bool left = false;
    // Two of the six leaves lie outside Keys and Pads. If all were equally likely, one try would
    // miss them with a chance of 4 in 6, and sixty misses in a row would be practically
    // impossible. The loop ends at the first hit.
    for (int i = 0; i < 60 && !left; ++i) {
        browser.Select("Bass/b1");
        browser.SelectRandomObject();
        const std::string_view category = browser.GetCurrentNode()->GetParent()->GetName();
        left = category != "Keys" && category != "Pads";
    }
    EXPECT_TRUE(left) << "Bass and Lead are reachable from Bass";
}

TEST(IMCBBrowser, ARandomPickNeedsAnActiveNodeAndALeaf)
{
    FixtureBrowser browser("Keys(k1)");
    browser.SelectRandomObject();
    EXPECT_EQ(nullptr, browser.GetCurrentNode()) << "no active node: nothing";

    FixtureBrowser empty("Keys(),Pads()");
    // A folder is made current so that the call gets past the check for an active node and fails
    // only for want of a leaf.
    empty.Select("Keys");
    empty.SelectRandomObject();
    EXPECT_EQ("Keys", empty.Current()) << "no leaf: nothing";

    FixtureBrowser direct("Keys(k1)");
    // With pre-selection off the pick still becomes the current node. Starting from a folder is
    // enough, and k1 is the only leaf, so the result does not depend on chance.
    direct.mPreSelection = false;
    direct.Select("Keys");
    direct.SelectRandomObject();
    EXPECT_EQ("k1", direct.Current());
}

} // namespace

namespace {

TEST(IMCBBrowser, SelectingALeafEmitsTheFourSignalsInOrder)
{
    FixtureBrowser browser("Keys(Soft(A),B),Solo,Empty()");
    SignalJournal journal;
    // The journal keeps the order of emission, not the order of this list: ItemNameChanged is
    // watched first but expected third.
    for (const char* name : {"ItemNameChanged", "ParentItemNameChanged", "FirstColumnItemNameChanged", "ItemPathChanged"})
        journal.Watch<const std::string&>(browser, name);
    browser.SelectNode(browser.Node("Keys/Soft/A"), false, false);
    // The parent and first-column names go out before the item's own. The path joins the
    // components without separators, so Keys, Soft and A give KeysSoftA.
    EXPECT_EQ((std::vector<std::string>{"ParentItemNameChanged(Soft)", "FirstColumnItemNameChanged(Keys)",
                                        "ItemNameChanged(A)", "ItemPathChanged(KeysSoftA)"}),
              journal.Take());
    browser.SelectNode(browser.Node("Solo"), false, false);
    // Solo hangs directly under the root, so its parent name is empty. Take has already handed
    // over the earlier entries, leaving just these four.
    EXPECT_EQ((std::vector<std::string>{"ParentItemNameChanged()", "FirstColumnItemNameChanged(Solo)",
                                        "ItemNameChanged(Solo)", "ItemPathChanged(Solo)"}),
              journal.Take()) << "a node of column 0 is its own first-column ancestor";
    // The second argument asks for a pre-selection only.
    browser.SelectNode(browser.Node("Keys/B"), true, false);
    browser.SelectNode(browser.Node("Empty"), false, false);
    EXPECT_TRUE(journal.Take().empty()) << "a pre-selection and a folder emit nothing";
    // The folder is silent but still becomes the current node.
    EXPECT_EQ("Empty", browser.Current());
    EXPECT_EQ("Empty", browser.PreSelected()) << "showing a node with pre-selection on pre-selects it too";
}

TEST(IMCBBrowser, AnUnknownSignalNameIsLogged)
{
    FixtureBrowser browser("Keys(A)");
    browser.setName("Presets");
    LogLines log;
    browser.EmitNamedSignal("NoSuchSignal", "x");
    browser.EmitNamedSignal("ItemNameChanged", "y"); // known, never asked for: silent
    // Fatal, since the next check indexes the first line. Exactly one line also proves that the
    // known signal logged nothing.
    ASSERT_EQ(1U, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "", "Signal not found for browser Presets : NoSuchSignal"));
}

} // namespace

namespace {

TEST(IMCBBrowser, SlotsOpenCloseRebuildAndKeepExceptionsInside)
{
    FixtureBrowser browser("Keys(A)");
    browser.setVisible(false);
    // Changed without a reload, so Pads can appear only if the slot itself rebuilds the tree.
    browser.mFixture = "Pads(P)";
    CallSlot<void()>(browser, "ToggleVisibleBrowser");
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ("Pads(P)", browser.Tree()) << "opening rebuilds";
    // Closing also gives up the wish for keyboard focus, which opening sets again.
    CallSlot<void()>(browser, "ToggleVisibleBrowser");
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.getWantsKeyboardFocus());
    CallSlot<void()>(browser, "OpenBrowser");
    EXPECT_TRUE(browser.isVisible());
    EXPECT_TRUE(browser.getWantsKeyboardFocus());
    CallSlot<void()>(browser, "CloseBrowser");
    EXPECT_FALSE(browser.isVisible());

    browser.mFixture = "Bass(B)";
    CallSlot<void()>(browser, "RefreshData");
    EXPECT_EQ("Bass(B)", browser.Tree());

    // The exception must end inside the slot: its text becomes one error line, and nothing reaches
    // the caller, where it would fail the test.
    browser.mThrowOnBuild = true;
    LogLines log;
    CallSlot<void()>(browser, "RefreshData");
    ASSERT_EQ(1U, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "", "no tree today"));
}

} // namespace
