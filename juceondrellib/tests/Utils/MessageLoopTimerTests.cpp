// Timers on JUCE's message loop: callbacks on the thread that serves the loop, earliest due first,
// none after a stop, one for a delayed call; the timer descriptor is disarmed while no timer runs
// (nothing wakes the loop), a timer started on another thread is called on the loop's thread, and a
// stop that waits returns only once a callback under way has (its owner may go then): the callback
// holds on until it sees the stop asleep, never for a set time.
#include "Utils/MessageLoopTimer.h"
#include "Utils/MessageLoopTimerQueue.h"

#include "ProcessThreads.h"
#include "database/support/MessageLoopServing.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MessageLoopTimer;
using Ondrel::JuceOndrelLib::MessageLoopTimerQueue;

bool ServeTimerLoopUntil(const std::function<bool()>& done)
{
    return OrvexTest::ServeMessageLoopUntil(done, std::chrono::seconds(30), 1000);
}

class TimerCallRecorder : public MessageLoopTimer {
public:
    TimerCallRecorder(std::vector<int>& log, int name) : mLog(log), mName(name) {}
    ~TimerCallRecorder() override { stopTimer(); }
    void timerCallback() override
    {
        ++calls;
        thread = std::this_thread::get_id();
        mLog.push_back(mName);
        if (stopAfter > 0 && calls >= stopAfter)
            stopTimer();
    }
    std::atomic<int> calls{0};
    int stopAfter = 0;
    std::thread::id thread;

private:
    std::vector<int>& mLog;
    int mName;
};

class MessageLoopTimerTest : public ::testing::Test {
protected:
    void SetUp() override { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(MessageLoopTimerTest, CallbacksRunOnTheLoopEarliestFirstAndNoneAfterAStop)
{
    std::vector<int> log;
    TimerCallRecorder slow(log, 30);
    TimerCallRecorder fast(log, 10);
    TimerCallRecorder middle(log, 20);
    slow.startTimer(30);
    fast.startTimer(10);
    middle.startTimer(20);
    EXPECT_TRUE(fast.isTimerRunning());
    EXPECT_EQ(fast.getTimerInterval(), 10);
    EXPECT_TRUE(MessageLoopTimerQueue::IsArmed());
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return slow.calls > 0; }));
    // However late the loop came, the first calls keep the order the timers fall due in.
    ASSERT_GE(log.size(), 3u);
    const std::vector<int> firstOfEach = [&] {
        std::vector<int> seen;
        for (const int name : log)
            if (std::find(seen.begin(), seen.end(), name) == seen.end())
                seen.push_back(name);
        return seen;
    }();
    EXPECT_EQ(firstOfEach, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(fast.thread, std::this_thread::get_id());

    fast.stopTimer();
    EXPECT_FALSE(fast.isTimerRunning());
    const int fastCalls = fast.calls;
    const int slowCalls = slow.calls;
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return slow.calls >= slowCalls + 2; }));
    EXPECT_EQ(fast.calls, fastCalls);
    EXPECT_GE(middle.calls, 2);

    slow.stopTimer();
    middle.stopTimer();
    EXPECT_EQ(MessageLoopTimerQueue::RunningCount(), 0u);
    EXPECT_FALSE(MessageLoopTimerQueue::IsArmed()) << "no timer runs, yet the loop would be woken";
}

TEST_F(MessageLoopTimerTest, ATimerStoppedInItsCallbackAndADelayedCallRunOnceThenTheLoopRests)
{
    std::vector<int> log;
    TimerCallRecorder once(log, 1);
    once.stopAfter = 1;
    TimerCallRecorder twice(log, 2);
    twice.stopAfter = 2;
    once.startTimer(1);
    twice.startTimer(1);
    int delayed = 0;
    MessageLoopTimer::callAfterDelay(5, [&] { ++delayed; });
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return delayed > 0 && twice.calls == 2; }));
    // Another timer's later round would show a stopped timer called again.
    TimerCallRecorder witness(log, 3);
    witness.stopAfter = 3;
    witness.startTimer(2);
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return witness.calls == 3; }));
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(MessageLoopTimerQueue::RunningCount(), 0u);
    EXPECT_FALSE(MessageLoopTimerQueue::IsArmed());
}

TEST_F(MessageLoopTimerTest, ATimerStartedOnAnotherThreadWakesTheSleepingLoop)
{
    std::vector<int> log;
    TimerCallRecorder timer(log, 1);
    timer.stopAfter = 1;
    ASSERT_FALSE(MessageLoopTimerQueue::IsArmed());
    // Started while this thread may sleep in the loop's wait: only the descriptor armed from the
    // other thread brings the call (nothing else here dispatches timers).
    std::thread starter([&] { timer.startTimer(1); });
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return timer.calls == 1; }));
    starter.join();
    EXPECT_EQ(timer.thread, std::this_thread::get_id());
}

// A timer whose first callback has another thread stop it (waiting) while the callback is still under
// way, then returns once that stop is seen asleep after taking the timer off the queue: a stop that
// does not wait would return without ever sleeping there, and the callback sees it returned.
class StoppedWhileRunning : public MessageLoopTimer {
public:
    ~StoppedWhileRunning() override
    {
        stopTimer();
        if (stopper.joinable())
            stopper.join();
    }
    void timerCallback() override
    {
        if (calls.fetch_add(1) > 0)
            return;
        stopper = std::thread([this] {
            stopperId.store(static_cast<pid_t>(syscall(SYS_gettid)));
            stopTimerAndWait();
            callbackDoneWhenStopReturned.store(callbackDone.load());
            stopReturned.store(true);
        });
        // The gate: the stop returned, or it took the timer off the queue and then went to sleep.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stopReturned.load() && std::chrono::steady_clock::now() < end) {
            const pid_t id = stopperId.load();
            if (id != 0 && !isTimerRunning() && OrvexTest::ThreadSleeps(id))
                break;
            std::this_thread::yield();
        }
        stopReturnedWhileCallbackRan.store(stopReturned.load());
        callbackDone.store(true);
    }
    std::atomic<int> calls{0};
    std::atomic<pid_t> stopperId{0};
    std::atomic<bool> callbackDone{false};
    std::atomic<bool> callbackDoneWhenStopReturned{false};
    std::atomic<bool> stopReturnedWhileCallbackRan{true};
    std::atomic<bool> stopReturned{false};
    std::thread stopper;
};

TEST_F(MessageLoopTimerTest, AStopThatWaitsReturnsOnlyAfterTheCallbackUnderWay)
{
    StoppedWhileRunning timer;
    timer.startTimer(1);
    ASSERT_TRUE(ServeTimerLoopUntil([&] { return timer.stopReturned.load(); }));
    timer.stopper.join();
    EXPECT_FALSE(timer.stopReturnedWhileCallbackRan.load()) << "the stop returned while the callback ran";
    EXPECT_TRUE(timer.callbackDoneWhenStopReturned.load());
    EXPECT_EQ(timer.calls.load(), 1);
    EXPECT_FALSE(timer.isTimerRunning());
}

} // namespace
