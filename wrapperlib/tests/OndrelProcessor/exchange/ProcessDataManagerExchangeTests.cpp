/*
 * Runs a ProcessDataManager between a fake controller and a stub engine and checks both directions
 * of the exchange. Towards the engine, a pushed parameter is applied directly when the controller
 * reports no processing, and goes on a lock-step queue of its slot otherwise; the tests pop that
 * queue themselves in place of an audio thread. Towards the controller, the tests fill output
 * queues and call timerCallback by hand, which delivers a bounded number of entries per tick. The
 * last tests cover the timer's life: resting when idle, waking, and a final stop that waits for a
 * running tick.
 */
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/ParamValue.h"

#include "ProcessDataManagerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using Ondrel::WrapperLib::OutputDataMessage;
using Ondrel::WrapperLib::OutputParamValue;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::PlugInsManager;
using Ondrel::WrapperLib::ProcessorDescriptors;

namespace {

// The controller's side of the exchange: processing flag, the parts it
// knows, and every value it receives from the engines.
class ExchangeController : public FakeProcessHostController {
public:
    struct Received {
        uint32_t id;
        ParamValue value;
        int32_t source;
    };

    bool IsProcessing() const override { return mProcessing; }
    bool GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const override
    {
        // With three slots the real lookup answers, including its log lines. Other counts use
        // plain arithmetic: the top bit is masked off and the rest divided by 1000000, so id
        // 4000000 gives slot 4, accepted when mSlotCount is 5. The slot is written even when the
        // result is false.
        if (mSlotCount == 3)
            return GetParamDescProxy().GetSlotIdFromParamId(id, slot);
        slot = (id & 0x7FFFFFFFu) / 1000000u;
        return slot < mSlotCount;
    }
    void SetParamValue(uint32_t id, const ParamValue& value, int32_t source) override
    {
        // The value is stored before the hook runs, so a hook that pushes to a queue does so in
        // the middle of the manager's drain, with this delivery already counted.
        mReceived.push_back({id, value, source});
        if (mOnValue)
            mOnValue();
    }
    void ApplyEngineOutputValues() override { ++mApplied; }

    bool mProcessing = false;
    uint32_t mSlotCount = 3;
    std::vector<Received> mReceived;
    std::function<void()> mOnValue;
    int mApplied = 0;
};

} // namespace

class ProcessDataManagerExchange : public ProcessDataManagerFixture {
protected:
    static constexpr uint32_t kCutoff = 0;         // float, engine index 0
    static constexpr uint32_t kBlob = 4;           // 8 bytes of data, engine index 3
    static constexpr uint32_t kNoteKeys = 0x80000001u; // the 128 note keys of slot 0 start here

    ProcessDataManagerExchange()
    {
        using namespace Ondrel::WrapperLib;
        ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument);
        ParameterDescriptor blob = ParamsTestRecords::Named("Blob");
        // The eight-byte default sets the size that the data tests rely on: a 4-byte push is
        // accepted, a 16-byte one is refused.
        blob.mDefaultValue = ParamValue::FromData("12345678", 8);
        ParamsTestRecords::Append(table, std::move(blob), false);
        // The append above has to land on id 4 for this binding to reach the blob. Id and engine
        // index differ on purpose in the checks: a push to id 4 must show up at the engine as
        // index 3.
        table.SetDescriptorPlugInsBinding(kBlob, std::nullopt, 3);
        for (int key = 0; key < 128; ++key) {
            ParameterDescriptor note = ParamsTestRecords::Named("Note " + std::to_string(key));
            note.mProcessorTarget = ProcessorTarget::kNotSent;
            ParamsTestRecords::Append(table, std::move(note), true);
        }
        mExchange = std::make_unique<ExchangeController>();
        mExchange->mReserved[{0, 0}] = kNoteKeys;

