// The worker's wake-up: a post before the wait is kept, a burst wakes once, a wait with a limit ends
// by itself, and a post from another thread ends a sleep at once.
#include "threads/WakeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(WakeSignal, APostIsNeverLostAndABurstWakesOnce)
{
    WakeSignal signal;
    EXPECT_FALSE(signal.WaitFor(1ms)) << "nothing posted";
    // Posted while the worker was busy: its next wait returns (a lost post would wait forever).
    signal.Post();
    signal.Post();
    signal.Post();
    signal.Wait();
    EXPECT_FALSE(signal.WaitFor(5ms)) << "the burst counted once";
}

TEST(WakeSignal, APostFromAnotherThreadEndsTheSleep)
{
    WakeSignal signal;
    std::atomic<bool> woke{false};
    std::thread worker([&] {
        signal.Wait();
        woke.store(true);
    });
    // Before or after the worker fell asleep, the post ends its wait.
    signal.Post();
    worker.join();
    EXPECT_TRUE(woke.load());
    std::thread limited([&] { EXPECT_TRUE(signal.WaitFor(30s)); }); // a hang bound: the post comes at once
    signal.Post();
    limited.join();
}

} // namespace
