// The browser built from GUI XML: columns made on demand from the templates, selection and pre-selection with
// their parameters and signals, key and click navigation, the scroll animation, the attribute and template
// errors, and the slots.
#include "BrowserTestSupport.h"
#include "LogLines.h"

#include "widgets/columnbrowser/IMCBBrowserItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IMCBBrowserItem;
namespace Easing = Ondrel::JuceOndrelLib::Easing;

// A name with parentheses is a folder and a bare name is a leaf, so Empty() is a folder without
// children. The tests rely on this order for row numbers: Keys, Pads and Bass are rows 0, 1 and 2
// of column 0, and Piano, Organ and Empty are rows 0, 1 and 2 below Keys.
constexpr const char* kTree = "Keys(Piano(A,B,C),Organ(D),Empty()),Pads(Warm(E,F)),Bass(G,H)";

// Holds one bench at a time. References and pointers taken from a browser, its lists or its view
// die with the next Build, so a test that builds twice must be done with the first browser by
// then.
class BrowserTest : public ::testing::Test {
protected:
    // Builds browser "B" over the given tree without opening it. The tests call Open themselves,
    // which lets them install a clock, watch signals or forget writes beforehand.
    XmlFixtureBrowser& Build(const std::string& attributes = {}, const std::string& defaultPath = "Keys/Piano/A",
                             const std::string& tree = kTree)
    {
        // Each build gets a bench of its own: the names of the last one would clash.
        mBench.reset();
        // The old bench must be destroyed before this one is constructed, because a bench switches
        // UseVisibilityChain on in its constructor and off in its destructor. With a plain
        // assignment the old destructor would run last and leave the switch off for the new bench.
        mBench = std::make_unique<BrowserBench>();
        // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and so
        // do not compile in a function that returns a reference.
        EXPECT_TRUE(mBench->BuildBrowser(BrowserBench::BrowserXml("B", tree, defaultPath, attributes)))
            << mBench->Error();
        return mBench->Browser();
    }
    // Gives one "name:rows" text per column, so a single comparison checks the number of columns,
    // their order and their sizes. For example "List #1:3" is the second column with three rows.
    std::vector<std::string> ListNames(const IMCBBrowser& browser)
    {
        std::vector<std::string> names;
        for (const MCBBrowserListContainer* list : browser.GetLists())
            names.push_back(list->getName().toStdString() + ":" + std::to_string(list->GetItems().size()));
        return names;
    }
    // Calls the handler directly with a key without modifiers, so no component needs the real
    // keyboard focus. The result is dropped; tests that care about it call keyPressed themselves.
    void Key(IMCBBrowser& browser, int code) { browser.keyPressed(juce::KeyPress(code)); }

    // Present from the start for tests that write resources or pass their own XML before building;
    // Build replaces it.
    std::unique_ptr<BrowserBench> mBench = std::make_unique<BrowserBench>();
};

// The rows a column shows, by the names FindNode gives them.
std::vector<std::string> RowNames(IMCBBrowser& browser, size_t column)
{
    // The row count comes from the column and the names from the tree through FindNode. A column
    // whose size does not fit the folder it stands for therefore shows up as "-" entries or
    // missing names.
    std::vector<std::string> names;
    // at() throws for a column that is not there, which gtest reports as a failure of the running
    // test instead of reading past the end.
    const MCBBrowserListContainer& list = *browser.GetLists().at(column);
    for (size_t row = 0; row < list.GetItems().size(); ++row) {
        const MCBTreeNode* node = browser.FindNode(static_cast<int32_t>(column), static_cast<int64_t>(row));
        names.push_back(node != nullptr ? std::string(node->GetName()) : "-");
    }
    return names;
}

