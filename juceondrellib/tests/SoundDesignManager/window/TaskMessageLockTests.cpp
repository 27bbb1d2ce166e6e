// A task's request for the message thread: held at once on that thread, and
// given up by a worker whose task is cancelled while the message thread does
// not answer (as when the window cancels and joins its task), also when the
// controller goes.
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TaskMessageLockTest : public ::testing::Test {
protected:
    // The message thread is this one; nothing runs its loop here.
    juce::ScopedJuceInitialiser_GUI mGui;
    Ondrel::StubPresetManager mManager;
};

TEST_F(TaskMessageLockTest, TheMessageThreadHoldsItAtOnce)
{
    SoundDesignerModeController controller(mManager, 5);
    EXPECT_TRUE(TaskMessageLock(controller).IsHeld());
}

TEST_F(TaskMessageLockTest, AWaitingWorkerGivesUpOnCancel)
{
    SoundDesignerModeController controller(mManager, 5);
    std::atomic<int> held{-1};
    std::atomic<bool> waiting{false};
    controller.RunTask(
        [&] {
            waiting = true;
            held = TaskMessageLock(controller).IsHeld() ? 1 : 0;
        },
        true);
    ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));
    std::this_thread::yield();
    EXPECT_EQ(held, -1) << "the message thread has not answered";
    controller.RequestCancel();
    ASSERT_TRUE(WaitFor([&] { return controller.GetTaskState() == Finished; }));
    EXPECT_EQ(held, 0);
}

TEST_F(TaskMessageLockTest, DestroyingTheControllerWakesAWaitingWorker)
{
    auto controller = std::make_unique<SoundDesignerModeController>(mManager, 5);
    std::atomic<bool> waiting{false};
    std::atomic<bool> done{false};
    SoundDesignerModeController& running = *controller;
    running.RunTask(
        [&] {
            waiting = true;
            const TaskMessageLock lock(running);
            done = true;
        },
        true);
    ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));
    controller.reset(); // cancels and joins: must not wait for the message thread
    EXPECT_TRUE(done);
}

} // namespace
