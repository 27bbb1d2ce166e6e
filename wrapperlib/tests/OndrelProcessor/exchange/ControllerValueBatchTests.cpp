// The message thread's run of controller values: in the audio side's order (its sequence wraps),
// whichever way each came, and only the newest applied value of each target left to set it.
#include "OndrelProcessor/exchange/ControllerValueBatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Ondrel::WrapperLib::ControllerValueBatch;
using Ondrel::WrapperLib::HostControllerValue;

namespace {

struct Passed {
    uint32_t sequence;
    uint32_t target;
    bool applied; // handled and applied; else a value the audio side only passed on
};

HostControllerValue ValueOf(const Passed& passed)
{
    HostControllerValue value;
    value.mSequence = passed.sequence;
    value.mTargetId = passed.target;
    value.mHandled = passed.applied;
    value.mApplied = passed.applied;
    value.mOvertaken = true; // whatever a value carried, the run marks it afresh
    return value;
}

TEST(ControllerValueBatch, TakesValuesInTheAudioSidesOrderAndLeavesEachTargetItsNewest)
{
    struct Case {
        const char* what;
        std::vector<Passed> added;          // ring first, then what waited, as the run takes them
        std::vector<uint32_t> order;        // sequences after the run is settled
        std::vector<uint32_t> overtaken;    // sequences marked overtaken
    };
    const std::vector<Case> cases = {
        {"waiting values older than the ring's", {{5, 1, true}, {6, 1, true}, {2, 1, true}, {3, 2, true}},
         {2, 3, 5, 6}, {2, 5}},
        {"the waiting values in controller order, not time order", {{9, 1, true}, {4, 1, true}, {7, 1, true}},
         {4, 7, 9}, {4, 7}},
        {"across the sequence's wrap",
         {{1, 1, true}, {0xFFFFFFFFu, 1, true}, {2, 2, true}, {0xFFFFFFFEu, 2, true}},
         {0xFFFFFFFEu, 0xFFFFFFFFu, 1, 2}, {0xFFFFFFFEu, 0xFFFFFFFFu}},
        {"values not applied neither overtake nor are overtaken", {{3, 1, false}, {1, 1, true}, {2, 1, false}},
         {1, 2, 3}, {}},
        {"one value of each target", {{8, 3, true}, {7, 4, true}}, {7, 8}, {}},
    };
    ControllerValueBatch batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        batch.Clear();
        for (const Passed& passed : c.added)
            batch.Add(ValueOf(passed), passed.applied);
        batch.Settle();
        std::vector<uint32_t> order;
        std::vector<uint32_t> overtaken;
        for (const ControllerValueBatch::Entry& entry : batch.Entries()) {
            order.push_back(entry.mValue.mSequence);
            EXPECT_EQ(entry.mCounted, entry.mValue.mApplied);
            if (entry.mValue.mOvertaken)
                overtaken.push_back(entry.mValue.mSequence);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(overtaken, c.overtaken);
    }
}

} // namespace