// Rows are checked after jumps that change the folder in more than one column at once, where a
// column reused from the old path could keep its former rows.
TEST_F(BrowserTest, AJumpToALeafOfAnotherFolderShowsThatFolderInEveryColumnOfItsPath)
{
    using Names = std::vector<std::string>;
    // The same jumps must give the same columns whether pre-selection is on or off.
    for (const bool preSelection : {true, false}) {
        XmlFixtureBrowser& browser =
            Build(std::string("animation-duration-ms='0' pre-selection='") + (preSelection ? "1" : "0") + "'");
        browser.Open();
        ASSERT_EQ((Names{"A", "B", "C"}), RowNames(browser, 2)) << "the default item's folder";
        // Across folders of another top-level folder, as a selection and as a pre-selection.
        browser.SelectNode(browser.Node("Pads/Warm/F"), false, false);
        EXPECT_EQ("F", browser.Current());
        EXPECT_EQ((Names{"Warm"}), RowNames(browser, 1)) << preSelection;
        EXPECT_EQ((Names{"E", "F"}), RowNames(browser, 2)) << preSelection;
        // F is the second leaf of Warm, hence row 1.
        EXPECT_EQ(1u, browser.GetLists()[2]->GetSelectedRow());
        // True as the second argument asks for a pre-selection, false for a selection. Only the
        // rows are compared here, because they have to follow in both cases.
        browser.SelectNode(browser.Node("Keys/Organ/D"), true, false);
        EXPECT_EQ((Names{"Piano", "Organ", "Empty"}), RowNames(browser, 1)) << preSelection;
        EXPECT_EQ((Names{"D"}), RowNames(browser, 2)) << preSelection;
        // A leaf one level up.
        browser.SelectNode(browser.Node("Bass/H"), false, false);
        EXPECT_EQ((Names{"G", "H"}), RowNames(browser, 1)) << preSelection;
        EXPECT_EQ("H", browser.Current());
    }
}

// Depth counts from 0 at the top level. A leaf at depth d needs d + 1 columns, and a folder with
// children needs one more for them: B at depth 2 gives three columns, and so does Organ at depth
// 1.
TEST_F(BrowserTest, SelectingANodeShowsOneColumnPerLevelMadeFromTheTemplates)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'");
    browser.Open();
    browser.SelectNode(browser.Node("Keys/Piano/B"), false, false);
    EXPECT_EQ((std::vector<std::string>{"List #0:3", "List #1:3", "List #2:3"}), ListNames(browser))
        << "a leaf at depth 2: three columns";
    const auto& lists = browser.GetLists();
    // Compares pointers, not contents: two columns sharing one template object would fail here.
    EXPECT_NE(lists[0]->GetItemTemplate(), lists[1]->GetItemTemplate()) << "each column has its own template copy";
    EXPECT_EQ(0u, lists[1]->GetSelectedRow()) << "the path row of Piano";
    EXPECT_EQ(1u, lists[2]->GetSelectedRow());
    EXPECT_EQ("B", browser.Current());

    browser.SelectNode(browser.Node("Keys/Organ"), false, false);
    EXPECT_EQ((std::vector<std::string>{"List #0:3", "List #1:3", "List #2:1"}), ListNames(browser))
        << "a folder at depth 1 adds the column of its children";
    // The new column lists D, but the selection ends at Organ, so no row in it may be marked.
    EXPECT_EQ(MCBBrowserListContainer::kNoRow, browser.GetLists()[2]->GetSelectedRow()) << "nothing chosen there";

    // The column that held Organ's children must go as well, which takes the count from three to
    // two.
    browser.SelectNode(browser.Node("Keys/Empty"), false, false);
    EXPECT_EQ(2u, browser.GetLists().size()) << "an empty folder adds no column";

    // Depth 2 folders: a non-empty one shows four columns, the last filled and unselected.
    XmlFixtureBrowser& deep = Build("animation-duration-ms='0'", "A/B/E/z", "A(B(C(x,y),D(),E(z)))");
    // The second Build destroyed the first bench, so browser and lists must not be used from here
    // on.
    deep.Open();
    deep.SelectNode(deep.Node("A/B/C"), false, false);
    // The counts follow the path: A alone, B alone, then C, D and E, then x and y.
    EXPECT_EQ((std::vector<std::string>{"List #0:1", "List #1:1", "List #2:3", "List #3:2"}), ListNames(deep));
    EXPECT_EQ(MCBBrowserListContainer::kNoRow, deep.GetLists()[3]->GetSelectedRow());
    // D sits at the same depth as C but is empty, so the fourth column disappears again.
    deep.SelectNode(deep.Node("A/B/D"), false, false);
    EXPECT_EQ(3u, deep.GetLists().size());
}

