// The parameter-driven and resizable tabbed groups: the parameter's item
// selects the tab, clicks write it back, and a base component follows the
// size of the page on show.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "actions/tabbed/ResizableTabbedGroup.h"
#include "actions/tabbed/ResizableTabbedGroupControlled.h"
#include "actions/tabbed/TabbedGroupControlled.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::ResizableTabbedGroup;
using Ondrel::JuceOndrelLib::DeclarativeUI::ResizableTabbedGroupControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using Ondrel::JuceOndrelLib::DeclarativeUI::TabbedGroup;
using Ondrel::JuceOndrelLib::DeclarativeUI::TabbedGroupControlled;
using OrvexTest::Button;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
using OrvexTest::MutableXml;
using OrvexTest::SignalJournal;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Parameter 0 has four items, 1 two items, 2 none.
class GroupBench {
public:
    GroupBench()
    {
        // A parameter's place in this list is the number it goes by in the recorded gestures, so
        // "Mode" appears as 0 in "begin 0". Reordering the list changes the expected strings.
        mTable.mParameters = {FakeParameter{"Mode", {"a", "b", "c", "d"}}, FakeParameter{"Switch", {"off", "on"}},
                              FakeParameter{"Level"}};
        mShared.mGenerator = &mTable;
        // The resolver looks names up in this bench's own table through the captured this, so a
        // bench must stay where it was built; a copy or a moved bench would still ask the first
        // one.
        mShared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) {
            return mTable.Find(name);
        };
    }
    // The group of the node, its tabs t<i> with pages p<i> (width 100 + 10 i, height 50 + 10 i).
    template <class Group>
    Group& Make(const std::string& node, int tabs)
    {
        MutableXml xml(node);
        // The new group is created before the old one is destroyed, and the buttons and pages of
        // earlier calls stay in their lists. After a second Make, ButtonAt(0) is therefore still
        // the first group's button.
        mGroup.reset(Group::Create(xml.Root(), "g", mShared));
        for (int i = 0; i < tabs; ++i) {
            Button& button = mButtons.emplace_back("t" + std::to_string(i));
            mGroup->AddConnection(&button, {&Page("p" + std::to_string(i), 100 + 10 * i, 50 + 10 * i)}, nullptr);
        }
        return static_cast<Group&>(*mGroup);
    }
    DUI::SmartComponent& Page(const std::string& name, int width, int height)
    {
        DUI::SmartComponent& page = mPages.emplace_back(name);
        page.setSize(width, height);
        return page;
    }
    // The index of the one shown page among the group's pages; -1 for none or several.
    int ShownTab() const
    {
        // A second shown page turns the index into -2, which no later page can turn back into an
        // index. With tabs 0 and 2 shown the value goes -1, 0, -2 and the result is -1. A tab is
        // judged by its first component.
        int shown = -1;
        const auto& connections = mGroup->GetConnections();
        for (std::size_t i = 0; i < connections.size(); ++i)
            if (!connections[i].components.empty() && connections[i].components.front()->isVisible())
                shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown < 0 ? -1 : shown;
    }
    FakeController& Controller(DUI::IViewControlled& group)
    {
        // The cast is to a reference, so a controller of another type throws std::bad_cast instead
        // of giving a null pointer.
        return dynamic_cast<FakeController&>(group.GetParameterController(DUI::kNoParamId));
    }
    // The host moves the parameter: the group hears of it.
    void HostSets(DUI::IViewControlled& group, float value)
    {
        // The value is set first because the group reads it from the controller when told to
        // update. Tests that call SetValueFromHost alone change the value without telling the
        // group.
        Controller(group).SetValueFromHost(value);
        group.UpdateViewFromModel(DUI::kNoParamId);
    }
    void CallSlot(const std::string& name, int value)
    {
        DUI::SignalInfo slot;
        // ASSERT_TRUE returns from this helper alone: the test is marked failed but goes on after
        // the call.
        ASSERT_TRUE(mGroup->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void(int)>>())(value);
    }
    void CallSlot(const std::string& name)
    {
        DUI::SignalInfo slot;
        ASSERT_TRUE(mGroup->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void()>>())();
    }
    Button& ButtonAt(int index) { return *std::next(mButtons.begin(), index); }

    // Members are destroyed from the last to the first, so the group goes before the pages,
    // buttons, shared data and table it was built with. Keep mGroup at the end.
    OrvexTest::FakeParameterTable mTable;
    SShared mShared;
    // A list keeps its elements in place while it grows, which matters because the group holds
    // pointers to the buttons and pages.
    std::list<Button> mButtons;
    std::list<DUI::SmartComponent> mPages;
    std::unique_ptr<TabbedGroup> mGroup;
};

