// The tabbed group: selecting tabs by slot, click and mouse entry, the
// signals it announces, the previous tab, one-toggle mode and its options.
#include "ButtonTestSupport.h"
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "actions/tabbed/TabbedGroup.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using Ondrel::JuceOndrelLib::DeclarativeUI::TabbedGroup;
using OrvexTest::Button;
using OrvexTest::MouseAt;
using OrvexTest::MutableXml;
using OrvexTest::SignalJournal;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Tab buttons t0..tN-1, each with a page p0..pN-1, in a group made from the
// attributes given; the four signals are journalled.
class TabbedGroupTest : public ::testing::Test {
protected:
    TabbedGroup& Make(int tabs, const std::string& attributes = "", bool withButtons = true)
    {
        MutableXml node("<tabbed_group " + attributes + "/>");
        mGroup.reset(TabbedGroup::Create(node.Root(), "g", mShared));
        for (int i = 0; i < tabs; ++i) {
            Button* button = withButtons ? &mButtons.emplace_back("t" + std::to_string(i)) : nullptr;
            mGroup->AddConnection(button, {&Page("p" + std::to_string(i))}, nullptr);
        }
        for (const char* signal : {"SwitchVisible", "SwitchVisibleByClick", "ChangeFinishedForComponent"})
            mJournal.Watch<int>(*mGroup, signal);
        mJournal.Watch<>(*mGroup, "ChangeFinished");
        return *mGroup;
    }
    DUI::SmartComponent& Page(const std::string& name) { return mPages.emplace_back(name); }
    // "1" for an on button or shown page, "0" otherwise, in tab order: "buttons/pages".
    std::string State() const
    {
        std::string buttons;
        std::string pages;
        for (const auto& connection : mGroup->GetConnections()) {
            buttons += connection.button == nullptr ? "-" : connection.button->GetToggleState() ? "1" : "0";
            for (const auto* page : connection.components)
                pages += page->isVisible() ? "1" : "0";
        }
        return buttons + "/" + pages;
    }
    void CallSlot(const std::string& name)
    {
        DUI::SignalInfo slot;
        ASSERT_TRUE(mGroup->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void()>>())();
    }
    void CallSlot(const std::string& name, int value)
    {
        DUI::SignalInfo slot;
        ASSERT_TRUE(mGroup->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void(int)>>())(value);
    }
    // The user clicks the button: it toggles itself, then its listeners hear of the click.
    void Click(Button& button)
    {
        button.SetToggleState(!button.GetToggleState());
        mGroup->onSmartComponentClicked(&button, MouseAt(button));
    }
    Button& ButtonAt(int index) { return *std::next(mButtons.begin(), index); }

    SShared mShared;
    std::list<Button> mButtons;
    std::list<DUI::SmartComponent> mPages;
    std::unique_ptr<TabbedGroup> mGroup;
    SignalJournal mJournal;
};

const std::vector<std::string> kSelected2{"SwitchVisible(2)", "ChangeFinishedForComponent(2)", "ChangeFinished()"};