// Moving with the keys touches only the pre-selection and its two parameters. The selection, its
// parameters and the signals wait for the return key.
TEST_F(BrowserTest, NavigationPreSelectsAndReturnValidates)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'");
    // Watching starts before Open and the journal is first read after the down key, so the empty
    // result below covers both steps: neither opening on the default item nor navigating emits one
    // of these signals.
    SignalJournal journal;
    for (const char* name : {"ParentItemNameChanged", "FirstColumnItemNameChanged", "ItemNameChanged", "ItemPathChanged"})
        journal.Watch<const std::string&>(browser, name);
    browser.Open();
    // Drops what the build and Open wrote, so that LastText reports only the writes caused by the
    // keys.
    mBench->ForgetWrites();
    Key(browser, juce::KeyPress::downKey);
    EXPECT_EQ("B", browser.PreSelected());
    EXPECT_EQ("A", browser.Current());
    // The item text is the names along the path joined without a separator: Keys, Piano and B give
    // "KeysPianoB".
    EXPECT_EQ("KeysPianoB", mBench->LastText(1)) << "pre-selected-item";
    EXPECT_EQ("B", mBench->LastText(3)) << "pre-selected-item-name";
    EXPECT_EQ("<none>", mBench->LastText(0)) << "selected-item is not written by navigation";
    EXPECT_TRUE(journal.Take().empty());

    Key(browser, juce::KeyPress::returnKey);
    EXPECT_EQ("B", browser.Current());
    EXPECT_EQ("KeysPianoB", mBench->LastText(0));
    EXPECT_EQ("B", mBench->LastText(2));
    // The comparison covers the order too: parent, first column, item name, then path.
    EXPECT_EQ((std::vector<std::string>{"ParentItemNameChanged(Piano)", "FirstColumnItemNameChanged(Keys)",
                                        "ItemNameChanged(B)", "ItemPathChanged(KeysPianoB)"}),
              journal.Take());
    // No attribute asks for this, so closing on return is the default.
    EXPECT_FALSE(browser.isVisible()) << "close-on-return";
}

// Both browsers start on C, the last row of Piano, where a step down has to leave the folder or
// wrap.
TEST_F(BrowserTest, ArrowsCrossFoldersWrapWithRotationAndMoveTheFocus)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'", "Keys/Piano/C");
    browser.Open();
    Key(browser, juce::KeyPress::downKey);
    // Without rotation the step goes from Keys/Piano/C to Keys/Organ/D, so the parent column has
    // to move along with it.
    EXPECT_EQ("D", browser.PreSelected()) << "the first item of the next folder at the same depth";
    EXPECT_EQ(1u, browser.GetLists()[1]->GetPreSelectedRow()) << "column 1 follows to Organ";
    EXPECT_EQ((std::vector<std::string>{"List #0:3", "List #1:3", "List #2:1"}), ListNames(browser));

    XmlFixtureBrowser& rotating = Build("animation-duration-ms='0' use-browsing-rotation='true'", "Keys/Piano/C");
    rotating.Open();
    Key(rotating, juce::KeyPress::downKey);
    EXPECT_EQ("A", rotating.PreSelected()) << "wraps within the column";

    // Left goes to the parent. Piano's children stay on show because Piano is a folder with
    // content, so index 2 is still valid in the focus checks below.
    Key(rotating, juce::KeyPress::leftKey);
    EXPECT_EQ("Piano", rotating.PreSelected());
    EXPECT_EQ(1u, rotating.GetCurrentListIndex());
    EXPECT_TRUE(rotating.GetLists()[1]->getWantsKeyboardFocus());
    EXPECT_FALSE(rotating.GetLists()[2]->getWantsKeyboardFocus());
    // Right enters the folder at its first child. Exactly one of the two columns may want the
    // keyboard focus after each move.
    Key(rotating, juce::KeyPress::rightKey);
    EXPECT_EQ("A", rotating.PreSelected());
    EXPECT_EQ(2u, rotating.GetCurrentListIndex());
    EXPECT_TRUE(rotating.GetLists()[2]->getWantsKeyboardFocus());
    EXPECT_FALSE(rotating.GetLists()[1]->getWantsKeyboardFocus());
}

