// The group dispatcher: clicks into and out of the current group, the
// counters and their signals, the borders by group and edit mode, clearing
// and refreshing, and the declaration errors, over shared parameters and
// real components.
#include "actions/ParamStateTestSupport.h"

#include "actions/dispatch/GroupDispatcher.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::GroupDispatcher;

// 0-2 "N0"-"N2" over none, 1 ... 4; 3 "One" of one item.
class GroupDispatcherTest : public ::testing::Test {
protected:
    bool Try(const std::string& nodes)
    {
        mBench = std::make_unique<ParamStateBench>();
        const std::vector<std::string> groups{"none", "1", "2", "3", "4"};
        for (int i = 0; i < 3; ++i)
            mBench->Add("N" + std::to_string(i), groups);
        mBench->Add("One", {"only"});
        std::string labels;
        for (const char* label : {"a", "b", "c", "d"})
            labels += "<label title='" + std::string(label) + "' x='0' y='0' w='20' h='20'/>";
        return mBench->BuildWith(labels, "<group_dispatcher title='g'>" + nodes + "</group_dispatcher>");
    }
    GroupDispatcher& Build(const std::string& nodes = kNodes)
    {
        if (!Try(nodes))
            throw std::runtime_error(mBench->Error());
        auto& dispatcher = mBench->Action<GroupDispatcher>("g");
        mJournal = std::make_unique<SignalJournal>();
        mJournal->Watch<int, int>(dispatcher, "GroupChanged");
        mJournal->Watch<int>(dispatcher, "SelectGroup");
        mJournal->Watch<int>(dispatcher, "GroupIsEmpty");
        mJournal->Watch<int>(dispatcher, "GroupIsNonEmpty");
        return dispatcher;
    }
    DUI::SmartComponent& Component(const std::string& name) { return *mBench->Shared().mComponents.find(name)->second; }
    static void Slot(GroupDispatcher& g, const std::string& slot, int value)
    {
        CallSlot<void(int)>(g, slot, value);
    }
    int Group(int id) const { return mBench->mStore.params[static_cast<std::size_t>(id)].p.index; }

    static constexpr const char* kNodes =
        "<node name='n0' param='N0'><component name='a'/></node>"
        "<node name='n1' param='N1'><component name='b'/><component name='a'/></node>"
        "<node name='n2' param='N2'/><node name='one' param='One'><component name='d'/></node>";
    std::unique_ptr<ParamStateBench> mBench;
    std::unique_ptr<SignalJournal> mJournal;
};

TEST_F(GroupDispatcherTest, ClicksMoveNodesIntoAndOutOfTheCurrentGroup)
{
    GroupDispatcher& g = Build();
    Slot(g, "CurrentGroupNumberChanged", 2);
    mJournal->Take();
    g.Click(Component("b"));
    EXPECT_EQ(Group(1), 2);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(1), 0.5f);
    g.Click(Component("b"));
    EXPECT_EQ(Group(1), 0);
    // "a" is listed by n0 first: the click acts on n0.
    g.Click(Component("a"));
    EXPECT_EQ(Group(0), 2);
    EXPECT_EQ(Group(1), 0);
    Slot(g, "CurrentGroupNumberChanged", 0);
    g.Click(Component("a"));
    EXPECT_EQ(Group(0), 0);
    Slot(g, "CurrentGroupNumberChanged", 3);
    g.Click(Component("d"));
    g.Click(Component("d"));
    EXPECT_FLOAT_EQ(mBench->mStore.Value(3), 0.0f);
}

TEST_F(GroupDispatcherTest, ChangesReportTheGroupThenEveryGroupsEmptiness)
{
    GroupDispatcher& g = Build();
    mJournal->Take();
    mBench->mStore.WriteFromOutside(0, 0.25f); // group 1
    EXPECT_EQ(mJournal->Take(), (std::vector<std::string>{"GroupChanged(0,1)", "GroupIsNonEmpty(1)", "GroupIsEmpty(2)",
                                                          "GroupIsEmpty(3)", "GroupIsEmpty(4)"}));
    auto& a = Component("a");
    EXPECT_EQ(a.Border().GetColour(), juce::Colour(0xFF28C897u));
    EXPECT_FLOAT_EQ(a.Border().GetDashLength(), -1.0f);
    mBench->mStore.WriteFromOutside(1, 0.0f);
    auto& b = Component("b");
    EXPECT_EQ(b.Border().GetColour(), juce::Colour(0xFF5E5E62u));
    EXPECT_FLOAT_EQ(b.Border().GetDashLength(), 2.0f);

    // Edit mode: nothing changes until the current group does; leaving it applies at once.
    Slot(g, "EditModeChanged", 1);
    EXPECT_EQ(b.Border().GetColour(), juce::Colour(0xFF5E5E62u));
    Slot(g, "CurrentGroupNumberChanged", 1);
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.Border().GetColour(), juce::Colour(0xFFFFFFFFu));
    Slot(g, "EditModeChanged", 0);
    EXPECT_FALSE(b.isEnabled());
    EXPECT_EQ(b.Border().GetColour(), juce::Colour(0xFF5E5E62u));
}

TEST_F(GroupDispatcherTest, ClearRefreshAndBounds)
{
    GroupDispatcher& g = Build();
    mBench->mStore.params[0].p.index = 3;
    mBench->mStore.params[2].p.index = 3;
    CallSlot<void()>(g, "RefreshEmptyness");
    EXPECT_EQ(g.GetGroupCounts()[3], 2);
    mJournal->Take();
    Slot(g, "ClearGroupInt", 3);
    EXPECT_EQ(g.GetGroupCounts()[3], 0);
    EXPECT_EQ(Group(0), 0);
    EXPECT_EQ(Group(2), 0);
    auto signals = mJournal->Take();
    ASSERT_GE(signals.size(), 2u);
    EXPECT_EQ(signals[signals.size() - 2], "GroupIsEmpty(3)");
    EXPECT_EQ(signals.back(), "SelectGroup(0)");
    Slot(g, "ClearGroupInt", 7);
    Slot(g, "RefreshGroup", -1);
    Slot(g, "RefreshGroup", 4);
    EXPECT_TRUE(mJournal->Take().empty());
    Slot(g, "RefreshGroup", 1);
    EXPECT_EQ(mJournal->Take(), std::vector<std::string>{"GroupChanged(1,0)"});
    // An index above the groups counts as none.
    mBench->mStore.params[1].p.index = 9;
    mBench->mStore.WriteFromOutside(2, 0.0f);
    EXPECT_EQ(g.GetGroupCounts()[1] + g.GetGroupCounts()[2] + g.GetGroupCounts()[3] + g.GetGroupCounts()[4], 0);

    EXPECT_FALSE(Try("<node name='n'/>"));
    EXPECT_EQ(mBench->Error(), "[Group Dispatcher] g : The node n does not have a parameter ");
    EXPECT_FALSE(Try("<node name='n' param='N0'><component name='x'/></node>"));
    EXPECT_EQ(mBench->Error(), "[Group Dispatcher] g : Child component x of node n does not exist.");
}

} // namespace
