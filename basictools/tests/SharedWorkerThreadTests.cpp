// The shared worker: members of one name share one thread that runs each member's work after its post,
// starts with the first member and ends with the last; leaving waits for a run in progress, and no run
// comes after it; a work that throws does not end the thread.
#include "threads/SharedWorkerThread.h"

#include "Eventually.h"
#include "ProcessThreads.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using OrvexTest::CountThreadsNamed;
using OrvexTest::Eventually;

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
        EXPECT_TRUE(Eventually([&] { return CountThreadsNamed(kName) == 1; })) << "no shared thread within 30 s";
        first.Post();
        second->Post();
        ASSERT_TRUE(Eventually([&] { return firstRuns.load() == 1 && secondRuns.load() == 1; }))
            << "the members' works did not run within 30 s";
        EXPECT_EQ(firstThread, secondThread);
        EXPECT_NE(firstThread, std::this_thread::get_id());
        // Each post runs only its own member's work.
        second->Post();
        ASSERT_TRUE(Eventually([&] { return secondRuns.load() == 2; })) << "the second post did not run within 30 s";
        EXPECT_EQ(firstRuns.load(), 1);
        second.reset();
        EXPECT_EQ(CountThreadsNamed(kName), 1) << "a member is left";
    }
    // A joined thread may stay listed while the kernel finishes its exit.
    EXPECT_TRUE(Eventually([&] { return CountThreadsNamed(kName) == 0; }))
        << "the thread was still listed 30 s after its last member left";
    // The next first member starts it again.
    std::atomic<int> runs{0};
    SharedWorkerThread::Member again(kName, [&] { ++runs; });
    again.Post();
    EXPECT_TRUE(Eventually([&] { return runs.load() == 1; })) << "the restarted thread did not run within 30 s";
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
    ASSERT_TRUE(Eventually([&] { return started.load(); })) << "the work did not start within 30 s";
    member->Post(); // would run it once more
    // The run is released once Leave is seen asleep waiting for it, its member marked as leaving: nothing
    // else puts this thread to sleep between `leaving` and that wait. A Leave that does not wait returns
    // before the release.
    const pid_t leaver = gettid();
    std::atomic<bool> leaving{false};
    std::atomic<bool> left{false};
    bool seenWaiting = false;
    bool leftBeforeRelease = false;
    std::thread releaser([&] {
        Eventually([&] {
            seenWaiting = leaving.load() && OrvexTest::ThreadSleeps(leaver);
            return seenWaiting || left.load();
        });
        leftBeforeRelease = left.load();
        release.store(true);
    });
    leaving.store(true);
    member->Leave();
    left.store(true);
    const int finishedWhenLeft = finished.load();
    releaser.join();
    // After a Leave that returned early the released run is still under way: it ends before its member goes.
    Eventually([&] { return finished.load() > 0; });
    ASSERT_FALSE(leftBeforeRelease) << "Leave returned while the work ran";
    ASSERT_TRUE(seenWaiting) << "Leave was not seen asleep waiting for the run within 30 s";
    EXPECT_EQ(finishedWhenLeft, 1) << "the post before Leave ran the work again after Leave marked its member leaving";
    member.reset();
    // The thread goes on serving the member that stays, without the one that left.
    std::atomic<int> runs{0};
    SharedWorkerThread::Member later("SharedLeave", [&] { ++runs; });
    later.Post();
    ASSERT_TRUE(Eventually([&] { return runs.load() == 1; })) << "the member that stays was not served within 30 s";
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
    ASSERT_TRUE(Eventually([&] { return calls.load() == 1; })) << "the work did not run within 30 s";
    member.Post();
    EXPECT_TRUE(Eventually([&] { return calls.load() == 2; })) << "the thread stopped serving after the work threw";
}

} // namespace