// Clicks are given as column and row, so (2, 2) is C while the default path Keys/Piano/A is shown.
TEST_F(BrowserTest, ClicksSelectCloseOrValidate)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'");
    browser.Open();
    EXPECT_TRUE(browser.OnItemClicked(2, 2));
    EXPECT_EQ("C", browser.Current()) << "close-on-click selects directly even with pre-selection";
    EXPECT_FALSE(browser.isVisible());

    XmlFixtureBrowser& staying = Build("animation-duration-ms='0' close-on-click='false'");
    staying.Open();
    // Row 1 of column 0 is Pads. Its only child, Warm, makes the second column, and the column of
    // Piano's leaves goes.
    EXPECT_TRUE(staying.OnItemClicked(0, 1));
    EXPECT_EQ("Pads", staying.PreSelected()) << "a folder is only pre-selected";
    EXPECT_EQ("A", staying.Current());
    EXPECT_EQ((std::vector<std::string>{"List #0:3", "List #1:1"}), ListNames(staying));
    // These clicks depend on each other: clicking Warm creates the column with E and F, and only
    // then does row 1 of column 2 mean F.
    EXPECT_TRUE(staying.OnItemClicked(1, 0));
    EXPECT_TRUE(staying.OnItemClicked(2, 1));
    EXPECT_EQ("F", staying.Current()) << "select-on-click validates the pre-selected leaf";
    EXPECT_TRUE(staying.isVisible());
    // Build replaced mBench, so this reads the parameters of the second browser.
    EXPECT_EQ("PadsWarmF", mBench->LastText(0));
}

