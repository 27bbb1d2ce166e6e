// The linked views: propagation by mode and selection, switching the link
// with its affinities and resets, the hold through "CheckLink", no
// propagation during a preset load, the control parameter of the controlled
// variant, and the declaration errors, over shared parameters.
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/tabbed/ViewLinked.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ViewLinked;
using Ondrel::JuceOndrelLib::ViewLinkedControlled;

// The plug-in's undo system, recording what it is told about the undo order.
class OrderRecordingUndo : public Ondrel::WrapperLib::UndoSystem {
public:
    // The first callback returns 0 each time and the second drops the function it is handed, so
    // work passed to it is not run.
    OrderRecordingUndo() : UndoSystem([] { return int64_t{0}; }, [](std::function<void()>) {}) {}
    // The call is recorded and then passed on, so the base class still does its work.
    void SetReverseUndoOrder(bool reverse) override
    {
        calls.push_back(reverse);
        UndoSystem::SetReverseUndoOrder(reverse);
    }
    void CommitIfIdle(int value) override
    {
        commits.push_back(value);
        UndoSystem::CommitIfIdle(value);
    }
    std::vector<bool> calls;
    std::vector<int> commits;
};

// 0-2 "L0"-"L2" (defaults 0.1, 0.2, 0.3); 3 "Ctl"; 4 "C" (continuous); 5-7 "D0"-"D2" of 5 items.
class ViewLinkedTest : public ::testing::Test {
protected:
    ViewLinkedTest() { Fresh(); }
    void Fresh()
    {
        mBench = std::make_unique<ParamStateBench>();
        // The last argument is the default that a reset writes, not the starting value: the
        // parameters begin at 0, as tests that read an untouched one expect.
        for (int i = 0; i < 3; ++i)
            mBench->Add("L" + std::to_string(i), {}, 0.1f * static_cast<float>(i + 1));
        mBench->Add("Ctl");
        mBench->Add("C");
        for (int i = 0; i < 3; ++i)
            mBench->Add("D" + std::to_string(i), {"a", "b", "c", "d", "e"});
    }
    static std::string Params(const std::vector<std::string>& names)
    {
        std::string text;
        for (const std::string& name : names)
            text += "<multiple_params param='" + name + "'/>";
        return text;
    }
    template <class T = ViewLinked>
    T& Build(const std::string& attributes, const std::vector<std::string>& names = {"L0", "L1", "L2"},
             const std::string& tag = "view_linked")
    {
        // Each build starts from a new bench, so links returned by an earlier call are gone.
        // Values a test needs must be set after this.
        Fresh();
        if (!mBench->BuildWith("", "<" + tag + " title='v' " + attributes + ">" + Params(names) + "</" + tag + ">"))
            throw std::runtime_error(mBench->Error());
        mJournal = std::make_unique<SignalJournal>();
        T& linked = mBench->Action<T>("v");
        mJournal->Watch<int>(linked, "IsLinkedAlready");
        // Forgets the writes made while building, so Writes() reports what the test itself caused.
        mBench->mStore.writes.clear();
        return linked;
    }
    // A build that succeeds returns "built", so a declaration accepted by mistake shows up as a
    // plain mismatch of text.
    std::string BuildError(const std::string& attributes, const std::vector<std::string>& names = {"L0", "L1", "L2"},
                           const std::string& tag = "view_linked")
    {
        Fresh();
        if (mBench->BuildWith("", "<" + tag + " title='v' " + attributes + ">" + Params(names) + "</" + tag + ">"))
            return "built";
        return mBench->Error();
    }
    // Stores the values directly, starting at parameter 0, without telling anybody. An active link
    // therefore does not react, and the values can differ from one another.
    void Values(const std::vector<float>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            mBench->mStore.params[i].p.value = values[i];
    }
    void Set(int id, float value) { mBench->mStore.WriteFromOutside(id, value); }
    float V(int id) const { return mBench->mStore.Value(id); }
    // Takes the list and leaves it empty, so a second call shows what was written since the first.
    std::vector<std::string> Writes() { return std::exchange(mBench->mStore.writes, {}); }

    std::unique_ptr<ParamStateBench> mBench;
    std::unique_ptr<SignalJournal> mJournal;
};

