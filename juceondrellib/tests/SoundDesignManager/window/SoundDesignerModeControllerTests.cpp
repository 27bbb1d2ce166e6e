// The sound-design controller's task runner (one task at a time, refusal,
// cancellation, wind-up to the observers, a throwing task, destruction while
// running), its selection answers without a browser, the conversion summary
// and the export folder preference.
#include "Preset/data/PresetDataId.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/ISoundDesignStatusDisplay.h"
#include "SoundDesignManager/window/ObserverSoundDesigner.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include "SoundDesignManager/SlotTextPresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;

using TextPresetManager = SlotTextPresetManager;

// Keeps the tab number from every finish notice, so a test can check both how many notices came
// and which tab they named. Selection changes are ignored.
struct CountingObserver : ObserverSoundDesigner {
    void OnSelectionChanged() override {}
    void OnTaskFinished(const int& tab) override { tabs.push_back(tab); }
    std::vector<int> tabs;
};

struct CountingDisplay : ISoundDesignStatusDisplay {
    void RestartDisplay() override { ++restarts; }
    void ShowHelpText(const std::string&) override {}
    void HideHelp() override {}
    int restarts = 0;
};

// Waits on a condition with a bound instead of a fixed time.
template <typename Condition>
bool WaitFor(Condition condition)
{
    // The steady clock does not move with the system time, so the bound holds if the wall clock is
    // changed. The 30 seconds matter only on failure: a condition that turns true ends the wait at
    // the next check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Wires one controller to a counting observer and a counting display. Both are registered by
// address, so they have to live as long as the controller does.
class SoundDesignerModeControllerTest : public ::testing::Test {
protected:
    SoundDesignerModeControllerTest() : mController(mManager, kInstrument)
    {
        mController.RegisterObserver(&mObserver);
        mController.SetStatusDisplay(&mDisplay);
    }

    // A task that runs until cancelled, counting its checks.
    SoundDesignerModeController::Task CancellableTask()
    {
        // The flag is raised first so that a test can wait until the worker is really inside the
        // loop. The status is written before the task returns, so it is already in place when the
        // state becomes Finished.
        return [this] {
            mStarted = true;
            while (!mController.IsCancelRequested())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            mController.SetStatus("stopped", Warning);
        };
    }

    static constexpr int kInstrument = 5;
    TextPresetManager mManager;
    CountingObserver mObserver;
    CountingDisplay mDisplay;
    std::atomic<bool> mStarted{false};
    // Declared last, so it is built after the manager it takes and destroyed before the observer,
    // the display and the flag that a running task may still touch.
    SoundDesignerModeController mController;
};

TEST_F(SoundDesignerModeControllerTest, ASecondTaskIsRefusedAndCancelWindsUpOnce)
{
    // Set before the task starts: the finish notice is expected to carry this tab.
    mController.mCurrentTab = 1;
    mController.RunTask(CancellableTask(), true);
    ASSERT_TRUE(WaitFor([&] { return mStarted.load(); }));
    EXPECT_EQ(mController.GetTaskState(), Running);

    // A refused task is dropped, not queued. The flag is checked again after the first task has
    // been wound up, when a queued one could have run.
    bool secondRan = false;
    mController.RunTask([&] { secondRan = true; }, true);
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string(SoundDesignerModeController::kTaskRunningText),
                                                      static_cast<int>(Warning)));
    EXPECT_EQ(mController.GetTaskState(), Running);

    mController.RequestCancel();
    // Finished is a state of its own between Running and Idle: the worker is done, but the
    // observers hear nothing until WindUpFinishedTask is called.
    ASSERT_TRUE(WaitFor([&] { return mController.GetTaskState() == Finished; }));
    EXPECT_EQ(mController.GetStatus().first, "stopped");
    // Requests during the wind-up are dropped without a message.
    mController.RunTask([&] { secondRan = true; }, true);
    EXPECT_EQ(mController.GetStatus().first, "stopped");
    EXPECT_TRUE(mObserver.tabs.empty());

    // The first call notifies the observers and returns to Idle; the second finds nothing to do
    // and returns false, so the observer ends with a single entry.
    EXPECT_TRUE(mController.WindUpFinishedTask());
    EXPECT_FALSE(mController.WindUpFinishedTask());
    EXPECT_EQ(mObserver.tabs, std::vector<int>{1});
    EXPECT_EQ(mController.GetTaskState(), Idle);
    EXPECT_FALSE(secondRan);
}

TEST_F(SoundDesignerModeControllerTest, AfterASynchronousActionATaskStartsNormally)
{
    bool ran = false;
    // With false the task runs inside the call, and the wind-up too: the state is Idle and the
    // notice has arrived when RunTask returns, with no call to WindUpFinishedTask.
    mController.RunTask([&] { ran = mController.GetTaskState() == Running; }, false);
    EXPECT_TRUE(ran);
    EXPECT_EQ(mController.GetTaskState(), Idle);
    EXPECT_EQ(mObserver.tabs.size(), 1u);

    std::atomic<bool> threaded{false};
    mController.RunTask([&] { threaded = true; }, true);
    ASSERT_TRUE(WaitFor([&] { return mController.GetTaskState() == Finished; }));
    EXPECT_TRUE(threaded);
    EXPECT_GE(mDisplay.restarts, 2);
}