TEST_F(TabbedGroupTest, FirstTabStartsOnAndSelectionSwitchesButtonsAndPages)
{
    Make(3);
    EXPECT_EQ(State(), "100/100");
    CallSlot("SetActive", 2);
    EXPECT_EQ(State(), "001/001");
    EXPECT_EQ(mJournal.Take(), kSelected2);
    CallSlot("SetActivePage_1");
    EXPECT_EQ(State(), "010/010");
    CallSlot("SetActivePage_t0");
    EXPECT_EQ(State(), "100/100");
    CallSlot("ResetActive");
    EXPECT_EQ(State(), "100/100");
    mJournal.Take();

    // Invalid indexes throw and change nothing.
    for (const int index : {-1, 3})
        EXPECT_EQ(CExceptionMessage([&] { mGroup->SelectTab(index, false); }),
                  "Idx " + std::to_string(index) + " not valid for tabbed button group g");
    EXPECT_EQ(State(), "100/100");
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST_F(TabbedGroupTest, PreviousTabAndAllOffIndex)
{
    Make(3);
    mGroup->SelectTab(2, false);
    mGroup->SelectTab(0, false);
    EXPECT_EQ(mGroup->GetPreviousIdx(), 2);
    CallSlot("SetPrevious");
    EXPECT_EQ(State(), "001/001");
    CallSlot("SetPrevious"); // consumed: nothing
    EXPECT_EQ(State(), "001/001");
    EXPECT_EQ(mGroup->GetPreviousIdx(), -1);

    // Without buttons no tab was on before: "all-off-idx" becomes the previous one.
    Make(3, "all-off-idx='1'", false);
    mGroup->SelectTab(2, false);
    EXPECT_EQ(mGroup->GetPreviousIdx(), 1);
}

TEST_F(TabbedGroupTest, ClicksOnTabButtons)
{
    Make(3);
    mJournal.Take();
    Click(ButtonAt(2));
    EXPECT_EQ(State(), "001/001");
    std::vector<std::string> byClick{"SwitchVisibleByClick(2)"};
    byClick.insert(byClick.end(), kSelected2.begin(), kSelected2.end());
    EXPECT_EQ(mJournal.Take(), byClick);
    // The active tab clicked off stays on and is announced again.
    Click(ButtonAt(2));
    EXPECT_EQ(State(), "001/001");
    EXPECT_EQ(mJournal.Take(), byClick);
    // A click on a page is no tab click.
    mGroup->onSmartComponentClicked(&mPages.front(), MouseAt(mPages.front()));
    EXPECT_TRUE(mJournal.Take().empty());

    // With "all-off-idx" the active tab clicked off selects that tab.
    Make(3, "all-off-idx='0'");
    mGroup->SelectTab(2, false);
    Click(ButtonAt(5));
    EXPECT_EQ(State(), "100/100");
}

TEST_F(TabbedGroupTest, SelectOnMouseEntry)
{
    Make(2, "select-on-mouse-entry='true'");
    mJournal.Take();
    Click(ButtonAt(1));
    EXPECT_TRUE(mJournal.Take().empty()) << "clicks are ignored";
    ButtonAt(1).SetToggleState(true);
    mGroup->onSmartComponentMouseEnter(&ButtonAt(1), MouseAt(ButtonAt(1)));
    EXPECT_EQ(State(), "01/01");
    EXPECT_EQ(mJournal.Take().front(), "SwitchVisibleByClick(1)");
}

TEST_F(TabbedGroupTest, SharedComponentStaysShown)
{
    Make(0);
    DUI::SmartComponent& shared = Page("shared");
    mGroup->AddConnection(nullptr, {&Page("a"), &shared}, nullptr);
    mGroup->AddConnection(nullptr, {&Page("b"), &shared}, nullptr);
    // Added, the second tab hides its page, the shared component too.
    EXPECT_EQ(State(), "--/1000");
    mGroup->SelectTab(1, false);
    EXPECT_EQ(State(), "--/0111");
    mGroup->SelectTab(0, false);
    EXPECT_EQ(State(), "--/1101");
}

TEST_F(TabbedGroupTest, OptionsThatBringToFrontOrInvert)
{
    // Bring to front: no page is hidden; the selected page comes to the front.
    Make(0, "bring-to-front='1' bring-controls-to-front='1'");
    juce::Component parent;
    DUI::SmartComponent& a = Page("a");
    DUI::SmartComponent& b = Page("b");
    parent.addChildComponent(a);
    parent.addChildComponent(b);
    Button& t0 = mButtons.emplace_back("t0");
    Button& t1 = mButtons.emplace_back("t1");
    parent.addChildComponent(t0);
    parent.addChildComponent(t1);
    a.setVisible(true);
    b.setVisible(true);
    mGroup->AddConnection(&t0, {&a}, nullptr);
    mGroup->AddConnection(&t1, {&b}, nullptr);
    mGroup->SelectTab(1, false);
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_GT(parent.getIndexOfChildComponent(&b), parent.getIndexOfChildComponent(&a));
    EXPECT_GT(parent.getIndexOfChildComponent(&t1), parent.getIndexOfChildComponent(&t0));
    mGroup->SelectTab(0, false);
    EXPECT_GT(parent.getIndexOfChildComponent(&a), parent.getIndexOfChildComponent(&b));

    // Close instead of open: every show is a hide and the other way round.
    Make(2, "close-instead-of-open='true'");
    EXPECT_EQ(State(), "10/01");
    mGroup->SelectTab(1, false);
    EXPECT_EQ(State(), "01/10");
    CallSlot("AllVisible");
    EXPECT_EQ(State(), "01/00");

    SShared shared;
    MutableXml both("<tabbed_group bring-to-front='1' close-instead-of-open='1'/>");
    EXPECT_EQ(CExceptionMessage([&] { delete TabbedGroup::Create(both.Root(), "x", shared); }),
              "Attributes bring-to-front and close-instead-of-open are exclusives");
}

TEST_F(TabbedGroupTest, OneToggleMode)
{
    Make(1);
    DUI::SmartComponent& off = Page("off");
    // A lone tab without an off component: index 0 turns it off, any other on.
    CallSlot("SetActive", 0);
    EXPECT_EQ(State(), "0/0");
    CallSlot("SetActive", 5);
    EXPECT_EQ(State(), "1/1");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"ChangeFinished()", "ChangeFinished()"}));

    // With an off component it shows while the toggle is off.
    mGroup.reset();
    mButtons.clear();
    Make(0);
    Button& toggle = mButtons.emplace_back("toggle");
    mGroup->AddConnection(&toggle, {&Page("page")}, &off);
    mGroup->SetOneToggleState(false);
    EXPECT_TRUE(off.isVisible());
    EXPECT_EQ(State(), "0/0");
    Click(toggle);
    EXPECT_FALSE(off.isVisible());
    EXPECT_EQ(State(), "1/1");
    CallSlot("SetActivePage_1");
    EXPECT_EQ(State(), "1/1");
    // The second state's hide slot only reports the index.
    CallSlot("HidePage_1");
    EXPECT_EQ(State(), "1/1");

    EXPECT_EQ(CExceptionMessage([&] { mGroup->AddConnection(nullptr, {&Page("more")}, nullptr); }),
              "Cannot add another connection when using a tabbed group controlled by one toggle for component g");
}