        Control();
        // The descriptor registry is a singleton that outlives a test, so it is emptied before the
        // stub engine is added and again in the destructor.
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor(StubEnginePath("OrvexStubEngine"), "Engine", true);
        mPlugIns = std::make_unique<PlugInsManager>();
        // Fatal assertions cannot be used in a constructor, so a failed load is reported here and
        // the construction still goes on.
        EXPECT_TRUE(mPlugIns->Init(mExchange.get(), nullptr));
        EXPECT_TRUE(mPlugIns->LoadPlugInsFactories());
        mManager->SetUp(mExchange.get(), mPlugIns.get());
        // Drops the calls recorded during loading and set-up, so a test sees just the ones it
        // causes.
        mControl->calls.clear();
    }
    ~ProcessDataManagerExchange() override
    {
        // The manager works through raw pointers to the plug-ins and the controller, so it has to
        // go first; mExchange follows with the members, after this body.
        mManager.reset();
        mPlugIns.reset();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
    }

    // Passes the raw bytes of the float, as the editor side would, and returns whether the manager
    // accepted them.
    bool PushFloat(uint32_t id, float value)
    {
        return mManager->PushParamDataToProcessorFromUIThread(id, &value, sizeof(value));
    }

    std::unique_ptr<ExchangeController> mExchange;
    std::unique_ptr<PlugInsManager> mPlugIns;
};

TEST_F(ProcessDataManagerExchange, FloatValuesApplyDirectlyWhenStoppedAndQueueWhileProcessing)
{
    EXPECT_TRUE(PushFloat(kCutoff, 0.5f));
    EXPECT_TRUE(HasCall("SetParameterValue 0 0.5"));
    // The direct path must not queue the value as well, or the engine would get it twice.
    EXPECT_TRUE(mManager->GetQueues(0).mParamInputQueue.Empty());

    mExchange->mProcessing = true;
    // Without this, the 0.5 applied above would still be counted by the check that nothing reaches
    // the engine directly.
    mControl->calls.clear();
    EXPECT_TRUE(PushFloat(kCutoff, 0.25f));
    EXPECT_EQ(CountCallsStartingWith("SetParameterValue"), 0u);
    Ondrel::WrapperLib::QueuedParamValue queued;
    ASSERT_TRUE(mManager->GetQueues(0).mParamInputQueue.Pop(queued));
    EXPECT_EQ(queued.mEngineId, 5);
    EXPECT_EQ(queued.mParamId, 0);
    EXPECT_EQ(queued.mValue, 0.25f);
}

TEST_F(ProcessDataManagerExchange, DataBlocksApplyDirectlyOrGoOnTheMessageQueue)
{
    EXPECT_TRUE(mManager->PushParamDataToProcessorFromUIThread(kBlob, "abcdefgh", 8));
    EXPECT_TRUE(HasCall("SetParameterData 3 abcdefgh"));
    EXPECT_EQ(mLog.CountContaining("Controller::pushToProcessQueue Data (Blob)"), 1u);

    mExchange->mProcessing = true;
    EXPECT_TRUE(mManager->PushParamDataToProcessorFromUIThread(kBlob, "ABCD", 4));
    Ondrel::WrapperLib::QueuedDataMessage message;
    ASSERT_TRUE(mManager->GetQueues(0).mMessageInputQueue.Pop(message));
    EXPECT_EQ(message.mParamIndex, 3);
    // The message carries the pushed size of 4, not the parameter's 8 bytes.
    EXPECT_EQ(message.mSize, 4u);
    EXPECT_EQ(std::memcmp(message.mData, "ABCD", 4), 0);
    // Whoever pops a message owns its heap block. The test stands in for the audio side here, so
    // it frees it.
    std::free(message.mData);

    // More bytes than the parameter holds, and it is not of variable size.
    EXPECT_FALSE(mManager->PushParamDataToProcessorFromUIThread(kBlob, "0123456789abcdef", 16));
    EXPECT_EQ(mLog.CountContaining("message and data size are not coherent for param Blob"), 1u);
}