const std::string kModeGroup = "<tabbed_group><default param='Mode'/></tabbed_group>";

TEST(TabbedGroupControlled, ParameterIndexByValue)
{
    GroupBench bench;
    auto& group = bench.Make<TabbedGroupControlled>(kModeGroup, 4);
    // Four items split the range into quarters: 0.24 times 4 is 0.96, giving item 0, while 0.25
    // gives exactly 1. The value 1.0 would give 4 and is held at the last item, 3.
    const struct {
        float value;
        int index;
    } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.7f, 2}, {0.99f, 3}, {1.0f, 3}};
    for (const auto& c : cases) {
        bench.HostSets(group, c.value);
        EXPECT_EQ(group.GetParameterIndex(), c.index) << c.value;
        EXPECT_EQ(bench.ShownTab(), c.index) << c.value;
    }
    // A parameter without items has nothing to split the range into, so its index stays 0 even at
    // 0.9.
    auto& continuous = bench.Make<TabbedGroupControlled>("<tabbed_group><default param='Level'/></tabbed_group>", 2);
    bench.Controller(continuous).SetValueFromHost(0.9f);
    EXPECT_EQ(continuous.GetParameterIndex(), 0);
}

TEST(TabbedGroupControlled, SlotsWriteAndReshowTheParameter)
{
    GroupBench bench;
    auto& group = bench.Make<TabbedGroupControlled>(kModeGroup, 4);
    auto& calls = bench.mTable.mCalls;
    // Drops whatever was recorded while the group was built, so the list compared below holds the
    // slot's own gestures.
    calls.gestures.clear();
    bench.CallSlot("ActivateParameter", 2);
    // Item 2 of four is written as 2 / 3, since the items are spread evenly from 0 to 1. Read
    // back, 0.6667 times 4 is 2.67, which is item 2 again. The write sits between the begin and
    // end of one gesture.
    EXPECT_EQ(calls.gestures, (std::vector<std::string>{"begin 0", "set 0 0.666667", "end 0"}));
    EXPECT_EQ(bench.ShownTab(), 2);
    calls.gestures.clear();
    bench.CallSlot("ActivateParameter", 2);
    EXPECT_TRUE(calls.gestures.empty()) << "already there";

    // The inherited page slots re-show the parameter's tab.
    bench.CallSlot("SetActive", 3);
    EXPECT_EQ(bench.ShownTab(), 2);
    bench.CallSlot("ActivateParameterIdx_3");
    EXPECT_FLOAT_EQ(bench.Controller(group).GetValue(), 1.0f);
    EXPECT_EQ(bench.ShownTab(), 3);
    bench.CallSlot("ResetParameter");
    EXPECT_FLOAT_EQ(bench.Controller(group).GetValue(), 0.0f);
    EXPECT_EQ(bench.ShownTab(), 0);
    // The group is not told of this value, so it is the slot that moves the tab: 0.3 times 4 is
    // 1.2, item 1.
    bench.Controller(group).SetValueFromHost(0.3f);
    bench.CallSlot("RefreshParameter");
    EXPECT_EQ(bench.ShownTab(), 1);
    DUI::SignalInfo none;
    // The numbered slots stop at the last item: four items give 0 to 3, and asking for 4 reports
    // failure instead of throwing.
    EXPECT_FALSE(group.GetSlot("ActivateParameterIdx_4", none));
}

