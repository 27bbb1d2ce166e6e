// The linked view group: copy and offset groups, members that stay out of
// group 0, the modifier key and the slot that suspend the links, and the
// group assignment bounds, over shared parameters.
#include "actions/ParamStateTestSupport.h"

#include "actions/tabbed/ViewLinkedGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ViewLinkedGroup;

// 0-3 "P0"-"P3".
class ViewLinkedGroupTest : public ::testing::Test {
protected:
    // The current modifiers are one static value shared by the whole process. Clearing them here,
    // which also happens after a failed check, keeps a held shift from reaching the next test.
    ~ViewLinkedGroupTest() override { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
    ViewLinkedGroup& Build(const std::string& attributes, const std::vector<float>& values = {0, 0, 0, 0})
    {
        // A new bench replaces the old one, so a group returned by an earlier Build must not be
        // used afterwards.
        mBench = std::make_unique<ParamStateBench>();
        for (int i = 0; i < 4; ++i) {
            mBench->Add("P" + std::to_string(i));
            // The starting values are stored before the group is built, and directly, so no change
            // is announced. The list must hold at least four values.
            mBench->Param(i).p.value = values[static_cast<std::size_t>(i)];
        }
        std::string params;
        for (int i = 0; i < 4; ++i)
            params += "<multiple_params param='P" + std::to_string(i) + "'/>";
        if (!mBench->BuildWith("", "<view_linked_group title='g' " + attributes + ">" + params +
                                       "</view_linked_group>"))
            throw std::runtime_error(mBench->Error());
        return mBench->Action<ViewLinkedGroup>("g");
    }
    static void Group(ViewLinkedGroup& group, int index, int value)
    {
        CallSlot<void(int, int)>(group, "ChangeGroupValue", index, value);
    }
    void Set(int id, float value) { mBench->mStore.WriteFromOutside(id, value); }
    float V(int id) const { return mBench->mStore.Value(id); }

    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(ViewLinkedGroupTest, CopyModeMovesTheChangedGroupOnly)
{
    ViewLinkedGroup& group = Build("");
    EXPECT_EQ(group.GetMode(), ViewLinkedGroup::kCopy);
    // Members start in group 0, which links nothing, so this change stays with P1.
    Set(1, 0.4f);
    EXPECT_FLOAT_EQ(V(0), 0.0f);
    EXPECT_FLOAT_EQ(V(2), 0.0f);

    for (int i = 0; i < 3; ++i)
        Group(group, i, 1);
    Group(group, 3, 2);
    // Four entries have indexes 0 to 3, so 4 and -1 are outside and the calls must change nothing.
    Group(group, 4, 2);
    Group(group, -1, 2);
    EXPECT_EQ(group.GetGroupEntries()[0].group, 1);
    EXPECT_EQ(group.GetGroupEntries()[3].group, 2);
    Set(1, 0.6f);
    EXPECT_FLOAT_EQ(V(0), 0.6f);
    EXPECT_FLOAT_EQ(V(2), 0.6f);
    EXPECT_FLOAT_EQ(V(3), 0.0f);

    // While suspended, P1 goes to 0.2 alone and P0 keeps 0.6. After the links resume, the next
    // change is copied again.
    CallSlot<void(int)>(group, "SuspendLinks", 1);
    Set(1, 0.2f);
    EXPECT_FLOAT_EQ(V(0), 0.6f);
    CallSlot<void(int)>(group, "SuspendLinks", 0);
    Set(1, 0.3f);
    EXPECT_FLOAT_EQ(V(0), 0.3f);

    // An unknown mode falls back to copy and an unknown key to none; neither makes the build fail.
    EXPECT_EQ(Build("mode='foo' suspend-link='meta'").GetMode(), ViewLinkedGroup::kCopy);
    EXPECT_EQ(Build("suspend-link='meta'").GetSuspendKey(), ViewLinkedGroup::kNoKey);
}

TEST_F(ViewLinkedGroupTest, OffsetModeKeepsUnclampedDistances)
{
    ViewLinkedGroup& group = Build("mode='offset'", {0.1f, 0.5f, 0.9f, 0.0f});
    EXPECT_EQ(group.GetMode(), ViewLinkedGroup::kOffset);
    Group(group, 0, 1);
    Group(group, 1, 1);
    // P1 started 0.4 above P0, so moving it to 0.7 takes P0 to 0.3. P2 is still in group 0 and
    // stays.
    Set(1, 0.7f);
    EXPECT_NEAR(V(0), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(V(2), 0.9f);
    // P0 would land at -0.2 and is held at 0, yet the distance of 0.4 is remembered. Back at 0.5,
    // P0 returns to 0.1; a distance measured again from the clamped value would be 0.2 and give
    // 0.3.
    Set(1, 0.2f);
    EXPECT_FLOAT_EQ(V(0), 0.0f);
    Set(1, 0.5f);
    EXPECT_NEAR(V(0), 0.1f, 1e-6f);
}

TEST_F(ViewLinkedGroupTest, HeldShiftMovesOneMemberAndTheDistanceFollows)
{
    ViewLinkedGroup& group = Build("mode='offset' suspend-link='shift'", {0.1f, 0.5f, 0.0f, 0.0f});
    EXPECT_EQ(group.GetSuspendKey(), ViewLinkedGroup::kShift);
    Group(group, 0, 1);
    Group(group, 1, 1);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    // With shift held P1 moves alone, and the distance grows from 0.4 to 0.5. After the release,
    // 0.7 therefore takes P0 to 0.2, not 0.3.
    Set(1, 0.6f);
    EXPECT_NEAR(V(0), 0.1f, 1e-6f);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    Set(1, 0.7f);
    EXPECT_NEAR(V(0), 0.2f, 1e-6f);

    ViewLinkedGroup& copy = Build("suspend-link='shift'");
    Group(copy, 0, 1);
    Group(copy, 1, 1);
    // Shift is still held when the test ends; the fixture's destructor clears it.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    Set(1, 0.6f);
    EXPECT_FLOAT_EQ(V(0), 0.0f);
}

} // namespace
