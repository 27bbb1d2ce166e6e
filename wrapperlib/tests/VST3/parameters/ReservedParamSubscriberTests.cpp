/*
 * Checks how a table of reserved parameter ids is turned into the list of ids to subscribe to. The
 * tests fill in only the first entry of each run and expect the following ids to be counted up
 * from it, while entries left at -1 add nothing. The resulting list keeps the table's order and
 * holds an id once even when two runs overlap.
 */
#include "VST3/parameters/ReservedParamSubscriber.h"

#include "VST3/parameters/ReservedParamIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Ondrel::WrapperLib::ReservedParamIds;
using Ondrel::WrapperLib::ReservedParamSubscriber;

namespace {

// Counts the ids in the range from first up to, but not including, first + count. The callers pass
// windows wider than the expected run, so a run that is too long is noticed as well.
size_t CountIn(const std::vector<uint32_t>& ids, uint32_t first, uint32_t count)
{
    return static_cast<size_t>(
        std::count_if(ids.begin(), ids.end(), [&](uint32_t id) { return id >= first && id < first + count; }));
}

TEST(ReservedParamSubscriber, RunsFollowTheirFirstEntryAndMissingEntriesAreSkipped)
{
    ReservedParamIds reserved; // every entry -1
    EXPECT_TRUE(ReservedParamSubscriber::SubscribedIds(reserved).empty());

    auto& common = reserved.commonIds[0];
    common[static_cast<size_t>(ReservedParamIds::CommonIndex("KeyboardNote1"))] = 1000;
    common[static_cast<size_t>(ReservedParamIds::CommonIndex("SlotActive1"))] = 2000;
    common[static_cast<size_t>(ReservedParamIds::CommonIndex("ControllerTabSelect1"))] = 3000;
    common[static_cast<size_t>(ReservedParamIds::CommonIndex("MidiEvent"))] = 4000;
    reserved.vstIds[0][3] = 5000; // "VST_ProgramChange_0"
    reserved.vstIds[0][4] = 6000; // "Select Preset Timeout"
    reserved.internalIds[0][static_cast<size_t>(ReservedParamIds::InternalIndex("__Mapped__0"))] = 7000;
    reserved.internalIds[0][static_cast<size_t>(ReservedParamIds::InternalIndex("EnableAccessibility"))] = 8000;
    reserved.commonIds[1][0] = 9000; // other parts are not the controller's to listen to

    const std::vector<uint32_t> ids = ReservedParamSubscriber::SubscribedIds(reserved);
    EXPECT_EQ(CountIn(ids, 1000, 200), 128u);
    EXPECT_EQ(CountIn(ids, 2000, 10), 2u);
    EXPECT_EQ(CountIn(ids, 3000, 10), 3u);
    EXPECT_EQ(CountIn(ids, 4000, 10), 1u);
    EXPECT_EQ(CountIn(ids, 5000, 30), 16u);
    EXPECT_EQ(CountIn(ids, 6000, 10), 1u);
    EXPECT_EQ(CountIn(ids, 7000, 30), 20u);
    EXPECT_EQ(CountIn(ids, 8000, 10), 1u);
    EXPECT_EQ(CountIn(ids, 9000, 200), 0u);
    // The total of 172 also catches ids that lie outside all the windows above.
    EXPECT_EQ(ids.size(), 128u + 2 + 3 + 1 + 16 + 1 + 20 + 1);
    EXPECT_EQ(ids.front(), 1000u); // table order
}

TEST(ReservedParamSubscriber, OverlappingRunsListAnIdOnce)
{
    ReservedParamIds reserved;
    reserved.commonIds[0][0] = 100; // "KeyboardNote1": 100..227
    reserved.commonIds[0][1] = 150; // "NoteColor1": 150..277
    const std::vector<uint32_t> ids = ReservedParamSubscriber::SubscribedIds(reserved);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
    // Together the runs cover 100 to 277. Each has 128 ids, and the 78 from 150 to 227 are shared,
    // so 256 - 78 = 178 remain.
    EXPECT_EQ(ids.size(), 178u);
}

} // namespace