TEST_F(ViewLinkedTest, NotifiedFollowsOnlySelectedEntriesAndLogs)
{
    ViewLinked& linked = Build("");
    EXPECT_EQ(linked.GetMode(), ViewLinked::kNotified);
    // The second number is the selection: 0 takes entry 2 out of the link.
    CallSlot<void(int, int)>(linked, "Parameter_NotifyIdx", 2, 0);
    CallSlot<void(int, int)>(linked, "Parameter_NotifyIdx", 9, 0); // outside: ignored
    LogLines log({"gui"});
    Set(0, 0.7f);
    EXPECT_FLOAT_EQ(V(1), 0.7f);
    EXPECT_FLOAT_EQ(V(2), 0.0f);
    // The recorded writes are those made by the link. The change from outside is not among them,
    // and the deselected parameter 2 got none.
    EXPECT_EQ(Writes(), std::vector<std::string>{"1=" + std::to_string(0.7f)});
    // Deselection works both ways: the entry does not follow the others, and its own change is not
    // passed to them.
    Set(2, 0.4f);
    EXPECT_TRUE(Writes().empty());
    ASSERT_FALSE(log.Lines().empty());
    const auto& line = log.Lines().front();
    EXPECT_EQ(line.category, "gui");
    EXPECT_EQ(line.level, "info");
    const std::string text = "Update view for param 0, (idx:0) on component v";
    // Compares the end of the message, so a prefix may stand before it. The minimum keeps the
    // start position at 0 when the message is shorter than the text, where substr would otherwise
    // throw.
    EXPECT_EQ(line.message.substr(line.message.size() - std::min(line.message.size(), text.size())), text)
        << line.message;
}

TEST_F(ViewLinkedTest, IncreasingModesKeepTheOrder)
{
    Build("mode='increasing'");
    Values({0.2f, 0.5f, 0.8f});
    // Raising L0 to 0.6 lifts L1 from 0.5, which would now be lower, and leaves L2 at 0.8.
    // Lowering L2 to 0.1 below pulls both earlier ones down with it.
    Set(0, 0.6f);
    EXPECT_FLOAT_EQ(V(1), 0.6f);
    EXPECT_FLOAT_EQ(V(2), 0.8f);
    Set(2, 0.1f);
    EXPECT_FLOAT_EQ(V(0), 0.1f);
    EXPECT_FLOAT_EQ(V(1), 0.1f);

    ViewLinked& discrete = Build("mode='discrete-increasing'", {"D0", "D1", "D2"});
    EXPECT_EQ(discrete.GetMode(), ViewLinked::kDiscreteIncreasing);
    Set(5, 0.5f); // item 2
    EXPECT_EQ(mBench->Param(6).p.index, 2);
    EXPECT_EQ(mBench->Param(7).p.index, 2);
    // Followers are given the value of the item, 2 / 5 = 0.4, not the 0.5 that was set. Both fall
    // into item 2 of five.
    EXPECT_FLOAT_EQ(V(6), 2.0f / 5.0f);
    // One parameter without items among the linked ones is enough to refuse the mode.
    EXPECT_EQ(BuildError("mode='discrete-increasing'", {"D0", "C"}),
              "Trying to use the discrete inscreasing mode with non discrete parameters");
}

TEST_F(ViewLinkedTest, AffinitiesAndResetsWhenTheLinkSwitches)
{
    // Starting unlinked lets the three values differ until the switch. Switching on then brings
    // all of them to the highest, 0.9; with "min" below, to the lowest, 0.2.
    ViewLinked& max = Build("link-affinity='max' start-as-unlinked='true'");
    EXPECT_FALSE(max.IsLinkActive());
    Values({0.2f, 0.9f, 0.4f});
    CallSlot<void(int)>(max, "ToggleLinkedViewActive", 1);
    EXPECT_FLOAT_EQ(V(0), 0.9f);
    EXPECT_FLOAT_EQ(V(2), 0.9f);

    ViewLinked& min = Build("link-affinity='min' start-as-unlinked='1'");
    Values({0.2f, 0.9f, 0.4f});
    CallSlot<void(int)>(min, "ToggleLinkedViewActive", 1);
    EXPECT_FLOAT_EQ(V(1), 0.2f);
    EXPECT_FLOAT_EQ(V(2), 0.2f);

    ViewLinked& reset = Build("link-affinity='reset'");
    Values({0.5f, 0.5f, 0.5f});
    // With "reset" the defaults are written when the link goes off as well as when it comes on, so
    // the values are spoiled with 0.5 before each switch.
    CallSlot<void(int)>(reset, "ToggleLinkedViewActive", 0);
    EXPECT_FLOAT_EQ(V(0), 0.1f);
    EXPECT_FLOAT_EQ(V(2), 0.3f);
    Values({0.5f, 0.5f, 0.5f});
    CallSlot<void(int)>(reset, "ToggleLinkedViewActive", 1);
    EXPECT_FLOAT_EQ(V(1), 0.2f);

    // Reset on unlink writes without notify: no binding of the writer is told, so nothing follows.
    ViewLinked& rst = Build("rst-on-unlink='0;2'");
    Values({0.5f, 0.6f, 0.7f});
    // The value -1 flips the current state, which here turns an active link off. Entries 0 and 2
    // go to their defaults and entry 1 keeps 0.6.
    CallSlot<void(int)>(rst, "ToggleLinkedViewActive", -1);
    EXPECT_FALSE(rst.IsLinkActive());
    EXPECT_FLOAT_EQ(V(0), 0.1f);
    EXPECT_FLOAT_EQ(V(1), 0.6f);
    EXPECT_FLOAT_EQ(V(2), 0.3f);
    // The resettable indexes are positions in the parameter list, so with three entries 3 is the
    // first one too many. A negative index gets the same message.
    EXPECT_EQ(BuildError("rst-on-unlink='0;3'"), "[ViewLinked] Resettable idx bigger than param list size.");
    EXPECT_EQ(BuildError("rst-on-unlink='-1'"), "[ViewLinked] Resettable idx bigger than param list size.");
}