TEST_F(TabbedGroupTest, PagesHiddenShownAndForgotten)
{
    GuiLogRecorder log;
    Make(3);
    for (Button& button : mButtons)
        button.setVisible(true);
    CallSlot("HidePage", 0);
    EXPECT_FALSE(ButtonAt(0).isVisible());
    EXPECT_EQ(State(), "100/000");
    CallSlot("ShowPage", 2);
    EXPECT_TRUE(ButtonAt(2).isVisible());
    EXPECT_EQ(State(), "100/001");
    EXPECT_TRUE(mJournal.Take().empty()) << "showing or hiding a page is no selection";
    CallSlot("HidePage", 7);
    EXPECT_EQ(log.CountGui("error", "Inavlid index for TabbedGroup::HidePage "), 1u);
    EXPECT_EQ(State(), "100/001");

    // Two tabs whose buttons share a name: the name's slot keeps selecting the first.
    Make(0);
    Button& first = mButtons.emplace_back("same");
    Button& second = mButtons.emplace_back("same");
    mGroup->AddConnection(&first, {&Page("x")}, nullptr);
    mGroup->AddConnection(&second, {&Page("y")}, nullptr);
    mGroup->SelectTab(1, false);
    CallSlot("SetActivePage_same");
    EXPECT_EQ(State(), "10/10");

    // A listened component going away: the tabs are forgotten.
    {
        DUI::SmartComponent going("going");
        mGroup->AddConnection(nullptr, {&going}, nullptr);
    }
    EXPECT_TRUE(mGroup->GetConnections().empty());
    EXPECT_EQ(CExceptionMessage([&] { mGroup->SelectTab(0, false); }), "Idx 0 not valid for tabbed button group g");
}

} // namespace
