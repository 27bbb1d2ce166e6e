// Host -> engine conversion of the process data manager.
#include "ProcessDataManagerFixture.h"

#include "OndrelProcessor/exchange/ParameterPacket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Ondrel::WrapperLib;
using Ondrel::Processor::ProcessorMidiEvent;

namespace {

class ProcessDataManagerSetUp : public ProcessDataManagerFixture {};

TEST_F(ProcessDataManagerSetUp, HostNoteOnBecomesEngineEventThroughTheChannelFilter)
{
    struct Case {
        float midiChannel; // the "MIDI Channel" parameter's value
        bool passes;
    };
    // Host channel index 2 (the third channel): status 0x92; passes for the
    // selected channel 0 (all) or 3 (index + 1).
    for (const Case c : {Case{0.0f, true}, Case{3.0f / 16, true}, Case{4.0f / 16, false}, Case{2.0f / 16, false}}) {
        mController->mValues[kMidiChannelId] = c.midiChannel;
        FakeHostBlock host(64);
        host.events.AddNoteOn(2, 60, 1.0f, 5);
        uint32_t state = 0;
        SetUpBlock(host);
        mManager->SetUpMidi(&host.data, mData, 0, mHandler, state);
        ASSERT_EQ(mData.mMidiEvents.mCount, c.passes ? 1u : 0u) << c.midiChannel * 16;
        if (c.passes) {
            const ProcessorMidiEvent& event = mData.mMidiEvents.mRecords[0];
            EXPECT_EQ(event.Status(), 0x92);
            EXPECT_EQ(event.Data1(), 60);
            EXPECT_EQ(event.Data2(), 127);
            EXPECT_EQ(event.mSampleOffset, 5);
            EXPECT_EQ(event.mHostTime, 3u); // origin: host
        }
    }
}

// Hosts build a normalised velocity as v / 127 or as v * (1 / 127); both must reach the engine as v.
TEST_F(ProcessDataManagerSetUp, EveryVelocityArrivesExactWhicheverWayTheHostBuiltIt)
{
    FakeHostBlock host(64);
    for (int v = 0; v < 128; ++v) {
        host.events.AddNoteOn(0, static_cast<int16_t>(v), static_cast<float>(v) / 127.0f);
        host.events.AddNoteOn(1, static_cast<int16_t>(v), static_cast<float>(v) * (1.0f / 127.0f));
    }
    uint32_t state = 0;
    SetUpBlock(host);
    mManager->SetUpMidi(&host.data, mData, 0, mHandler, state);
    ASSERT_EQ(mData.mMidiEvents.mCount, 256u);
    for (uint32_t n = 0; n < 256; ++n) {
        const ProcessorMidiEvent& event = mData.mMidiEvents.mRecords[n];
        EXPECT_EQ(event.Status(), 0x90 | (n % 2)) << n;
        EXPECT_EQ(event.Data2(), event.Data1()) << "velocity " << int(event.Data1()) << (n % 2 ? " (times)" : " (over)");
    }
}

TEST_F(ProcessDataManagerSetUp, VelocitiesAndPressuresClampAndAQuietNoteStaysANoteOn)
{
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{0.0f, 0},      {-0.001f, 0},  {-5.0f, 0},      {1.0f, 127},
                          {1.001f, 127},  {40.0f, 127},  {0.001f, 1},     {1e-30f, 1},
                          {0.5f, 64},     {std::nanf(""), 0}};
    for (const Case& c : cases) {
        FakeHostBlock host(64);
        host.events.AddNoteOn(0, 60, c.value);
        for (const auto type : {Steinberg::Vst::Event::kNoteOffEvent, Steinberg::Vst::Event::kPolyPressureEvent}) {
            Steinberg::Vst::Event event{};
            event.type = type;
            if (type == Steinberg::Vst::Event::kNoteOffEvent) {
                event.noteOff.pitch = 60;
                event.noteOff.velocity = c.value;
            } else {
                event.polyPressure.pitch = 60;
                event.polyPressure.pressure = c.value;
            }
            host.events.addEvent(event);
        }
        uint32_t state = 0;
        SetUpBlock(host);
        mManager->SetUpMidi(&host.data, mData, 0, mHandler, state);
        ASSERT_EQ(mData.mMidiEvents.mCount, 3u) << c.value;
        const uint8_t statuses[] = {0x90, 0x80, 0xA0};
        for (uint32_t n = 0; n < 3; ++n) {
            EXPECT_EQ(mData.mMidiEvents.mRecords[n].Status(), statuses[n]) << c.value;
            EXPECT_EQ(mData.mMidiEvents.mRecords[n].Data2(), c.expected) << c.value << " event " << n;
        }
    }
}