// The test steps the clock and calls timerCallback by hand, so each scroll position is exact and
// does not depend on the speed of the machine.
TEST_F(BrowserTest, TheScrollAnimatesAndHiddenColumnsLeaveAtItsEnd)
{
    XmlFixtureBrowser& browser = Build("easing='InQuad' animation-duration-ms='250'", "Pads/Warm/E");
    // Has to come before Open, otherwise the scroll that Open starts would take its start time
    // from another clock.
    mBench->UseTestClock(browser);
    browser.Open();
    auto& view = mBench->Get<ZoomableComponent>("B View").GetViewport();
    browser.timerCallback();
    // 300 ms is past the 250 ms duration, so the opening scroll is over before anything is
    // measured.
    mBench->Advance(std::chrono::milliseconds(300));
    browser.timerCallback();
    EXPECT_FALSE(browser.IsAnimating());
    const int deep = view.getViewPositionX();
    // The last column's right edge on the view's right border: min(its x, its right - the view's width).
    const auto target = [&](size_t last) {
        // For columns laid edge to edge, the third spans 400 to 600 and gives min(400, 200) = 200,
        // while the second spans 200 to 400 and gives min(200, 0) = 0.
        const MCBBrowserListContainer* list = browser.GetLists()[last];
        return std::min(list->getX(), list->getRight() - 400);
    };
    EXPECT_EQ(target(2), deep) << "three 200-pixel columns in a 400-pixel view";
    EXPECT_GT(deep, 150);

    auto& columns = mBench->Get<DUI::SmartComponent>("B Columns");
    // Counts the children of the flex, which can outnumber GetLists(): a column that is no longer
    // part of the path stays in the flex while the view scrolls away from it.
    const size_t before = columns.GetSmartChildren().size();
    // Bass is a folder at depth 0, so two columns remain. GetLists() shrinks at once, before the
    // first animation step.
    browser.SelectNode(browser.Node("Bass"), true, false);
    ASSERT_EQ(2u, browser.GetLists().size());
    const int back = target(1);
    EXPECT_TRUE(browser.IsAnimating());
    mBench->Advance(std::chrono::milliseconds(125));
    browser.timerCallback();
    // Half the duration gives t = 0.5, and InQuad squares it to 0.25. Going from 200 to 0, for
    // example, the view would stand at 150. The floor matches the whole-pixel view position.
    EXPECT_EQ(static_cast<int>(std::floor(deep + (back - deep) * 0.25)), view.getViewPositionX())
        << "InQuad at half time: a quarter of the way";
    mBench->Advance(std::chrono::milliseconds(125));
    browser.timerCallback();
    EXPECT_EQ(0, view.getViewPositionX()) << "at the target after 250 ms";
    EXPECT_EQ(before, columns.GetSmartChildren().size()) << "the hidden column stays until the end";
    // At exactly 250 ms the view is at its target but the animation still counts as running. Only
    // a step beyond the duration ends it and removes the hidden column.
    mBench->Advance(std::chrono::milliseconds(1));
    browser.timerCallback();
    EXPECT_EQ(before - 1, columns.GetSmartChildren().size());

    // The earlier view and columns references are dead after this Build and are fetched again
    // below. The number in deep was copied and serves as the expected position for the same tree
    // and path.
    XmlFixtureBrowser& jumping = Build("animation-duration-ms='0'", "Pads/Warm/E");
    jumping.Open();
    auto& jumpView = mBench->Get<ZoomableComponent>("B View").GetViewport();
    auto& jumpColumns = mBench->Get<DUI::SmartComponent>("B Columns");
    EXPECT_EQ(deep, jumpView.getViewPositionX());
    jumping.SelectNode(jumping.Node("Bass"), true, false);
    EXPECT_EQ(0, jumpView.getViewPositionX()) << "no animation: the view jumps";
    EXPECT_FALSE(jumping.IsAnimating());
    // With no animation there is no end step to remove the hidden column, so the flex holds three
    // children while the path needs two.
    EXPECT_EQ(3u, jumpColumns.GetSmartChildren().size()) << "kept until the next column is made";
    jumping.SelectNode(jumping.Node("Pads/Warm/F"), true, false);
    // Without the removal of the leftover column the count would be four.
    EXPECT_EQ(3u, jumpColumns.GetSmartChildren().size()) << "the old column went, a new one came";
    EXPECT_EQ(3u, jumping.GetLists().size());
}

// Tells two outcomes apart: a folder causes no write at all, while the dummy writes a text that is
// empty.
TEST_F(BrowserTest, TheDummyWritesEmptyTextsAndFoldersWriteNothing)
{
    // The attribute separates the names with "//", while Node takes the path with "/". The tree
    // text has no Init, so the browser itself adds this node.
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0' dummy-item='Init//Empty' pre-selection='false'");
    mBench->ForgetWrites();
    browser.SelectNode(browser.Node("Keys/Piano"), false, false);
    EXPECT_EQ("<none>", mBench->LastText(0));
    browser.SelectNode(browser.Node("Init/Empty"), false, false);
    EXPECT_EQ("", mBench->LastText(0));
    EXPECT_EQ("", mBench->LastText(2));
    EXPECT_TRUE(browser.Node("Init/Empty")->mIsDummy);
}

// Switches key navigation off directly instead of building a grid column.
TEST_F(BrowserTest, KeysDoNothingWithAGridColumn)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'");
    browser.Open();
    browser.SetKeyNavigationEnabled(false);
    // Returning false matters: JUCE then offers the key to the parent component, whereas true
    // would swallow it.
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ("A", browser.PreSelected());
    // The return key closes the browser when navigation is on, so staying visible shows that it
    // was ignored.
    EXPECT_TRUE(browser.isVisible());
}