TEST_F(SoundDesignerModeControllerTest, AThrowingTaskShowsItsTextAndStillFinishes)
{
    // The runner catches the exception and turns its text into an Error status. The state still
    // reaches Finished, so a caller waiting for the end is not left hanging.
    mController.RunTask([] { throw std::runtime_error(SoundDesignerModeController::kNoBrowserText); }, true);
    ASSERT_TRUE(WaitFor([&] { return mController.GetTaskState() == Finished; }));
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string(SoundDesignerModeController::kNoBrowserText),
                                                      static_cast<int>(Error)));
    // Brings the state back to Idle; a request made while it is still Finished would be dropped.
    mController.WindUpFinishedTask();

    // An int carries no message text, so just the severity is checked.
    mController.RunTask([] { throw 3; }, false);
    EXPECT_EQ(mController.GetStatus().second, Error);
    EXPECT_EQ(mController.GetTaskState(), Idle);
}

TEST(SoundDesignerModeControllerLifetime, DestructionCancelsAndJoinsARunningTask)
{
    // The manager and the flags stand outside the inner block because the worker uses them until
    // the controller's destructor has joined it.
    TextPresetManager manager;
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    {
        SoundDesignerModeController controller(manager, 5);
        controller.RunTask(
            [&] {
                started = true;
                while (!controller.IsCancelRequested())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                ended = true;
            },
            true);
        ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    }
    // Read without a wait on purpose: it is true here only if the destructor cancelled the loop
    // and stayed until the task had ended.
    EXPECT_TRUE(ended);
}

TEST_F(SoundDesignerModeControllerTest, SelectionWithoutPackOrBrowser)
{
    // A missing pack is answered with an empty list and an error status, not an exception. Once a
    // pack is set, the missing browser makes the calls below throw, with or without the result
    // list.
    EXPECT_TRUE(mController.GetSelectedPresets().empty());
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Please select a pack"), static_cast<int>(Error)));

    mController.mSelectedPack = "Factory";
    EXPECT_THROW(mController.GetSelectedPresets(), std::runtime_error);
    mController.mUseResultList = true;
    EXPECT_THROW(mController.GetSelectedPresets(), std::runtime_error);
    EXPECT_THROW(mController.GetAllPresets(), std::runtime_error);
    // The status is written before the browser is needed, so it remains although the call threw.
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Getting all presets... "), static_cast<int>(Warning)));
}

TEST(SoundDesignerModeControllerQueries, TheHostInstrumentAsksForAnyInstrument)
{
    TextPresetManager manager;
    // Instrument 60 is replaced by 105 for queries, while 5 passes through unchanged.
    EXPECT_EQ(SoundDesignerModeController(manager, 60).GetQueryInstrumentId(), 105);
    EXPECT_EQ(SoundDesignerModeController(manager, 5).GetQueryInstrumentId(), 5);
}

TEST(SoundDesignerModeControllerSummary, CountsLeftAsUnsigned64)
{
    const std::vector<Ondrel::PresetDataId> five(5);
    // What is left is the size minus created minus replaced: 5 - 2 - 1 = 2. In the next case 5 - 4
    // - 3 = -2, which as an unsigned 64-bit value is 2^64 - 2, or 18446744073709551614.
    EXPECT_EQ(SoundDesignerModeController::BuildConversionSummary(2, 1, five), "(Presets :2 created, 1 replaced, 2 left)");
    EXPECT_EQ(SoundDesignerModeController::BuildConversionSummary(4, 3, five),
              "(Presets :4 created, 3 replaced, 18446744073709551614 left)");
}

TEST_F(SoundDesignerModeControllerTest, ExportFolderIsStoredInSlot0)
{
    mController.SetExportFolder("/tmp/exports");
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((mManager.texts[{SoundDesignerModeController::kExportFolderKey, 0}]), "/tmp/exports");
    EXPECT_EQ(mController.mExportFolder, "/tmp/exports");
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("New path : /tmp/exports"), static_cast<int>(Success)));

    mManager.unreadable = true;
    // With the stored text unreadable, the folder becomes the default and not the argument.
    mController.SetExportFolder("/elsewhere");
    const std::string home = std::getenv("HOME");
    // The default is the Desktop folder if it exists, otherwise the home folder, both with a
    // closing slash. For a home of /home/u that gives /home/u/Desktop/ or /home/u/.
    const std::string expected = std::filesystem::is_directory(home + "/Desktop") ? home + "/Desktop/" : home + "/";
    EXPECT_EQ(mController.mExportFolder, expected);
}

TEST_F(SoundDesignerModeControllerTest, WithoutDictionariesThereIsNoSpellChecker)
{
    // The test resources hold no dictionary folder.
    EXPECT_EQ(mController.GetSpellChecker(), nullptr);
}

} // namespace
