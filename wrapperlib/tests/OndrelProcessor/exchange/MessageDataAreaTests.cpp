/*
 * Checks a byte area whose blocks are taken at a write offset and given back in the same order at
 * a release offset. The table sets both offsets by hand and makes one allocation; the other tests
 * let Allocate and Release move them. Equal offsets mean nothing is outstanding, so a block that
 * would bring the write offset up to the release offset from behind is refused.
 */
#include "OndrelProcessor/exchange/MessageDataArea.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Ondrel::WrapperLib::MessageDataArea;

namespace {

struct AllocationCase {
    uint64_t write;
    uint64_t release;
    uint64_t size;
    int64_t expectedStart; // -1: no room
    // A refusal leaves the write offset where it was, so the -1 rows repeat write here.
    uint64_t expectedWrite;
};

class MessageDataAreaAllocation : public testing::TestWithParam<AllocationCase> {};

TEST_P(MessageDataAreaAllocation, PlacesBlockOrRefuses)
{
    const AllocationCase& c = GetParam();
    MessageDataArea area;
    area.SetOffsets(c.write, c.release);
    const std::byte* block = area.Allocate(c.size);
    if (c.expectedStart < 0) {
        EXPECT_EQ(block, nullptr);
    } else {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block - area.Begin(), c.expectedStart);
    }
    EXPECT_EQ(area.GetWriteOffset(), c.expectedWrite);
}

INSTANTIATE_TEST_SUITE_P(
    WrapRules, MessageDataAreaAllocation,
    testing::Values(AllocationCase{32760, 100, 4000, 32760, 36760}, // the slack takes a block started below the mark
                    AllocationCase{36760, 100, 50, 0, 50},          // past the mark: wraps to 0
                    AllocationCase{36760, 40, 50, -1, 36760},       // wrapping block would reach the release offset
                    AllocationCase{10, 100, 89, 10, 99},            // behind the release offset, room left
                    AllocationCase{99, 100, 1, -1, 99},             // may not touch the release offset
                    AllocationCase{0, 0, 8192, 0, 8192},            // the largest block
                    AllocationCase{0, 0, 8193, -1, 0}));            // larger blocks never come from the area

TEST(MessageDataArea, ReleasesOnlyInAllocationOrder)
{
    MessageDataArea area;
    const std::byte* first = area.Allocate(100);
    const std::byte* second = area.Allocate(200);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The release offset is still 0 and second starts at 100, so it is not the block due next.
    try {
        area.Release(second, 200);
        FAIL() << "out-of-order release accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "double free");
    }
    try {
        area.Release(nullptr, 10);
        FAIL() << "null release accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "invalid free");
    }
    // The refused calls moved nothing, so the right order still works: 0 to 100, then to 300.
    area.Release(first, 100);
    area.Release(second, 200);
    EXPECT_EQ(area.GetReleaseOffset(), 300u);
    EXPECT_THROW(area.Release(second, 200), std::logic_error); // the same block twice
}

TEST(MessageDataArea, AfterTheMarkReleaseRestartsAtZero)
{
    MessageDataArea area;
    // The first block ends at 36760, past the mark, so the next starts at 0. The release side has
    // to make the same jump, or wrapped would not be the block due next.
    area.SetOffsets(32760, 32760);
    const std::byte* high = area.Allocate(4000);
    const std::byte* wrapped = area.Allocate(50);
    ASSERT_EQ(wrapped, area.Begin());
    area.Release(high, 4000);
    EXPECT_EQ(area.ReleasePosition(), area.Begin());
    area.Release(wrapped, 50);
    EXPECT_EQ(area.GetReleaseOffset(), 50u);
}

} // namespace