TEST_F(BrowserTest, AttributesAndDefaults)
{
    // An unknown curve name falls back to Linear, whereas a missing attribute gives InQuad. Each
    // reference from Build is used up before the next line replaces the bench.
    EXPECT_EQ(Easing::Linear, Build("easing='NoSuchCurve'").GetEasing());
    EXPECT_EQ(Easing::InQuad, Build().GetEasing());
    EXPECT_EQ(250u, Build().GetAnimationDurationMs());
    EXPECT_EQ(0u, Build("animation-duration-ms='-5'").GetAnimationDurationMs()) << "negative: no animation";

    // The error is matched as a part of the message, and what only labels the failure output.
    struct Case {
        const char* what;
        std::string xml;
        const char* error;
    };
    // Shared by the cases so that each one fails for its own reason and not for a missing tree or
    // default item.
    const std::string tree = "fixture='Keys(A)' default='Keys/A'";
    // Leaving out zoomable-component or a template attribute is accepted by itself; naming a
    // component that does not exist is an error. The last case fails because a declared list needs
    // an item template from somewhere.
    const std::vector<Case> cases = {
        {"unlisted without category",
         "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree + " reorder-unlisted-content='u.txt'/>",
         "Attribute (unlisted-content-category) required not defined"},
        {"missing view", "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree + " zoomable-component='V'/>",
         "[SmartComponent] Mandatory child V not found"},
        {"view of another class",
         "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree +
             " zoomable-component='V'><smartcomponent title='V' x='0' y='0' w='5' h='5'/></fixturebrowser>",
         "[SmartComponent] Mandatory child V was found but didn't have the expected type"},
        {"item template", "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree + " item-template='T'/>",
         "The declared item template T could not be found !"},
        {"list template", "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree + " list-template='T'/>",
         "The declared list template T could not be found !"},
        {"separator template",
         "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree + " separator-template='T'/>",
         "The declared separator template T could not be found !"},
        {"declared list without template",
         "<fixturebrowser title='B' x='0' y='0' w='10' h='10' " + tree +
             "><MCBBrowserlistcontainer title='L0' x='0' y='0' w='10' h='10'/></fixturebrowser>",
         "List L0 has no dedicated item template, and there is no default item template in browser"},
    };
    for (const Case& c : cases) {
        // Every case gets its own bench, so no component names or error text carry over from the
        // case before.
        BrowserBench bench;
        EXPECT_FALSE(bench.BuildBrowser(c.xml)) << c.what;
        EXPECT_NE(std::string::npos, bench.Error().find(c.error)) << c.what << ": " << bench.Error();
    }
}

TEST_F(BrowserTest, DedicatedItemTemplatesServeTheirListsOnly)
{
    // list-names ties this template to the list L1, while '-' on the default template below names
    // no list. The differing heights, 30 and 20, show later which template a column received.
    const std::string item = "<MCBBrowsertextitem title='Wide' x='0' y='0' w='150' h='30' list-names='L1'/>";
    const std::string lists = "<MCBBrowserlistcontainer title='L0' x='0' y='0' w='200' h='100'/>"
                              "<MCBBrowserlistcontainer title='L1' x='200' y='0' w='200' h='100'/>";
    ASSERT_TRUE(mBench->BuildBrowser(
        "<fixturebrowser title='B' x='0' y='0' w='400' h='100' fixture='Keys(A)' default='Keys/A' item-template='Item'>"
        "<MCBBrowsertextitem title='Item' x='0' y='0' w='200' h='20' list-names='-'/>" +
        item + lists + "</fixturebrowser>"))
        << mBench->Error();
    const XmlFixtureBrowser& browser = mBench->Browser();
    // The declared lists become columns 0 and 1 in the order of the XML, already in the build and
    // without Open.
    ASSERT_EQ(2u, browser.GetLists().size());
    EXPECT_EQ(20, browser.GetLists()[0]->GetItemTemplate()->getHeight());
    EXPECT_EQ(30, browser.GetLists()[1]->GetItemTemplate()->getHeight());
    // A template must not appear as an item itself. Being invisible or having no parent is enough,
    // so only both together fail.
    EXPECT_FALSE(mBench->Get<IMCBBrowserItem>("Wide").isVisible() && mBench->Get<IMCBBrowserItem>("Wide").getParentComponent());

    // Without the default template a list that no dedicated template names cannot be built.
    BrowserBench bench;
    // The same lists without the default template: L1 is served by Wide, so L0 is the one that the
    // error names.
    EXPECT_FALSE(bench.BuildBrowser(
        "<fixturebrowser title='B' x='0' y='0' w='400' h='100' fixture='Keys(A)' default='Keys/A'>" + item + lists +
        "</fixturebrowser>"));
    EXPECT_NE(std::string::npos, bench.Error().find("List L0 has no dedicated item template")) << bench.Error();
}