TEST(TabbedGroupControlled, ClicksWriteAndFreezingStopsTheParameter)
{
    GroupBench bench;
    auto& group = bench.Make<TabbedGroupControlled>(
        "<tabbed_group no-change-after-init='true'><default param='Mode'/></tabbed_group>", 4);
    SignalJournal journal;
    journal.Watch<int>(group, "SwitchVisible");
    // Before the GUI is loaded the parameter still moves the tabs despite the attribute; 0.3
    // selects tab 1. The signals of this move are then discarded, so the next ones come from
    // onAllGUILoaded.
    bench.HostSets(group, 0.3f);
    journal.Take();
    // Loading announces the tab already on show once more and then freezes the group. Listeners
    // thus learn the starting tab even though it does not change here.
    group.onAllGUILoaded();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"SwitchVisible(1)"}));
    EXPECT_TRUE(group.IsFrozen());

    bench.HostSets(group, 0.9f);
    EXPECT_EQ(bench.ShownTab(), 1) << "frozen: the parameter no longer moves the tabs";
    bench.CallSlot("SetActive", 0);
    EXPECT_EQ(bench.ShownTab(), 1);

    // A click still selects at once and writes the tab's value.
    Button& tab2 = bench.ButtonAt(2);
    // The real button toggles itself before its listeners hear of the click, so the test sets the
    // state first and then calls the handler.
    tab2.SetToggleState(true);
    group.onSmartComponentClicked(&tab2, OrvexTest::MouseAt(tab2));
    EXPECT_EQ(bench.ShownTab(), 2);
    // The freeze works in one direction: the host no longer moves the tabs, but a click still
    // writes its tab's value, here 2 / 3 for tab 2 of 0 to 3.
    EXPECT_FLOAT_EQ(bench.Controller(group).GetValue(), 2.0f / 3.0f);
}

TEST(TabbedGroupControlled, OneToggleWithATwoItemParameter)
{
    GroupBench bench;
    // Made without tabs, because the one connection needs an off component and Make passes null
    // for it.
    auto& group = bench.Make<TabbedGroupControlled>("<tabbed_group><default param='Switch'/></tabbed_group>", 0);
    Button& toggle = bench.mButtons.emplace_back("toggle");
    DUI::SmartComponent& page = bench.Page("page", 10, 10);
    DUI::SmartComponent& off = bench.Page("off", 10, 10);
    group.AddConnection(&toggle, {&page}, &off);
    // With two items the parameter acts as the toggle: item 0 shows the off component and item 1
    // shows the page.
    bench.HostSets(group, 0.0f);
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(off.isVisible());
    bench.HostSets(group, 1.0f);
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(off.isVisible());
    // A click off writes 0.
    toggle.SetToggleState(false);
    group.onSmartComponentClicked(&toggle, OrvexTest::MouseAt(toggle));
    EXPECT_FLOAT_EQ(bench.Controller(group).GetValue(), 0.0f);
    EXPECT_TRUE(off.isVisible());
}

TEST(TabbedGroupControlled, StrictCheckCountsTheItems)
{
    GroupBench bench;
    // Three tabs for four items can be built; the mismatch is reported when CheckConnections is
    // called, not by Make.
    auto& three = bench.Make<TabbedGroupControlled>(kModeGroup, 3);
    EXPECT_EQ(CExceptionMessage([&] { three.CheckConnections(); }),
              "There is not as many parameter id as buttons in the tabbed group 'g'. comp: 3 param: 4");
    auto& four = bench.Make<TabbedGroupControlled>(kModeGroup, 4);
    EXPECT_NO_THROW(four.CheckConnections());
    // A lone tab counts as two elements, on and off, so it needs a parameter of two items. That is
    // why the message speaks of 2 elements for one button.
    auto& one = bench.Make<TabbedGroupControlled>(kModeGroup, 1);
    EXPECT_EQ(CExceptionMessage([&] { one.CheckConnections(); }),
              "Parameter used for tabbed group 'g' with 2 elements should have 2 items instead of 4");
}

