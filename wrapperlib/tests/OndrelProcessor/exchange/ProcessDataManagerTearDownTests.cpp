// Engine -> host conversion of the process data manager.
#include "ProcessDataManagerFixture.h"
#include "midi/RecordingMidiPort.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

using namespace Ondrel::WrapperLib;
using Ondrel::Processor::ProcessorMidiEvent;

namespace {

// Each test fills the engine's side of mData by hand and calls TearDown directly, so the
// conversion runs without a block being rendered first. Results are then read from the slot's
// queues, or from mHost for what the host gets.
class ProcessDataManagerTearDown : public ProcessDataManagerFixture {
protected:
    bool TearDown(uint32_t slot = 0, bool withParameters = true)
    {
        return mManager->TearDownOndrelProcessData(mData, &mHost.data, slot, mHandler, withParameters);
    }
    FakeHostBlock mHost{64};
};

TEST_F(ProcessDataManagerTearDown, TooManyOutputBlocksAreCut)
{
    std::array<uint8_t, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
    // The engine's own records, as the handler hands them over.
    std::vector<Ondrel::Processor::OutputDataParameter> records(300, {2, bytes.size(), bytes.data()});
    mData.mOutputDataParameters.mRecords = records.data();
    mData.mOutputDataParameters.mCount = 300;
    EXPECT_TRUE(TearDown());
    EXPECT_EQ(mLog.CountContaining("overflow too many output messages"), 1u);
    auto& queue = mManager->GetQueues(0).mMessageOutputQueue;
    // Of the 300 records 212 are queued and 88 dropped, yet the call still returns true. The queue
    // alone would hold 512, so the cut happens before it is full.
    EXPECT_EQ(queue.Size(), 212u);
    EXPECT_EQ(queue.Front()->mParamId, 2);
    // 1 marks bytes that lie in the slot's data area, so the message no longer depends on the
    // engine's buffer. Index 7 is the last of the eight bytes and shows that the whole payload
    // arrived.
    EXPECT_EQ(queue.Front()->mInDataArea, 1);
    EXPECT_EQ(static_cast<const uint8_t*>(queue.Front()->mData)[7], 8);
    // The count goes back to zero, so the same records are not sent again with the next block.
    EXPECT_EQ(mData.mOutputDataParameters.mCount, 0u);
}

TEST_F(ProcessDataManagerTearDown, FullParameterOutputQueueStopsTheSlotUntilDrained)
{
    auto& queue = mManager->GetQueues(0).mParamOutputQueue;
    // Default values fill the queue until Push refuses one, so the first real value already finds
    // no room.
    while (queue.Push({}))
        ;
    mData.mOutputParameterChanges.mCount = 2;
    mData.mOutputParameterChanges.mRecords[0] = {1, 0, 0.5f};
    mData.mOutputParameterChanges.mRecords[1] = {3, 0, 0.5f};
    TearDown();
    // Two values meet the full queue but one line is logged: the slot stops at the first failure
    // instead of reporting each value.
    EXPECT_EQ(mLog.CountContaining("No more space available in the parameter output queue"), 1u);
    EXPECT_TRUE(mManager->IsOverflowing(0));

    // Emptying the queue does not lift the stop. The overflow flag is kept apart from the fill
    // level, and ClearOverflow resets it.
    queue.DropAll();
    mData.mOutputParameterChanges.mCount = 1;
    mData.mOutputParameterChanges.mRecords[0] = {1, 0, 0.5f};
    TearDown();
    EXPECT_TRUE(queue.Empty()); // still stopped: the timer has not drained the slot

    mManager->ClearOverflow(0);
    mData.mOutputParameterChanges.mCount = 1;
    mData.mOutputParameterChanges.mRecords[0] = {3, 0, 0.25f};
    TearDown();
    // The single entry is parameter 3. The value of parameter 1 offered while the slot was stopped
    // is lost, not sent later.
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Front()->mParamId, 3);
}

