// The archive reader's limits: counts, texts and the input size that no real
// record reaches are refused quickly, before their claimed size is allocated.
#include <gtest/gtest.h>

#include <algorithm>

#include "Preset/archive/PresetArchive.h"
#include "Preset/archive/PresetArchiveError.h"
#include "Preset/archive/PresetTextIArchive.h"
#include "Preset/HostileArchives.h"
#include "../../../../basictools/tests/support/ThreadCpuClock.h"

using namespace Ondrel;

namespace {

using Limits = PresetTextIArchive;

std::string ReadError(const std::string& text)
{
    PresetData record;
    std::string error;
    return PresetArchive::TryRead(text, record, error) ? std::string() : error;
}

template <typename Action>
// The best of three runs: a busy machine may stall one.
double Milliseconds(Action&& action)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        // The thread's CPU time: a loaded machine stretches the wall clock, not the work.
        const double start = OrvexTest::ThreadCpuMilliseconds();
        action();
        best = std::min(best, OrvexTest::ThreadCpuMilliseconds() - start);
    }
    return best;
}

} // namespace

TEST(PresetArchiveLimits, SlotListsUpToTheLimitReadAndBeyondAreRefused)
{
    PresetData record;
    std::string error;
    ASSERT_TRUE(PresetArchive::TryRead(SlotListArchive(12), record, error)) << error;
    EXPECT_EQ(record.slots.size(), 12u);
    EXPECT_TRUE(PresetArchive::TryRead(SlotListArchive(Limits::kMaxSlots), record, error)) << error;

    EXPECT_EQ(ReadError(SlotListArchive(Limits::kMaxSlots + 1)), "too many elements");
    // Slot groups share the same allowance as the slots.
    PresetData groups;
    groups.slots.resize(Limits::kMaxSlots / 2);
    groups.slotGroups = {std::vector<PresetDataId>(Limits::kMaxSlots / 2), std::vector<PresetDataId>(1)};
    EXPECT_EQ(ReadError(PresetArchive::Write(groups)), "too many elements");
}

TEST(PresetArchiveLimits, HostileSizesAreRefusedFast)
{
    // Just under the input limit, far over the slot limit.
    const size_t slotBytes = SlotListArchiveSlotBytes();
    const std::string slots = SlotListArchive((Limits::kMaxInputBytes - 4096) / slotBytes);
    ASSERT_LT(slots.size(), Limits::kMaxInputBytes);
    EXPECT_LT(Milliseconds([&] { EXPECT_EQ(ReadError(slots), "too many elements"); }), 50.0);

    const std::string huge = SlotListArchive(22'000'000 / slotBytes);
    ASSERT_GT(huge.size(), Limits::kMaxInputBytes);
    EXPECT_LT(Milliseconds([&] { EXPECT_EQ(ReadError(huge), "input too large"); }), 50.0);

    PresetData text;
    text.textParameters["Long"] = std::string(Limits::kMaxTextBytes + 1, 'x');
    EXPECT_EQ(ReadError(PresetArchive::Write(text)), "input stream error");
    text.textParameters["Long"].pop_back();
    EXPECT_EQ(ReadError(PresetArchive::Write(text)), "");

    PresetData parameters;
    for (size_t i = 0; i <= Limits::kMaxParameters; ++i)
        parameters.parameters["P" + std::to_string(i)] = 0.5f;
    EXPECT_EQ(ReadError(PresetArchive::Write(parameters)), "too many elements");
}
