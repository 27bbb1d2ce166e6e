// The processor host's exchange timer on the plug-in's own message thread: it rests when a tick finds
// nothing, and what the audio side queues afterwards wakes it, none of it left behind.
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "ProcessHostFakes.h"
#include "VST3/host/PluginMessageThread.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using Ondrel::WrapperLib::OutputParamValue;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::PluginMessageThread;
using Ondrel::WrapperLib::ProcessDataManager;

namespace {

// Counts the engine values the timer delivers (message thread) and remembers the last id.
class CountingController : public FakeProcessHostController {
public:
    void SetParamValue(uint32_t id, const ParamValue& /*value*/, int32_t /*source*/) override
    {
        mLastId.store(id);
        mValues.fetch_add(1);
    }
    void TakeProcessorHelperValue(const Ondrel::WrapperLib::HostControllerValue& passed) override
    {
        mLastHelper.store(passed.mHelperId);
        mHelpers.fetch_add(1);
    }
    std::atomic<int> mValues{0};
    std::atomic<uint32_t> mLastId{0};
    std::atomic<int> mHelpers{0};
    std::atomic<uint32_t> mLastHelper{0};
};

template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// JUCE lives from before the message thread starts until after it is joined, as the controller keeps it:
// a manager holding the last initialiser would shut JUCE's loop down under the running thread.
class ProcessDataManagerRest : public ::testing::Test {
protected:
    ProcessDataManagerRest()
    {
        PluginMessageThread::Acquire();
        mManager = std::make_unique<ProcessDataManager>();
        mManager->SetUp(&mController, nullptr);
    }
    ~ProcessDataManagerRest() override
    {
        mManager.reset();
        PluginMessageThread::Release();
    }

    // The audio side's part of a block that reported one engine value.
    bool QueueFromAudio(uint32_t id)
    {
        if (!mManager->GetQueues(id % 3).mParamOutputQueue.Push(OutputParamValue{static_cast<int32_t>(id), 0, 0.5f}))
            return false;
        mManager->WakeFromAudio();
        return true;
    }

    const juce::ScopedJuceInitialiser_GUI mJuce;
    CountingController mController;
    std::unique_ptr<ProcessDataManager> mManager;
};

TEST_F(ProcessDataManagerRest, AValueQueuedWhileTheTimerRestsWakesItAndIsDelivered)
{
    ASSERT_TRUE(WaitFor([&] { return mManager->IsResting(); })) << "the first tick found nothing and rested";
    ASSERT_TRUE(QueueFromAudio(7));
    ASSERT_TRUE(WaitFor([&] { return mController.mValues.load() == 1; }));
    EXPECT_EQ(mController.mLastId.load(), 7u);
    EXPECT_TRUE(WaitFor([&] { return mManager->IsResting(); })) << "it rests again once the queues are empty";
}

// A block whose only news is a host's MIDI controller the processor passes on wakes the resting timer
// as the audio path does (only when the manager has something queued): a host that waits for the
// plug-in to take the value renders no block that would wake it later.
TEST_F(ProcessDataManagerRest, AHostControllerQueuedWhileTheTimerRestsWakesItAndIsTaken)
{
    ASSERT_TRUE(WaitFor([&] { return mManager->IsResting(); })) << "the first tick found nothing and rested";
    ASSERT_TRUE(mManager->GetQueues(0).mHostControllerQueue.Push(Ondrel::WrapperLib::HostControllerValue{42u, 0.25}));
    if (mManager->HasQueuedOutput())
        mManager->WakeFromAudio();
    ASSERT_TRUE(WaitFor([&] { return mController.mHelpers.load() == 1; })) << "the timer was not woken";
    EXPECT_EQ(mController.mLastHelper.load(), 42u);
}

// Values come from another thread while the timer keeps resting and waking: a wake-up lost between a
// tick's last look and its rest would leave the last values in the queues for ever.
TEST_F(ProcessDataManagerRest, NoValueIsLeftBehindWhileTheTimerRestsAndWakes)
{
    constexpr int kValues = 3000;
    std::thread audio([&] {
        for (int value = 0; value < kValues; ++value) {
            while (!QueueFromAudio(static_cast<uint32_t>(value)))
                std::this_thread::yield();
            if (value % 7 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(value % 3000));
        }
    });
    audio.join();
    EXPECT_TRUE(WaitFor([&] { return mController.mValues.load() == kValues; })) << mController.mValues.load();
    EXPECT_TRUE(WaitFor([&] { return mManager->IsResting(); }));
}

} // namespace
