/*
 * Checks a float store addressed by parameter id, with ids spaced 1000000 apart per slot. A
 * written value reads back through the same id, an entry not yet written reads as zero, and an id
 * outside the range fails on both write and read.
 */
#include "VST3/state/SlotValueArrays.h"

#include <gtest/gtest.h>

#include <thread>

using Ondrel::WrapperLib::SlotValueArrays;

namespace {

// The top bit selects a second entry, so 5 and kInternal | 5 hold different values.
constexpr uint32_t kInternal = 0x80000000u;

TEST(SlotValueArraysTests, HostVisibleAndInternalEntriesOfEachSlotAreSeparate)
{
    SlotValueArrays values;
    EXPECT_EQ(values.Read(1000005), 0.0f);
    ASSERT_TRUE(values.Write(5, 0.25f));
    ASSERT_TRUE(values.Write(kInternal | 5, 0.5f));
    ASSERT_TRUE(values.Write(2000005, 0.75f));
    ASSERT_TRUE(values.Write(kInternal | 2000005, 1.0f));
    EXPECT_EQ(values.Read(5), 0.25f);
    EXPECT_EQ(values.Read(kInternal | 5), 0.5f);
    EXPECT_EQ(values.Read(2000005), 0.75f);
    EXPECT_EQ(values.Read(kInternal | 2000005), 1.0f);
    EXPECT_EQ(values.Read(1000005), 0.0f);
}

TEST(SlotValueArraysTests, IdsOutsideTheSlotsOrTheCapacityAreRefused)
{
    SlotValueArrays values;
    // 1999999 is below the accepted 2000005, so its offset within the slot is what gets it
    // refused.
    for (const uint32_t id : {3000000u, kInternal | 3000000u, 0xFFFFFFFFu,
                              static_cast<uint32_t>(SlotValueArrays::kCapacity), 1000000u + 999999u}) {
        EXPECT_FALSE(values.Write(id, 0.5f)) << id;
        EXPECT_FALSE(values.Read(id).has_value()) << id;
    }
    EXPECT_TRUE(values.Write(static_cast<uint32_t>(SlotValueArrays::kCapacity - 1), 0.5f));
}

TEST(SlotValueArraysTests, AnotherThreadSeesWhatOneThreadStores)
{
    SlotValueArrays values;
    std::thread writer([&values] {
        for (int i = 1; i <= 1000; ++i)
            values.Write(1000012, static_cast<float>(i) / 1000.0f);
    });
    // join orders the stores before the read, so the last value, 1000 / 1000, is certain.
    writer.join();
    EXPECT_EQ(values.Read(1000012), 1.0f);
}

} // namespace