// L0 covers column 0 only and there is no list-template attribute, so column 1 cannot be made.
TEST_F(BrowserTest, ColumnsBeyondTheDeclaredOnesNeedAListTemplate)
{
    ASSERT_TRUE(mBench->BuildBrowser(
        "<fixturebrowser title='B' x='0' y='0' w='400' h='100' fixture='Keys(Piano(A))' default='Keys' "
        "item-template='Item'><MCBBrowsertextitem title='Item' x='0' y='0' w='200' h='20' list-names='-'/>"
        "<MCBBrowserlistcontainer title='L0' x='0' y='0' w='200' h='100'/></fixturebrowser>"))
        << mBench->Error();
    XmlFixtureBrowser& browser = mBench->Browser();
    // Written out instead of using EXPECT_THROW because the message is checked as well as the fact
    // that something was thrown.
    try {
        browser.GetOrCreateList(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("New list for index 1 requested, but there is no list template "
                                             "(see attribute \"list-template\")"))
            << e.what();
    }
    // Reached through a click after the build, the error is logged and the selection stays.
    LogLines log;
    browser.Open();
    // Row 0 of column 0 is Keys, whose child Piano would need column 1. The failure comes back as
    // false and does not escape as an exception, which a GUI event handler could not pass on to a
    // caller.
    EXPECT_FALSE(browser.OnItemClicked(0, 0));
    EXPECT_NE(std::string::npos, log.Dump().find("gui/error: New list for index 1 requested")) << log.Dump();
    EXPECT_EQ("Keys", browser.Current());
}

// The checks run in sequence on one browser, and the slots at the end each start from the state
// that the one before left.
TEST_F(BrowserTest, SlotsSignalsAndRoles)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'");
    browser.Open();
    EXPECT_TRUE(browser.getWantsKeyboardFocus()) << "Open takes the keyboard focus";
    {
        // The inner scope limits the log capture to the one call that is expected to report an
        // error.
        LogLines log;
        browser.EmitNamedSignal("NoSuchSignal", "x");
        EXPECT_NE(std::string::npos, log.Dump().find("gui/error: Signal not found for browser B : NoSuchSignal")) << log.Dump();
    }
    // "zz" is not a hexadecimal colour. The slot turns it into white with zero alpha, and the
    // change has to reach the browser's template as well as the separate copy held by each column.
    CallSlot<void(const std::string&)>(browser, "SetItemsBGActiveColor", std::string("zz"));
    EXPECT_EQ(juce::Colour(0x00ffffffu), browser.GetItemTemplate()->GetBackgroundColourOfState(true));
    for (const MCBBrowserListContainer* list : browser.GetLists())
        EXPECT_EQ(juce::Colour(0x00ffffffu), list->GetItemTemplate()->GetBackgroundColourOfState(true));

    // The roles are bound in order to P0 to P4, so the first role has id 0 and the legacy role id
    // 4.
    EXPECT_EQ(0u, browser.RoleId(IMCBBrowser::kSelectedItem));
    EXPECT_EQ(4u, browser.RoleId(IMCBBrowser::kLegacyActivated));
    // Row 99 does not exist. The answer is a default with all three flags set and an empty name,
    // so callers need no check for a missing node.
    const IMCBBrowser::ItemInfo none = browser.GetItemInfo(0, 99);
    EXPECT_TRUE(none.isFactory && none.isLeaf && none.isDeletable);
    EXPECT_EQ("", none.displayName);

    CallSlot<void()>(browser, "ToggleVisibleBrowser");
    EXPECT_FALSE(browser.isVisible());
    CallSlot<void()>(browser, "ToggleVisibleBrowser");
    EXPECT_TRUE(browser.isVisible());
    // Moves from A to B as a pre-selection, which Validate then turns into the selection.
    CallSlot<void()>(browser, "NavigateToNext");
    EXPECT_EQ("B", browser.PreSelected());
    CallSlot<void()>(browser, "Validate");
    EXPECT_EQ("B", browser.Current());
    CallSlot<void()>(browser, "Back");
    EXPECT_EQ("Piano", browser.PreSelected());
    CallSlot<void()>(browser, "Validate");
    EXPECT_EQ("A", browser.PreSelected()) << "Validate on a folder goes to its first child";
}

