// What the mapping manager asks of the GUI's macro panel: refreshes after mapping
// edits and slot changes, its macro controls after learn and slot switches, its
// rows when a slot is cleared, and its map-assign button when assign mode changes.
#include "MappingSlotLoadingFixture.h"
#include "RecordingMacroPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace MappingTablesTesting;
using Events = std::vector<std::string>;

class MappingMacroPanelHooks : public MappingSlotLoading {
protected:
    void SetUp() override
    {
        Build();
        mManager.SetMacroPanel(&mPanel);
    }
    void TearDown() override { mManager.SetMacroPanel(nullptr); }

    RecordingMacroPanel mPanel;
};

TEST_F(MappingMacroPanelHooks, ReservedParametersRefreshThePanel)
{
    // Assign mode on switches MIDI learn off, whose controls update before the button repaints.
    mManager.SetMacroPanelOpenParam(true);
    EXPECT_EQ(mPanel.Take(), (Events{"knobs", "repaint"}));

    // The edited macro changed by the user: the rows show it; a restore leaves them.
    mManager.ParamChangedNotification(static_cast<uint32_t>(mEdited), ParamValue::FromFloat(0.5f), 11);
    EXPECT_EQ(mPanel.Take(), Events{"rows"});
    mManager.ParamChangedNotification(static_cast<uint32_t>(mEdited), ParamValue::FromFloat(0.5f), 2);
    EXPECT_EQ(mPanel.Take(), Events{});

    // MIDI learn switched on leaves assign mode first; off only updates the controls.
    Notify("MIDI Assign", 1.0f);
    EXPECT_EQ(mPanel.Take(), (Events{"repaint", "knobs"}));
    Notify("MIDI Assign", 0.0f);
    EXPECT_EQ(mPanel.Take(), Events{"knobs"});

    // Another slot tab: the rows follow, then assign mode ends.
    Notify("MapControllerTab", 0.5f);
    EXPECT_EQ(mPanel.Take(), (Events{"rows", "repaint"}));
    Notify("MapControllerTab", 0.5f);
    EXPECT_EQ(mPanel.Take(), Events{}) << "the current slot again";
}

TEST_F(MappingMacroPanelHooks, SlotChangesAndMappingEditsReachThePanel)
{
    Preset();
    mManager.EnableSlotSwitching(true);
    mManager.SetCurrentSlot(0);
    const Events afterSwitch = mPanel.Take();
    ASSERT_FALSE(afterSwitch.empty());
    EXPECT_EQ(afterSwitch.back(), "knobs") << "the macro controls follow the slot";

    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mLevel), 1);
    const Events afterEdit = mPanel.Take();
    ASSERT_FALSE(afterEdit.empty());
    EXPECT_EQ(afterEdit.back(), "rows");

    ASSERT_TRUE(mManager.ClearSlotMappings(1, false));
    const Events afterClear = mPanel.Take();
    ASSERT_FALSE(afterClear.empty());
    EXPECT_EQ(afterClear.front(), "rebind 1");

    // Without a panel the same changes ask nothing.
    mManager.SetMacroPanel(nullptr);
    mManager.SetMappedParameterModel(static_cast<uint32_t>(mMacro[0]), static_cast<uint32_t>(mCutoff), 1);
    mManager.SetMacroPanelOpenParam(false);
    EXPECT_TRUE(mPanel.mEvents.empty());
}

} // namespace