TEST_F(ProcessDataManagerExchange, NoteKeysBecomeGuiNotesOfTheirSlot)
{
    mExchange->mProcessing = true;
    EXPECT_TRUE(PushFloat(kNoteKeys + 60, 0.5f));
    EXPECT_TRUE(PushFloat(kNoteKeys + 60, 0.0f));
    // The pair is expected in the queues of all four slots, although the key ids belong to slot 0.
    // The note-on comes out first because the queue keeps the order of the pushes.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        auto& queue = mManager->GetQueues(slot).mGuiMidiQueue;
        Ondrel::Processor::ProcessorMidiEvent on;
        Ondrel::Processor::ProcessorMidiEvent off;
        ASSERT_TRUE(queue.Pop(on)) << slot;
        ASSERT_TRUE(queue.Pop(off)) << slot;
        // Status is in the low byte, the note in the next, the velocity in the third: 0x90, 60 and
        // 64 give 0x403C90.
        EXPECT_EQ(on.mMessage, 0x90u | (60u << 8) | (64u << 16)) << slot; // 63.5 rounds up
        EXPECT_EQ(off.mMessage, 0x80u | (60u << 8)) << slot;
        EXPECT_EQ(on.mSampleOffset, 0);
        EXPECT_EQ(on.mHostTime, 3u);
    }
    // A not-transmitted parameter outside the note keys.
    EXPECT_TRUE(PushFloat(kMidiChannelId, 0.5f));
    // The push returned true although the value went nowhere, so a true result does not prove
    // delivery; the log line is what tells.
    EXPECT_EQ(mLog.CountContaining("this message is not handled yet for param MIDI Channel"), 1u);
}

TEST_F(ProcessDataManagerExchange, NoteKeyVelocitiesRoundAndAPressedKeyNeverTurnsIntoANoteOff)
{
    mExchange->mProcessing = true;
    struct Case {
        float value;
        uint32_t expected; // 0: a note-off
    };
    // 0.001 * 127 is 0.127 and would round to 0, but MIDI reads a note-on with velocity 0 as a
    // note-off, so it is raised to 1. Values above 1 are held at 127, and negative ones count as a
    // release.
    std::vector<Case> cases = {{0.0f, 0}, {-1.0f, 0}, {0.001f, 1}, {1.0f, 127}, {3.0f, 127}};
    // Each velocity sent as v / 127 must come back as v. The product is not exact in float, so
    // cutting off instead of rounding could give v - 1.
    for (uint32_t v = 1; v < 128; ++v)
        cases.push_back({static_cast<float>(v) * (1.0f / 127.0f), v});
    auto& queue = mManager->GetQueues(0).mGuiMidiQueue;
    for (const Case& c : cases) {
        ASSERT_TRUE(PushFloat(kNoteKeys + 60, c.value)) << c.value;
        Ondrel::Processor::ProcessorMidiEvent event;
        ASSERT_TRUE(queue.Pop(event)) << c.value;
        EXPECT_EQ(event.mMessage, (c.expected != 0 ? 0x90u : 0x80u) | (60u << 8) | (c.expected << 16)) << c.value;
    }
}

