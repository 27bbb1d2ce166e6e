// Which thread acts for the message thread while the host's thread serves the
// plug-in's loop: the serving thread, a thread holding the loop's lock, never
// a worker nor any other thread. Asked many times while the host's thread
// keeps dispatching, the answers stay put (and a race detector stays quiet).
#include "ControllerStateTestSupport.h"

#include "VST3/host/MessageThreadRole.h"

#include <gtest/gtest.h>

#include <atomic>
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
