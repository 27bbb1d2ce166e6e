// Which thread acts for the message thread while the host's thread serves the
// plug-in's loop: the serving thread, a thread holding the loop's lock, never
// a worker nor any other thread. Asked many times while the host's thread
// keeps dispatching, the answers stay put (and a race detector stays quiet).
#include "ControllerStateTestSupport.h"

#include "VST3/host/MessageThreadHold.h"
#include "VST3/host/MessageThreadRole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using Ondrel::WrapperLib::MessageThreadRole;
using Ondrel::WrapperLib::PluginMessageThread;

namespace {

// Runs `ask` on a new thread while the calling thread keeps serving the loop.
template <typename Ask>
bool AskWhileServing(Ask ask)
{
    std::atomic<bool> done{false};
    bool answer = false;
    std::thread asker([&] {
        answer = ask();
        done.store(true);
    });
    while (!done.load())
        PluginMessageThread::DispatchPendingOnHostThread();
    asker.join();
    return answer;
}

} // namespace

TEST(MessageThreadRole, OnlyTheServingThreadAndALockHolderActForTheMessageThread)
{
    InstrumentContentsCopy contents;
    StateTestController controller;
    ASSERT_TRUE(controller.Start());
    EXPECT_TRUE(MessageThreadRole::ActsForMessageThread());

    constexpr int kAsks = 20000;
    const auto askMany = [] {
        bool any = false;
        for (int i = 0; i < kAsks; ++i)
            any = any || MessageThreadRole::ActsForMessageThread();
        return any;
    };
    EXPECT_FALSE(AskWhileServing(askMany));
    EXPECT_FALSE(AskWhileServing([&] {
        MessageThreadRole::MarkWorkerThread();
        return askMany();
    }));
    EXPECT_TRUE(AskWhileServing([] {
        const MessageThreadRole::ScopedLock lock;
        return lock.Gained() && MessageThreadRole::ActsForMessageThread();
    }));
    // The role ends with the lock.
    EXPECT_FALSE(AskWhileServing([] {
        { const MessageThreadRole::ScopedLock lock; }
        return MessageThreadRole::ActsForMessageThread();
    }));
    EXPECT_TRUE(MessageThreadRole::ActsForMessageThread());
}

// A host thread that takes the message thread's lock again and again while the plug-in's own thread
// serves the loop, each time waiting on that thread right after as terminate does (the start-up and a
// state restore take the lock, the take-down parks the thread): the message thread never touches the
// lock's memory once the holder has let it go, so it stays serving, and every hold parks it.
TEST(MessageThreadRole, TheLockTakenAgainAndAgainLeavesTheMessageThreadServing)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginMessageThread::Acquire();
    constexpr int kRounds = 20000;
    std::atomic<int> rounds{0};
    std::atomic<int> notGained{0};
    std::thread host([&] {
        for (int round = 0; round < kRounds; ++round) {
            {
                const MessageThreadRole::ScopedLock lock;
                if (!lock.Gained())
                    notGained.fetch_add(1);
            }
            const Ondrel::WrapperLib::MessageThreadHold hold;
            rounds.fetch_add(1);
        }
    });
    // The rounds take a second or two; a message thread left stuck stops them for good.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (rounds.load() < kRounds && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    if (rounds.load() < kRounds) {
        ADD_FAILURE() << "the message thread stopped serving after " << rounds.load() << " of " << kRounds
                      << " rounds";
        std::fflush(nullptr);
        std::abort(); // the host thread waits for good: nothing can be joined
    }
    host.join();
    EXPECT_EQ(notGained.load(), 0);
    PluginMessageThread::Release();
}