TEST_F(ProcessDataManagerTearDown, EngineMidiBecomesHostEvents)
{
    mManager->SetSlotMidiOutputRouting(0, 0, 1);
    mData.mOutputMidiEvents.mCount = 3;
    // A pitch bend at its centre: data bytes 0x00 and 0x40 make 64 * 128 = 8192. VST3 has no bend
    // event of its own, so it goes out as a legacy controller event with controller number 129,
    // low byte in value and high byte in value2.
    mData.mOutputMidiEvents.mRecords[0] = {ProcessorMidiEvent::Pack(0xE0, 0x00, 0x40), 7, 0};
    mData.mOutputMidiEvents.mRecords[1] = {ProcessorMidiEvent::Pack(0x93, 60, 127), 0, 0};
    // The program change yields no host event, which is why three engine events give two.
    mData.mOutputMidiEvents.mRecords[2] = {ProcessorMidiEvent::Pack(0xC0, 5, 0), 0, 0};
    TearDown();
    ASSERT_EQ(mHost.outputEvents.mEvents.size(), 2u);
    const Steinberg::Vst::Event& bend = mHost.outputEvents.mEvents[0];
    EXPECT_EQ(bend.type, Steinberg::Vst::Event::kLegacyMIDICCOutEvent);
    EXPECT_EQ(bend.midiCCOut.controlNumber, 129);
    EXPECT_EQ(bend.midiCCOut.value, 0);
    EXPECT_EQ(bend.midiCCOut.value2, 64);
    EXPECT_EQ(bend.sampleOffset, 7);
    const Steinberg::Vst::Event& note = mHost.outputEvents.mEvents[1];
    EXPECT_EQ(note.type, Steinberg::Vst::Event::kNoteOnEvent);
    // The channel is the low half of the status byte, 0x93 giving 3, and velocity 127 becomes 127
    // / 127 = 1.
    EXPECT_EQ(note.noteOn.channel, 3);
    EXPECT_FLOAT_EQ(note.noteOn.velocity, 1.0f);
}