TEST_F(ProcessDataManagerExchange, SlotIdsBeyondThePartsAreRefused)
{
    struct Case {
        uint32_t slotCount;
        std::vector<std::string> expected;
    };
    // The same id is refused at two levels. With 3 slots the id lookup fails; with 5 the fake
    // lookup accepts slot 4, and the manager has to refuse it because it has no such slot.
    for (const Case& c : {Case{3, {"out of range slot id ", "[LOG] ## outSlotId = 4", "[LOG] ## mSlotNb = 3",
                                   "out of range param id 4000000", "[LOG] ## slot_id = 4"}},
                          Case{5, {"Slot id not defined 4"}}}) {
        // Marks where this case's output starts, so texts logged by the case before cannot satisfy
        // the search.
        const size_t linesBefore = mLog.Lines().size();
        mExchange->mSlotCount = c.slotCount;
        mExchange->mSlotEngines[4] = kInstrument;
        EXPECT_FALSE(PushFloat(4000000u, 0.5f));
        std::string written;
        for (size_t line = linesBefore; line < mLog.Lines().size(); ++line)
            written += mLog.Lines()[line];
        for (const std::string& text : c.expected)
            EXPECT_NE(written.find(text), std::string::npos) << c.slotCount << ": " << text;
        EXPECT_EQ(written.find("Slot id not defined") != std::string::npos, c.slotCount == 5);
    }
    // Unknown parameter of a known slot.
    EXPECT_FALSE(PushFloat(999u, 0.5f));
    // mSlotCount is still 5 here, so the fake lookup puts id 999 in slot 0 (999 / 1000000) and the
    // refusal comes from the missing descriptor.
    EXPECT_EQ(mLog.CountContaining("message could not be delivered because descriptor does not exist for param"), 1u);
}

TEST_F(ProcessDataManagerExchange, ATickDeliversAtMost514MessagesOfASlot)
{
    auto& queue = mManager->GetQueues(1).mMessageOutputQueue;
    int pushedWhileDraining = 0;
    auto push = [&queue](int32_t id) {
        // The queue entry holds a pointer, so the bytes need heap memory that lives on until a
        // tick takes them.
        void* data = std::malloc(4);
        std::memcpy(data, &id, 4);
        return queue.Push(OutputDataMessage{id, 0, 4, data});
    };
    for (int32_t id = 0; id < 512; ++id)
        ASSERT_TRUE(push(id));
    // The audio side keeps pushing while the tick drains.
    mExchange->mOnValue = [&] {
        // Runs inside timerCallback on the same thread, so a plain counter is enough. It counts
        // successful pushes, up to 40, which the sum after the second tick depends on.
        if (pushedWhileDraining < 40 && push(1000 + pushedWhileDraining))
            ++pushedWhileDraining;
    };
    mManager->timerCallback();
    EXPECT_EQ(mExchange->mReceived.size(), 514u);
    EXPECT_EQ(mLog.CountContaining("Condition failed  => nb_messages_max >= 0"), 2u);
    EXPECT_EQ(mLog.CountContaining("in file : ProcessDataManager.cpp:"), 2u);
    EXPECT_EQ(mLog.CountContaining("too many messages pushed on mMessageOutputQueue by audioengine"), 1u);
    EXPECT_EQ(mExchange->mReceived.front().source, 3);
    EXPECT_EQ(mExchange->mReceived.front().value.GetSize(), 4u);
    EXPECT_EQ(mExchange->mApplied, 1);

    mExchange->mOnValue = nullptr;
    mExchange->mReceived.clear();
    mManager->timerCallback();
    // 512 queued beforehand and 40 added during the drain make 552; the first tick took 514, so 38
    // are left for this one.
    EXPECT_EQ(mExchange->mReceived.size(), 512u + 40u - 514u);
    EXPECT_EQ(mExchange->mApplied, 2);
}

TEST_F(ProcessDataManagerExchange, ATickDeliversEngineValuesAndClearsTheOverflowFlag)
{
    auto& values = mManager->GetQueues(2).mParamOutputQueue;
    for (int32_t id = 0; id < 600; ++id)
        ASSERT_TRUE(values.Push(OutputParamValue{id, 0, 0.5f}));
    // Slot 3 is not drained.
    ASSERT_TRUE(mManager->GetQueues(3).mParamOutputQueue.Push(OutputParamValue{7, 0, 0.5f}));
    mManager->timerCallback();
    ASSERT_EQ(mExchange->mReceived.size(), 514u);
    EXPECT_TRUE(mExchange->mReceived[0].value.IsFloat());
    EXPECT_EQ(mExchange->mReceived[0].value.GetFloat(), 0.5f);
    EXPECT_EQ(mExchange->mReceived[513].id, 513u);
    // 600 values less the 514 of one tick. What exceeds the bound stays queued and is not dropped.
    EXPECT_EQ(values.Size(), 86u);
    EXPECT_EQ(mManager->GetQueues(3).mParamOutputQueue.Size(), 1u);
    // The flag is down after the tick even though 86 values still wait.
    EXPECT_FALSE(mManager->IsOverflowing(2));
}

