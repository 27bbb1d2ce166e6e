// The shared worker: members of one name share one thread that runs each member's work after its post,
// starts with the first member and ends with the last; leaving waits for a run in progress, and no run
// comes after it; a work that throws does not end the thread.
#include "threads/SharedWorkerThread.h"

#include "ProcessThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Polls, bounded, until done() holds.
template <typename Done>
bool Eventually(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return done();
}

TEST(SharedWorkerThread, MembersOfOneNameShareOneThreadThatEndsWithTheLast)
{
    constexpr const char* kName = "SharedTest";
    std::atomic<int> firstRuns{0};
    std::atomic<int> secondRuns{0};
    std::thread::id firstThread;
    std::thread::id secondThread;
    {
        SharedWorkerThread::Member first(kName, [&] {
            firstThread = std::this_thread::get_id();
            ++firstRuns;
        });
        auto second = std::make_unique<SharedWorkerThread::Member>(kName, [&] {
            secondThread = std::this_thread::get_id();
            ++secondRuns;
        });
        EXPECT_TRUE(Eventually([&] { return CountThreadsNamed(kName) == 1; }));
        first.Post();
        second->Post();
        ASSERT_TRUE(Eventually([&] { return firstRuns.load() == 1 && secondRuns.load() == 1; }));
        EXPECT_EQ(firstThread, secondThread);
        EXPECT_NE(firstThread, std::this_thread::get_id());
        // Each post runs only its own member's work.
        second->Post();
        ASSERT_TRUE(Eventually([&] { return secondRuns.load() == 2; }));
        EXPECT_EQ(firstRuns.load(), 1);
        second.reset();
        EXPECT_EQ(CountThreadsNamed(kName), 1) << "a member is left";
    }
    // A joined thread may stay listed while the kernel finishes its exit.
    EXPECT_TRUE(Eventually([&] { return CountThreadsNamed(kName) == 0; }));
    // The next first member starts it again.
    std::atomic<int> runs{0};
    SharedWorkerThread::Member again(kName, [&] { ++runs; });
    again.Post();
    EXPECT_TRUE(Eventually([&] { return runs.load() == 1; }));
}

TEST(SharedWorkerThread, LeavingWaitsForARunInProgressAndNoneComesAfter)
{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
    SharedWorkerThread::Member keeper("SharedLeave", [] {});
    auto member = std::make_unique<SharedWorkerThread::Member>("SharedLeave", [&] {
        started.store(true);
        while (!release.load())
            std::this_thread::sleep_for(1ms);
        ++finished;
    });
    member->Post();
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    member->Post(); // would run it once more
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        release.store(true);
    });
    member->Leave();
    EXPECT_EQ(finished.load(), 1) << "Leave returned while the work ran";
    releaser.join();
    member.reset();
    // The thread goes on serving the member that stays, without the one that left.
    std::atomic<int> runs{0};
    SharedWorkerThread::Member later("SharedLeave", [&] { ++runs; });
    later.Post();
    ASSERT_TRUE(Eventually([&] { return runs.load() == 1; }));
    EXPECT_EQ(finished.load(), 1);
}

TEST(SharedWorkerThread, AWorkThatThrowsLeavesTheThreadServing)
{
    std::atomic<int> calls{0};
    SharedWorkerThread::Member member("SharedThrow", [&] {
        if (++calls == 1)
            throw std::runtime_error("first run fails");
    });
    member.Post();
    ASSERT_TRUE(Eventually([&] { return calls.load() == 1; }));
    member.Post();
    EXPECT_TRUE(Eventually([&] { return calls.load() == 2; }));
}

} // namespace