TEST_F(ProcessDataManagerTearDown, RefreshOfRowZeroSendsAllNotesOffWhenTheControllerForwardsParts)
{
    // A manager that relays engine notes (never so in the plug-in), bound before the set-up.
    mManager.reset();
    // SetUp takes the controller as a raw pointer, so the old manager has to be gone before this
    // assignment destroys the old controller.
    mController = std::make_unique<FakeProcessHostController>(kInstrument, true);
    // Has to be entered before SetUp, which looks the reserved parameters up.
    mController->mReservedInternal[{5, 0}] = kMidiChannelId;
    mManager = std::make_unique<ProcessDataManager>();
    mManager->SetUp(mController.get(), nullptr);
    OutputMidiManager& midi = mController->mOutputMidi;
    // A controller's port that records what the manager's worker thread forwards.
    auto record = std::make_shared<MidiTest::PortRecord>();
    // The factory is in place before a controller is selected, so the port opened for "Dev" is the
    // recording one.
    midi.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
    ControllerDefinition controller;
    controller.mName = "c";
    controller.mOutputNames = {"Dev"};
    std::string input;
    std::string output;
    // Forwarding all notes: a refresh sends nothing.
    controller.mMidiForward = OutputMidiManager::kForwardAll;
    ASSERT_EQ(midi.SetCurrentController(controller, {"Dev"}, input, output), 1);
    mManager->RefreshSlotParameters(0);
    EXPECT_TRUE(midi.GetMidiForwardQueue().Empty());

    controller.mMidiForward = OutputMidiManager::kForwardParts;
    ASSERT_EQ(midi.SetCurrentController(controller, {"Dev"}, input, output), 1);
    // Read before the refresh. Taken afterwards, the count could already include the worker's
    // pass, and the loop below would wait out its 30 seconds.
    const uint64_t passes = midi.GetWorkerPasses();
    mManager->RefreshSlotParameters(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (midi.GetWorkerPasses() == passes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(record->mMessages.size(), 2u);
    // Controller 0x7B (123) is All Notes Off, sent once on channel 0 and once on channel 1.
    EXPECT_EQ(record->mMessages[0], (MidiTest::Bytes{0xB0, 0x7B, 0x00}));
    EXPECT_EQ(record->mMessages[1], (MidiTest::Bytes{0xB1, 0x7B, 0x00}));
    EXPECT_EQ(mManager->GetSlotVstValues(0).size(), 4u);
}

TEST_F(ProcessDataManagerTearDown, WithoutTheNoteRelayARefreshQueuesNoAllNotesOff)
{
    OutputMidiManager& midi = mController->mOutputMidi;
    ControllerDefinition controller;
    controller.mName = "c";
    controller.mMidiForward = OutputMidiManager::kForwardParts;
    std::string input;
    std::string output;
    midi.SetCurrentController(controller, {}, input, output);
    // Proves that the forwarding mode did take effect, so the empty queue below comes from the
    // relay being off and not from a mode that sends nothing.
    ASSERT_EQ(midi.GetMidiForwardMode(), OutputMidiManager::kForwardParts);
    mManager->RefreshSlotParameters(0);
    EXPECT_TRUE(midi.GetMidiForwardQueue().Empty());
}

TEST_F(ProcessDataManagerTearDown, NotesPlayedIntoSlotOneShowOnBothNoteParameters)
{
    // The reserved ids are the bases of two runs with one parameter per note: note 60 shows on
    // 1000 + 60 = 1060 and on 1001000 + 60 = 1001060.
    mController->mReserved[{0, 0}] = 1000;
    mController->mReserved[{0, 1}] = 1001000;
    mController->mSlotEngines[1] = kInstrument;
    mManager->RefreshSlotParameters(0);
    mManager->RefreshSlotParameters(1);
    mData.mMidiEvents.mCount = 1;
    mData.mMidiEvents.mRecords[0] = {ProcessorMidiEvent::Pack(0x90, 60, 100), 0, 3};
    const uint64_t passes = mController->mOutputMidi.GetWorkerPasses();
    TearDown(1);
    // The output manager relays no engine note (its relay is off): nothing queued, no wake-up.
    EXPECT_TRUE(mController->mOutputMidi.GetEngineOutputQueue().Empty());
    EXPECT_TRUE(mController->mOutputMidi.GetMidiForwardQueue().Empty());
    EXPECT_EQ(mController->mOutputMidi.GetWorkerPasses(), passes);
    auto& queue = mManager->GetQueues(1).mParamOutputQueue;
    OutputParamValue value;
    ASSERT_TRUE(queue.Pop(value));
    // The parameter from the second base is queued first. Both land in the queue of slot 1, where
    // the note was played.
    EXPECT_EQ(value.mParamId, 1001060);
    EXPECT_FLOAT_EQ(value.mValue, 100.0f / 127);
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value.mParamId, 1060);
}

// The instrument's note parameters are internal: their ids have the top bit set, and still echo.
TEST_F(ProcessDataManagerTearDown, NotesEchoIntoInternalNoteParameters)
{
    constexpr uint32_t kInternalBase = 0x80000000u + 100u;
    mController->mReserved[{0, 0}] = kInternalBase;
    mManager->RefreshSlotParameters(0);
    mData.mMidiEvents.mCount = 2;
    mData.mMidiEvents.mRecords[0] = {ProcessorMidiEvent::Pack(0x90, 64, 100), 0, 3};
    mData.mMidiEvents.mRecords[1] = {ProcessorMidiEvent::Pack(0x80, 60, 0), 0, 3};
    TearDown(0);
    auto& queue = mManager->GetQueues(0).mParamOutputQueue;
    std::vector<std::pair<uint32_t, float>> echoed;
    // Ids are queued as signed numbers, so one with the top bit set comes out negative until it is
    // cast back.
    for (OutputParamValue value; queue.Pop(value);)
        echoed.emplace_back(static_cast<uint32_t>(value.mParamId), value.mValue);
    // The echo follows the note numbers, not the order of the events: note 60 comes first although
    // its note-off was second. A note-off echoes as 0.
    EXPECT_EQ(echoed, (std::vector<std::pair<uint32_t, float>>{{kInternalBase + 60, 0.0f},
                                                               {kInternalBase + 64, 100.0f / 127}}));
}

TEST_F(ProcessDataManagerTearDown, ConsumedDataGoesBackAndWrongSlotsAreRefused)
{
    mData.mDataParameterChanges.mCount = 1;
    // The heap block is not freed by the tear-down. It moves to the return queue, even when
    // parameters are left out, and whoever empties that queue has to free it.
    mData.mDataParameterChanges.mRecords[0] = {2, 4, std::malloc(4)};
    EXPECT_TRUE(TearDown(0, false));
    EXPECT_EQ(mManager->GetQueues(0).mDataReturnQueue.Size(), 1u);
    EXPECT_FALSE(mManager->TearDownOndrelProcessData(mData, &mHost.data, 4, mHandler, true));
    EXPECT_EQ(mLog.CountContaining("Wrong slot id in TearDownOndrelProcessData: 4"), 1u);
}

} // namespace