// Without audio and with nothing queued a tick stops the timer until the
// controller wakes it; while audio is processed, or after a tick that
// delivered something, it goes on; once closed nothing wakes it.
TEST_F(ProcessDataManagerExchange, TheTimerRestsAfterAnIdleTickUntilWoken)
{
    ASSERT_TRUE(mManager->isTimerRunning());
    mExchange->mProcessing = true;
    mManager->timerCallback();
    EXPECT_TRUE(mManager->isTimerRunning()) << "rested while processing";
    mExchange->mProcessing = false;
    ASSERT_TRUE(mManager->GetQueues(1).mParamOutputQueue.Push(OutputParamValue{7, 0, 0.5f}));
    mManager->timerCallback();
    EXPECT_TRUE(mManager->isTimerRunning()) << "rested after a tick that delivered";
    // Nothing is queued and nothing is processed now, so this is the tick that lets the timer
    // rest.
    mManager->timerCallback();
    EXPECT_FALSE(mManager->isTimerRunning());
    // Three ticks, three refreshes: the idle one refreshes the engine values too.
    EXPECT_EQ(mExchange->mApplied, 3);
    mManager->WakeUp();
    EXPECT_TRUE(mManager->isTimerRunning());
    // Unlike the rest after an idle tick, this stop is final, and the WakeUp that follows must
    // have no effect.
    mManager->StopTimerAndWait();
    mManager->WakeUp();
    EXPECT_FALSE(mManager->isTimerRunning()) << "woken once closed";
}

namespace {

// A controller whose engine-value refresh holds the tick until the test lets it go.
class HeldTickController : public FakeProcessHostController {
public:
    void ApplyEngineOutputValues() override
    {
        // Set before the wait, so the test can tell that the tick is inside the manager; mLeft
        // follows once the hold ends. The flags are atomic because the test's threads share them.
        mEntered.store(true);
        while (!mRelease.load())
            std::this_thread::yield();
        mLeft.store(true);
    }
    std::atomic<bool> mEntered{false};
    std::atomic<bool> mRelease{false};
    std::atomic<bool> mLeft{false};
};

} // namespace

// A host may take an instance down on its own thread while the message thread is
// inside a tick: stopping waits for that tick, and a later tick touches nothing.
TEST(ProcessDataManagerTimer, StoppingWaitsForATickUnderWayAndClosesLaterTicks)
{
    HeldTickController controller;
    auto manager = std::make_unique<Ondrel::WrapperLib::ProcessDataManager>();
    manager->SetUp(&controller, nullptr);
    std::thread messageThread([&] { manager->timerCallback(); });
    // Stopping before the tick has begun would prove nothing, so the test waits until the tick is
    // being held.
    while (!controller.mEntered.load())
        std::this_thread::yield();

    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        manager->StopTimerAndWait();
        stopped.store(true);
    });
    // Gives a stop that does not wait the time to return. A slow machine cannot make this fail
    // wrongly, since the tick stays held until mRelease is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped.load()) << "returned while the tick was still running";
    // The release has to come before the joins: the stopper waits for the tick, and the tick waits
    // for this flag.
    controller.mRelease.store(true);
    stopper.join();
    messageThread.join();
    EXPECT_TRUE(controller.mLeft.load());

    // Still true from the first tick. mRelease stays set, so a tick that ran by mistake would fail
    // the check instead of hanging.
    controller.mEntered.store(false);
    manager->timerCallback();
    EXPECT_FALSE(controller.mEntered.load()) << "a tick ran after the stop";
    manager.reset();
}