TEST_F(ViewLinkedTest, ToggleAndTheHoldThroughCheckLink)
{
    ViewLinked& linked = Build("ignore-updates-condition='1' idx='4'");
    // The link is active from the start, so asking for it again announces nothing and writes
    // nothing.
    CallSlot<void(int)>(linked, "ToggleLinkedViewActive", 1);
    EXPECT_TRUE(mJournal->Take().empty());
    EXPECT_TRUE(Writes().empty());
    // The first number must match the idx attribute and the second the condition. Here 4 and 1
    // both match, so updates are held and L1 stays at 0.
    CallSlot<void(int, int)>(linked, "CheckLink", 4, 1);
    Set(0, 0.4f);
    EXPECT_FLOAT_EQ(V(1), 0.0f);
    // Another idx is ignored, so this 0 does not end the hold. The call with idx 4 below does.
    CallSlot<void(int, int)>(linked, "CheckLink", 3, 0);
    Set(0, 0.5f);
    EXPECT_FLOAT_EQ(V(1), 0.0f);
    CallSlot<void(int, int)>(linked, "CheckLink", 4, 0);
    Set(0, 0.6f);
    EXPECT_FLOAT_EQ(V(1), 0.6f);
    CallSlot<void(int)>(linked, "ToggleLinkedViewActive", 0);
    CallSlot<void(int)>(linked, "ToggleLinkedViewActive", 2);
    // The signal carries the idx attribute, 4, both times, and not the new state. The calls to
    // CheckLink added no signal.
    EXPECT_EQ(mJournal->Take(), (std::vector<std::string>{"IsLinkedAlready(4)", "IsLinkedAlready(4)"}));

    EXPECT_EQ(BuildError("ignore-updates-condition='0'"),
              "[ViewLinked] v have ignore-updates-condition attribute set to 1 but no idx is set. ");
}

TEST_F(ViewLinkedTest, PresetLoadsAndDeclarationErrors)
{
    Build("");
    mBench->Presets().loading = true;
    // During a load each parameter takes its own value. The values 0.4 and 0.8 stay apart until
    // the first change after the load, which is copied as usual.
    Set(0, 0.4f);
    Set(1, 0.8f);
    EXPECT_FLOAT_EQ(V(0), 0.4f);
    EXPECT_FLOAT_EQ(V(2), 0.0f);
    mBench->Presets().loading = false;
    Set(1, 0.3f);
    EXPECT_FLOAT_EQ(V(0), 0.3f);

    EXPECT_EQ(BuildError("mode='foo'"), "Unknown mode foo for ViewLinked");
    EXPECT_EQ(BuildError("link-affinity='mid'"), "Unknown affinity mid for ViewLinked");
}

TEST_F(ViewLinkedTest, ControlledLinkFollowsItsControlParameter)
{
    ViewLinkedControlled& linked = Build<ViewLinkedControlled>("param='Ctl' start-as-unlinked='1'", {"L0", "L1"},
                                                               "view_linked_controlled");
    EXPECT_EQ(linked.GetControlParamId(), 3);
    // The control parameter is kept apart from the linked ones, so its value is neither copied to
    // them nor changed by them.
    EXPECT_EQ(linked.GetLinkedParamIds(), (std::vector<unsigned int>{0, 1}));
    Set(0, 0.4f);
    EXPECT_FLOAT_EQ(V(1), 0.0f);
    OrderRecordingUndo undo;
    // The recorder stands in for the one change of the control parameter. It is a local object, so
    // the bench's own undo system is put back below before the recorder goes out of scope.
    mBench->Presets().SetUndoSystem(&undo);
    Set(3, 1.0f);
    EXPECT_TRUE(linked.IsLinkActive());
    // Switching the link makes one CommitIfIdle call with 0 and does not touch the undo order.
    EXPECT_EQ(undo.commits, std::vector<int>{0}) << "committed only if the history is idle";
    EXPECT_TRUE(undo.calls.empty()) << "the undo order is not forced";
    mBench->Presets().SetUndoSystem(&mBench->Undo());
    Set(0, 0.5f);
    EXPECT_FLOAT_EQ(V(1), 0.5f);
    EXPECT_FLOAT_EQ(V(3), 1.0f); // the control is no linked parameter
    Set(3, 0.0f);
    EXPECT_FALSE(linked.IsLinkActive());

    // A control parameter that is also in the linked list is refused, and the message is the one
    // about the paramId.
    EXPECT_EQ(BuildError("param='L0'", {"L0", "L1"}, "view_linked_controlled"),
              "ViewLinkedControlled requires a paramId");
}

} // namespace
