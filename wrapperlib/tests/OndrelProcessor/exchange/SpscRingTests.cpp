/*
 * Checks a ring queue of fixed capacity for one producer and one consumer: filling it to the last
 * place, wrapping round, dropping the contents and passing values between threads. The first two
 * tests work both ends from one thread, so their results are exact at each step. The last gives
 * Push to a second thread and keeps Pop on the test's own.
 */
#include "OndrelProcessor/exchange/SpscRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

using Ondrel::WrapperLib::SpscRing;

namespace {

TEST(SpscRing, HoldsExactlyItsCapacity)
{
    auto ring = std::make_unique<SpscRing<int32_t, 7>>();
    for (int32_t value = 0; value < 7; ++value)
        EXPECT_TRUE(ring->Push(value));
    EXPECT_FALSE(ring->Push(99));
    EXPECT_EQ(ring->Size(), 7u);
    int32_t value = -1;
    ASSERT_TRUE(ring->Pop(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(ring->Push(7)); // the freed place is usable again, across the wrap
    // 1 to 6 are left from the first fill and 7 sits in the freed place, so the order must hold
    // across the wrap.
    for (int32_t expected = 1; expected <= 7; ++expected) {
        ASSERT_TRUE(ring->Pop(value));
        EXPECT_EQ(value, expected);
    }
    EXPECT_FALSE(ring->Pop(value));
    EXPECT_EQ(ring->Front(), nullptr);
}

TEST(SpscRing, DropAllEmptiesForTheConsumer)
{
    auto ring = std::make_unique<SpscRing<int32_t, 4>>();
    ring->Push(1);
    ring->Push(2);
    ring->DropAll();
    EXPECT_TRUE(ring->Empty());
    EXPECT_EQ(ring->FreeSpace(), 4u);
}

// One producer and one consumer thread: every value arrives once, in order.
TEST(SpscRing, CarriesValuesBetweenTwoThreadsInOrder)
{
    // Far more than the 1024 places, so the ring wraps about 195 times.
    constexpr uint64_t kCount = 200000;
    auto ring = std::make_unique<SpscRing<uint64_t, 1024>>();
    std::thread producer([&] {
        for (uint64_t value = 0; value < kCount;) {
            if (ring->Push(value))
                ++value;
            else
                std::this_thread::yield();
        }
    });
    uint64_t expected = 0;
    bool inOrder = true;
    while (expected < kCount) {
        uint64_t value = 0;
        if (!ring->Pop(value)) {
            std::this_thread::yield();
            continue;
        }
        // A mismatch is only remembered: leaving the loop early would destroy a thread that was
        // not joined, which ends the program.
        inOrder = inOrder && value == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(ring->Empty());
}

} // namespace