TEST(TabbedGroupControlled, HostIndexBeyondTheTabsIsLoggedNotThrown)
{
    GroupBench bench;
    auto& three = bench.Make<TabbedGroupControlled>(kModeGroup, 3);
    // Puts a valid tab on show first, 0.4 times 4 being 1.6 and so item 1, to prove below that a
    // missing tab leaves it in place.
    bench.HostSets(three, 0.4f);
    ASSERT_EQ(bench.ShownTab(), 1);
    // Created after the valid move, so the single line expected below belongs to the move to item
    // 3.
    LogLines log({"gui"});
    EXPECT_NO_THROW(bench.HostSets(three, 1.0f)) << "item 3 of four, three tabs";
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "ShowTab",
                       "tabbed group 'g' has no tab for the parameter's item 3"));
    EXPECT_EQ(bench.ShownTab(), 1) << "the tab shown stays";

    // The slots that show the parameter's tab, and those that write an item beyond the tabs, the same.
    for (const char* slot : {"RefreshParameter", "ActivateParameterIdx_3"}) {
        EXPECT_NO_THROW(bench.CallSlot(slot)) << slot;
        EXPECT_EQ(bench.ShownTab(), 1) << slot;
    }
    // Writes another item first, because ActivateParameter does nothing when the parameter is
    // already at the item asked for. Without this the next call would not reach the missing tab.
    EXPECT_NO_THROW(bench.CallSlot("ActivateParameter", 2));
    EXPECT_NO_THROW(bench.CallSlot("ActivateParameter", 3));
    // A lower bound, so the test does not fix how many lines one slot call may log.
    EXPECT_GE(log.Lines().size(), 4u) << log.Dump();
}

TEST(ResizableTabbedGroup, BaseFollowsThePageOnShow)
{
    struct Case {
        const char* what;
        std::string attributes;
        int width;
        int height;
    };
    // Page 2 is 120 x 70; the base starts at (5, 6) 400 x 300.
    const Case cases[] = {
        {"height only (default)", "base-h='40'", 400, 110},
        {"both", "resize-flags='3' base-w='10' base-h='4*2'", 130, 78},
        {"width only", "resize-flags='1' base-w='1.9'", 121, 300},
    };
    for (const Case& c : cases) {
        GroupBench bench;
        DUI::SmartComponent& base = bench.Page("base", 400, 300);
        base.setTopLeftPosition(5, 6);
        // The base is looked up by name among the shared components, so it must be registered
        // before ReadBaseComponent runs.
        bench.mShared.mComponents.emplace("base", &base);
        MutableXml node("<resizable_tabbed_group base-component='base' " + c.attributes + "/>");
        auto& group = bench.Make<ResizableTabbedGroup>("<resizable_tabbed_group/>", 3);
        group.ReadBaseComponent(node.Root(), bench.mShared);
        group.SelectTab(2, false);
        // The top left corner stays at (5, 6), and an axis the flags leave out keeps its starting
        // size.
        EXPECT_EQ(base.getBounds(), juce::Rectangle<int>(5, 6, c.width, c.height)) << c.what;
        EXPECT_EQ(group.GetCurrentComponent()->getName(), "p2") << c.what;
    }
}