TEST_F(ProcessDataManagerSetUp, TooManyHostEventsAreCutToTheRoomLeft)
{
    for (int n = 0; n < 10; ++n)
        mManager->GetQueues(0).mGuiMidiQueue.Push({ProcessorMidiEvent::Pack(0x90, 40, 100), 0, 3});
    FakeHostBlock host(64);
    for (int n = 0; n < 1100; ++n)
        host.events.AddNoteOn(0, static_cast<int16_t>(n % 128), 0.5f);
    uint32_t state = 0;
    SetUpBlock(host);
    mManager->SetUpMidi(&host.data, mData, 0, mHandler, state);
    EXPECT_EQ(mData.mMidiEvents.mCount, 1024u);
    EXPECT_EQ(mLog.CountContaining("too many midi messages in input, overflow, some message are ignored"), 1u);
}

TEST_F(ProcessDataManagerSetUp, NoteOnWhileWaitingForTheFirstNoteIsDeferredAndReplayed)
{
    FakeHostBlock host(64);
    host.events.AddNoteOn(0, 64, 0.5f);
    uint32_t state = 1;
    SetUpBlock(host);
    mManager->SetUpMidi(&host.data, mData, 0, mHandler, state);
    EXPECT_EQ(state, 2u);
    EXPECT_EQ(mData.mMidiEvents.mCount, 0u);
    EXPECT_TRUE(mManager->IsNoteHeld(0, 64));

    FakeHostBlock next(64);
    state = 0;
    SetUpBlock(next);
    mManager->SetUpMidi(&next.data, mData, 0, mHandler, state);
    ASSERT_EQ(mData.mMidiEvents.mCount, 1u);
    EXPECT_EQ(mData.mMidiEvents.mRecords[0].Data1(), 64);
    EXPECT_EQ(mManager->GetHeldNoteCount(0), 1u);
}

TEST_F(ProcessDataManagerSetUp, QueuedValuesAndHostChangesBecomePackets)
{
    mManager->GetQueues(0).mParamInputQueue.Push({static_cast<int32_t>(kInstrument), 1, 0.25f});
    mManager->GetQueues(0).mParamInputQueue.Push({7, 1, 0.75f}); // pushed for another engine
    mManager->GetQueues(0).mMessageInputQueue.Push({2, 4, std::malloc(4)});
    FakeHostBlock host(64);
    host.changes.mQueues.emplace_back(0, std::vector<std::pair<Steinberg::int32, double>>{{3, 0.5}, {40, 1.0}});
    EXPECT_TRUE(SetUpBlock(host));
    ASSERT_EQ(mData.mParameterChanges.mCount, 3u);
    EXPECT_EQ(mData.mParameterChanges.mRecords[0].mParamKey, 1u);
    EXPECT_EQ(mData.mParameterChanges.mRecords[1].mParamKey, 0u);
    EXPECT_EQ(mData.mParameterChanges.mRecords[1].mSampleOffset, 3);
    EXPECT_EQ(mData.mParameterChanges.mRecords[2].mSampleOffset, 40);
    EXPECT_EQ(mLog.CountContaining(" GUI pushed an internal parameter for the wrong instrument"), 1u);
    ASSERT_EQ(mData.mDataParameterChanges.mCount, 1u);
    EXPECT_EQ(mData.mDataParameterChanges.mRecords[0].mParamKey, 2u);
    std::free(const_cast<void*>(mData.mDataParameterChanges.mRecords[0].mData));
}

