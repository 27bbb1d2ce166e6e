// Slot refreshes of a started controller: listeners see the current values
// again with the caller's source, and only flagged slots are refreshed.
#include "ControllerSetterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::WrapperLib::BaseController;

// Registers one counting listener on a single parameter, so each test can read from its count,
// last source and last value whether a refresh reached slot 0. The tests then refresh directly or
// through the message queue and check which slots stay flagged.
class ControllerSlotRefresh : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        mWidth = IdOf("WIDTH_OSC1");
        mController->RegisterController(mWidth, &mListener);
    }
    void TearDown() override
    {
        // The listener is a member of this fixture, so it is unregistered while the controller can
        // still be used, before the base class tears down.
        mController->UnregisterController(mWidth, &mListener);
        StartedController::TearDown();
    }

    uint32_t mWidth = 0;
    CountingListener mListener;
};

TEST_F(ControllerSlotRefresh, RefreshingASlotResendsItsValuesWithTheCallersSource)
{
    // Read before the refresh, so it can show both that the listener got the current value and
    // that the stored one did not move.
    const float value = ValueOf(mWidth).GetFloat();
    int callbacks = 0;
    mController->RefreshSlotParameters(0, 21, [&callbacks] { ++callbacks; });
    EXPECT_EQ(mListener.mCount, 1);
    EXPECT_EQ(mListener.mLastSource, 21u);
    EXPECT_EQ(mListener.mLastValue, value);
    EXPECT_EQ(ValueOf(mWidth).GetFloat(), value) << "values are not changed";
    EXPECT_EQ(callbacks, 1) << "once per refreshed slot: only slot 0 holds an instrument";
    EXPECT_FALSE(mController->IsSlotRefreshPending(0));
    EXPECT_TRUE(mController->IsSlotRefreshPending(2)) << "an empty slot is not refreshed";
}

TEST_F(ControllerSlotRefresh, OnlyFlaggedSlotsAreRefreshed)
{
    mController->RefreshPendingSlots(0, 21);
    EXPECT_EQ(mListener.mCount, 0) << "nothing flagged";

    // The queued refresh: every slot flagged, the queue refreshes with the given source.
    mController->PostControllerMessage(BaseController::kMessageRefreshPendingSlots, 22, 0.0f);
    // Posting only queues the message; the count stays 0 until the queue runs. Source 22 differs
    // from the direct call's 21, so it identifies the queued refresh.
    DrainMessages();
    EXPECT_EQ(mListener.mCount, 1);
    EXPECT_EQ(mListener.mLastSource, 22u);
    EXPECT_TRUE(mController->IsSlotRefreshPending(1)) << "an empty slot stays flagged";

    // Naming slot 2 clears its flag although it is empty, whereas the refresh of every slot left
    // it set. The listener's parameter is in slot 0, so its count stays 1.
    mController->RefreshSlotParameters(2, 23);
    EXPECT_EQ(mListener.mCount, 1) << "slot 2 alone";
    EXPECT_FALSE(mController->IsSlotRefreshPending(2));
}

} // namespace