TEST_F(BrowserTest, TheLegacyRoleRebuildsWithoutTheLegacyLines)
{
    // Must be written before the build, which already applies the file: Old is gone as soon as the
    // browser exists.
    mBench->Resources().Write("reorder.txt", "Old;##ROOT;##LEGACY\n");
    ASSERT_TRUE(mBench->BuildBrowser(BrowserBench::BrowserXml("B", "Old(o),Keys(A)", "Keys/A", "reorder-file='reorder.txt'")))
        << mBench->Error();
    XmlFixtureBrowser& browser = mBench->Browser();
    EXPECT_EQ(nullptr, browser.Node("Old")) << "legacy off: Old is deleted";
    // Id 4 is P4, the two-item switch bound to the legacy role. The cast to a reference throws if
    // the controller is of another class.
    auto& controller = dynamic_cast<FakeController&>(browser.GetParameterController(4));
    // Index 1 is "On". The test then calls UpdateViewFromModel itself to make the browser take up
    // the new value.
    controller.SetIndexFromHost(1);
    browser.UpdateViewFromModel(4);
    EXPECT_TRUE(browser.mLegacyActivated);
    // Looked up again by path, since the tree has changed and Old exists only now.
    EXPECT_NE(nullptr, browser.Node("Old")) << "legacy on: the line no longer applies";
}

TEST_F(BrowserTest, TheColumnsPaintThePathWithTheSelectedRows)
{
    XmlFixtureBrowser& browser = Build("animation-duration-ms='0'", "Keys/Piano/B");
    browser.Open();
    // Fatal on purpose, because column 2 is indexed below.
    ASSERT_EQ(3u, browser.GetLists().size());
    // The view shows the last two columns: Keys' children (Piano selected) and Piano's (B selected).
    const juce::Image image = browser.createComponentSnapshot(browser.getLocalBounds());
    const MCBBrowserListContainer& last = *browser.GetLists()[2];
    const auto& view = mBench->Get<ZoomableComponent>("B View").GetViewport();
    // Converts the column's position into image coordinates by taking off the scroll, then goes
    // 100 pixels in, the middle of a 200-pixel column. The zero duration means the view has
    // already jumped to its target when Open returns.
    const int x = last.getX() - view.getViewPositionX() + 100;
    // Rows are 20 pixels high, so y = 30 is the middle of row 1 and y = 10 the middle of row 0.
    // The expected colour is the bg-active-color that BrowserXml gives the item template.
    EXPECT_EQ(juce::Colour(0xff4060c0u), image.getPixelAt(x, 1 * 20 + 10)) << "row 1 (B) is active";
    EXPECT_NE(juce::Colour(0xff4060c0u), image.getPixelAt(x, 0 * 20 + 10)) << "row 0 (A) is not";
    const juce::File png = juce::File(::testing::TempDir()).getChildFile("column-browser.png");
    // A FileOutputStream on an existing file writes at its end, so a picture from an earlier run
    // has to be removed first.
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << "column browser picture: " << png.getFullPathName() << std::endl;
}

} // namespace