TEST(ResizableTabbedGroup, ResizesOneTogglesAndChecks)
{
    GroupBench bench;
    DUI::SmartComponent& base = bench.Page("base", 400, 300);
    auto& group = bench.Make<ResizableTabbedGroup>("<resizable_tabbed_group/>", 2);
    group.SetBaseComponent(&base, 0, 40);
    EXPECT_EQ(group.GetBaseW(), 400) << "no width given: the base's own";
    group.SelectTab(1, false);
    // Page 1 is 60 high, and the margin of 40 makes 100.
    EXPECT_EQ(base.getHeight(), 100);
    // The page on show grows: the base follows; a hidden page does not count.
    group.GetConnections()[0].components.front()->setSize(100, 500); // hidden
    EXPECT_EQ(base.getHeight(), 100);
    // The page on show is now 200 high, so the base becomes 240. No tab is selected here; the
    // change of size alone triggers it.
    group.GetConnections()[1].components.front()->setSize(110, 200);
    EXPECT_EQ(base.getHeight(), 240);

    // A page of two components is refused once the GUI is loaded.
    group.AddConnection(nullptr, {&bench.Page("x", 1, 1), &bench.Page("y", 1, 1)}, nullptr);
    EXPECT_EQ(CExceptionMessage([&] { group.onAllGUILoaded(); }),
              "ResizableTabbedGroup can only deal with 1 component per controller. Name:g");

    // One toggle: the off component's height, or the margin alone without one.
    for (const bool withOff : {true, false}) {
        auto& toggle = bench.Make<ResizableTabbedGroup>("<resizable_tabbed_group/>", 0);
        toggle.SetBaseComponent(&base, 0, 40);
        DUI::SmartComponent* off = withOff ? &bench.Page("off", 10, 50) : nullptr;
        toggle.AddConnection(nullptr, {&bench.Page("page", 10, 20)}, off);
        toggle.SetOneToggleState(true);
        // The page is 20 high, plus 40. Toggled off, the height is 50 + 40 = 90 with the off
        // component and 0 + 40 without one.
        EXPECT_EQ(base.getHeight(), 60);
        toggle.SetOneToggleState(false);
        EXPECT_EQ(base.getHeight(), withOff ? 90 : 40);
    }

    // The base going away stops the resizing; the tabs stay.
    {
        // This component dies at the end of the block while the group lives on in the bench, which
        // is the case being tested.
        DUI::SmartComponent going("going");
        auto& last = bench.Make<ResizableTabbedGroup>("<resizable_tabbed_group/>", 2);
        last.SetBaseComponent(&going, 1, 1);
    }
    // The reference of the block above is out of scope, so the same group is taken from the bench
    // again.
    auto& last = static_cast<ResizableTabbedGroup&>(*bench.mGroup);
    EXPECT_EQ(last.GetBaseComponent(), nullptr);
    EXPECT_EQ(last.GetConnections().size(), 2u);
    // Nothing is checked after this call: it has to get through a selection with no base to
    // resize.
    last.SelectTab(1, false);
}

TEST(ResizableTabbedGroupControlled, BaseFollowsTheParameterEvenFrozen)
{
    GroupBench bench;
    DUI::SmartComponent& base = bench.Page("base", 400, 300);
    auto& group = bench.Make<ResizableTabbedGroupControlled>(
        "<resizable_tabbed_group no-change-after-init='1'><default param='Mode'/></resizable_tabbed_group>", 4);
    group.SetBaseComponent(&base, 1, 1);
    bench.HostSets(group, 0.6f);
    EXPECT_EQ(bench.ShownTab(), 2);
    // The value 0.6 gives item 2, whose page is 70 high, plus the margin of 1.
    EXPECT_EQ(base.getHeight(), 71);
    group.onAllGUILoaded();
    bench.HostSets(group, 0.9f);
    EXPECT_EQ(bench.ShownTab(), 2) << "frozen";
    // The value 0.9 gives item 3, whose page is 80 high, plus 1. Once frozen, the base is thus
    // sized for a page that is not the one on show.
    EXPECT_EQ(base.getHeight(), 81) << "the base still follows the parameter's page";
}

} // namespace
