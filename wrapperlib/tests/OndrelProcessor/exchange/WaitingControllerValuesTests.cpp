// The host's MIDI controllers the audio side could not queue: the newest value of each waits, a later
// one replaces it, and the hand-over counts each controller once until the message thread takes it.
#include "OndrelProcessor/exchange/WaitingControllerValues.h"

#include <gtest/gtest.h>

#include <map>

using Ondrel::WrapperLib::HostControllerValue;
using Ondrel::WrapperLib::WaitingControllerValues;

namespace {

HostControllerValue Value(uint32_t index, double value, bool handled)
{
    HostControllerValue passed;
    passed.mHelperId = 1000 + index;
    passed.mIndex = index;
    passed.mValue = value;
    passed.mHandled = handled;
    return passed;
}

TEST(WaitingControllerValues, TheNewestValueOfEachControllerWaitsAndIsTakenOnce)
{
    WaitingControllerValues waiting;
    using Kept = WaitingControllerValues::Kept;
    EXPECT_FALSE(waiting.IsAnyWaiting());
    EXPECT_EQ(waiting.Keep(Value(3, 0.1, false)), Kept::kNew);
    EXPECT_EQ(waiting.Keep(Value(3, 0.2, true)), Kept::kReplacedUncounted); // counts now
    EXPECT_EQ(waiting.Keep(Value(3, 0.3, false)), Kept::kReplacedCounted);  // counted once already
    EXPECT_EQ(waiting.Keep(Value(2079, 0.9, true)), Kept::kNew);
    EXPECT_EQ(waiting.Keep(Value(2080, 0.5, true)), Kept::kRefused); // beyond the helper block
    EXPECT_TRUE(waiting.IsWaiting(3));
    EXPECT_FALSE(waiting.IsWaiting(4));

    std::map<uint32_t, std::pair<double, bool>> taken;
    waiting.TakeAll([&](const HostControllerValue& value, bool counted) {
        EXPECT_EQ(value.mHelperId, 1000 + value.mIndex);
        taken[value.mIndex] = {value.mValue, counted};
    });
    EXPECT_EQ(taken, (std::map<uint32_t, std::pair<double, bool>>{{3, {0.3, true}}, {2079, {0.9, true}}}));
    EXPECT_FALSE(waiting.IsAnyWaiting());
    EXPECT_FALSE(waiting.IsWaiting(3));
    int again = 0;
    waiting.TakeAll([&](const HostControllerValue&, bool) { ++again; });
    EXPECT_EQ(again, 0);
}

} // namespace