// The edit controller told the host of values a MIDI controller moved on the audio side (0.25, then
// 0.5); the host sends them back in later blocks, when newer values may already play. Each block: the
// host's value of parameter 0 and whether it reaches the engine.
TEST_F(ProcessDataManagerSetUp, TheHostsEchoOfAControllerEditIsPassedOverOnce)
{
    struct Block {
        bool edits; // the two edits were made before this block
        double value;
        bool reaches;
    };
    constexpr Block kBlocks[] = {
        {true, 0.25, false}, // the echo of the first edit
        {false, 0.25, true}, // an edit comes back once: this is the host's own value, which ends the rest
        {false, 0.5, true},
        {true, 0.5, false},  // the newer edit came back: the older one no longer comes
        {false, 0.25, true},
    };
    for (const Block& block : kBlocks) {
        SCOPED_TRACE(block.value);
        if (block.edits) {
            mManager->ExpectHostEcho(0, 0.25f);
            mManager->ExpectHostEcho(0, 0.5f);
        }
        FakeHostBlock host(64);
        host.changes.mQueues.emplace_back(0, std::vector<std::pair<Steinberg::int32, double>>{{0, block.value}});
        EXPECT_TRUE(SetUpBlock(host));
        EXPECT_EQ(mData.mParameterChanges.mCount, block.reaches ? 1u : 0u);
    }
}

TEST_F(ProcessDataManagerSetUp, UnknownHostParameterFailsTheBlock)
{
    FakeHostBlock host(64);
    host.changes.mQueues.emplace_back(999, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.5}});
    EXPECT_FALSE(SetUpBlock(host));
    EXPECT_EQ(mLog.CountContaining("error paramid unknown"), 1u);
}

TEST_F(ProcessDataManagerSetUp, AudioBusesAreConnected)
{
    FakeHostBlock host(128);
    SetUpBlock(host, 0, false);
    EXPECT_EQ(mData.mFrameCount, 128u);
    EXPECT_EQ(mData.mOutputCount, 2u);
    EXPECT_EQ(mData.mOutputs, host.channels);
    EXPECT_EQ(mData.mInputCount, 0u);
}

// Part 1 holds the instrument too; its host-visible "Mirror" is the reversed member of a
// linked group whose master is Cutoff: not sent itself, and not automatable.
TEST_F(ProcessDataManagerSetUp, AHostChangeOfAReversedMemberReachesItsMasterAsTheComplement)
{
    ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument);
    ParameterDescriptor mirror = ParamsTestRecords::Named("Mirror");
    mirror.mProcessorTarget = ProcessorTarget::kNotSent;
    mirror.mProcessorInstance = 0;
    mirror.mVstFlags = VstFlags::kReadOnly;
    const uint32_t index = ParamsTestRecords::Append(table, std::move(mirror), false);
    mController->mSlotEngines[1] = kInstrument;
    const uint32_t member = ParamIds::Make(1, index, false);
    ParameterPacket expected;
    ASSERT_TRUE(mHandler->CreateParameterPacket(table.GetDescriptor(0), expected, 0.75f));

    // Each lane of the audio thread sees the host's changes; the rendering runs on a thread of its own.
    auto renderBlock = [&](uint32_t slot) {
        FakeHostBlock host(64);
        host.changes.mQueues.emplace_back(member, std::vector<std::pair<Steinberg::int32, double>>{{7, 0.25}});
        bool result = false;
        std::thread audio([&] { result = SetUpBlock(host, slot); });
        audio.join();
        return result;
    };
    ASSERT_TRUE(renderBlock(1));
    EXPECT_EQ(mData.mParameterChanges.mCount, 0u) << "no reverse master: dropped as before";

    ASSERT_TRUE(table.SetReverseMasterId(index, 0));
    ASSERT_TRUE(renderBlock(1));
    ASSERT_EQ(mData.mParameterChanges.mCount, 1u);
    const ParameterPacket& sent = mData.mParameterChanges.mRecords[0];
    EXPECT_EQ(sent.mParamKey, expected.mParamKey) << "Cutoff's engine parameter";
    EXPECT_FLOAT_EQ(sent.mValue, expected.mValue);
    EXPECT_EQ(sent.mSampleOffset, 7);

    // Part 0's lane leaves it to part 1's: one packet per change.
    ASSERT_TRUE(renderBlock(0));
    EXPECT_EQ(mData.mParameterChanges.mCount, 0u);
    EXPECT_TRUE(mManager->GetQueues(1).mCrossSlotParamQueue.Empty());

    // A master the engine does not receive ends the way (groups may name each other).
    ASSERT_TRUE(table.SetReverseMasterId(index, index));
    ASSERT_TRUE(renderBlock(1));
    EXPECT_EQ(mData.mParameterChanges.mCount, 0u);
}

} // namespace
