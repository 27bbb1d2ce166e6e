/*
 * Checks that LowerCurrentThreadPriority raises the nice value of the calling thread alone, by
 * reading it per kernel thread id inside a worker and again in the caller.
 */
#include "threads/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int NiceOf(long thread)
{
    // On Linux a thread id given with PRIO_PROCESS reads that one thread's nice value.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

// Only the calling thread gives way, and never beyond the lowest priority.
TEST(ThreadPriority, OnlyTheCallingThreadIsLoweredUpToTheLowestPriority)
{
    const long caller = syscall(SYS_gettid);
    const int before = NiceOf(caller);
    int lowered = 0;
    int floor = 0;
    std::thread worker([&] {
        const long self = syscall(SYS_gettid);
        EXPECT_TRUE(LowerCurrentThreadPriority(5));
        lowered = NiceOf(self);
        // 100 more steps stop at 19, the highest nice value.
        EXPECT_TRUE(LowerCurrentThreadPriority(100));
        floor = NiceOf(self);
    });
    worker.join();
    EXPECT_EQ(lowered, std::min(before + 5, 19));
    EXPECT_EQ(floor, 19);
    EXPECT_EQ(NiceOf(caller), before);
}

} // namespace
