#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "OndrelProcessor/exchange/Rebufferizer.h"
#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <memory>
#include <vector>

using namespace Ondrel::WrapperLib;
using Ondrel::Processor::ProcessorMidiEvent;

namespace {

constexpr uint32_t kBlock = 44;
constexpr uint32_t kSideChainChannels = 2;

Ondrel::Processor::Info_V6 EngineInfo(int32_t blockSize = kBlock, int32_t midiOutputSlots = 0)
{
    Ondrel::Processor::Info_V6 info;
    info.mParameterNumber = 8;
    info.mOutputCount = 2;
    info.mLatency = blockSize;
    info.mInterfaceVersion = 9;
    info.mHostOption = kSideChainChannels;
    info.mMidiOutputSlots = midiOutputSlots;
    return info;
}

// One host block: two outputs, two side-chain inputs and the lists of a host record.
struct HostBlock {
    explicit HostBlock(uint32_t frames)
        : outputs(2, std::vector<float>(frames + 1)), aux(2, std::vector<float>(frames + 1))
    {
        data.mFrameCount = frames;
        data.mOutputCount = 2;
        data.mAuxCount = 2;
        for (int channel = 0; channel < 2; ++channel) {
            outputPointers[channel] = outputs[channel].data();
            auxPointers[channel] = aux[channel].data();
        }
        data.mOutputs = outputPointers;
        data.mAuxInputs = auxPointers;
    }
    void AddChange(uint32_t id, int32_t offset, float value)
    {
        data.mParameterChanges.mRecords[data.mParameterChanges.mCount++] = ParameterPacket{id, offset, value};
    }
    void AddMidi(uint32_t message, int32_t offset)
    {
        data.mMidiEvents.mRecords[data.mMidiEvents.mCount++] = ProcessorMidiEvent{message, offset, 0};
    }

    ProcessDataWithBuffers data;
    std::vector<std::vector<float>> outputs;
    std::vector<std::vector<float>> aux;
    float* outputPointers[2];
    float* auxPointers[2];
};

// Copies the side-chain input to the output and records what each fixed block brought.
struct RecordingEngine {
    struct Block {
        std::vector<ParameterPacket> changes;
        std::vector<ProcessorMidiEvent> midi;
        uint32_t frames;
    };
    std::vector<Block> blocks;
    float presentValue = 0.5f;
    uint32_t outputChangesPerBlock = 0;
    bool slotMidi = false; // one event at offset 5 into every MIDI output slot list offered

    static bool Run(void* context, OndrelProcessData& block)
    {
        auto& self = *static_cast<RecordingEngine*>(context);
        Block seen{{block.mParameterChanges.mRecords, block.mParameterChanges.mRecords + block.mParameterChanges.mCount},
                   {block.mMidiEvents.mRecords, block.mMidiEvents.mRecords + block.mMidiEvents.mCount},
                   block.mFrameCount};
        self.blocks.push_back(seen);
        // Every side-chain channel it declared, also those the host counts none for.
        for (uint32_t channel = 0; channel < kSideChainChannels; ++channel)
            std::copy_n(block.mAuxInputs[channel], block.mFrameCount, block.mOutputs[channel]);
        block.mOutputParameterChanges.mCount = 0;
        for (uint32_t i = 0; i < self.outputChangesPerBlock; ++i)
            block.mOutputParameterChanges.mRecords[block.mOutputParameterChanges.mCount++] =
                ParameterPacket{7, static_cast<int32_t>(i * 10), static_cast<float>(self.blocks.size())};
        for (uint32_t slot = 0; self.slotMidi && slot < block.mMidiOutputSlotCount; ++slot) {
            MidiEventList& list = block.mMidiOutputSlots[slot];
            list.mRecords[list.mCount++] = ProcessorMidiEvent{0x90u + slot, 5, 0};
        }
        return true;
    }
    static float Value(void* context, uint32_t) { return static_cast<RecordingEngine*>(context)->presentValue; }
};

class RebufferizerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mRebufferizer.Init(EngineInfo(), 0)); }

    bool Run(HostBlock& host)
    {
        return mRebufferizer.Process(host.data, &RecordingEngine::Value, &mEngine, &RecordingEngine::Run, &mEngine);
    }

    // Streams `calls` host blocks of a ramp (input frame n holds n + 1) and
    // returns the whole output stream and the fixed blocks run per call.
    std::vector<float> StreamRamp(uint32_t hostFrames, int calls, std::vector<uint32_t>* blocksPerCall = nullptr)
    {
        std::vector<float> output;
        uint32_t frame = 0;
        for (int call = 0; call < calls; ++call) {
            HostBlock host(hostFrames);
            for (uint32_t i = 0; i < hostFrames; ++i)
                host.aux[0][i] = static_cast<float>(++frame);
            EXPECT_TRUE(Run(host));
            output.insert(output.end(), host.outputs[0].begin(), host.outputs[0].begin() + hostFrames);
            if (blocksPerCall)
                blocksPerCall->push_back(mRebufferizer.GetBlocksProcessedInLastCall());
        }
        return output;
    }

    Rebufferizer mRebufferizer;
    RecordingEngine mEngine;
};

TEST_F(RebufferizerTest, HostBlocksOfAnySizeComeOutOneFixedBlockLate)
{
    for (const uint32_t hostFrames : {512u, 16u, 441u, 44u, 100u}) {
        SCOPED_TRACE(hostFrames);
        ASSERT_TRUE(mRebufferizer.Init(EngineInfo(), 0));
        const std::vector<float> output = StreamRamp(hostFrames, 12);
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_EQ(output[i], i < kBlock ? 0.0f : static_cast<float>(i - kBlock + 1)) << "frame " << i;
    }
}

TEST_F(RebufferizerTest, CountsFixedBlocksPerHostCall)
{
    std::vector<uint32_t> perCall;
    StreamRamp(512, 11, &perCall);
    for (uint32_t blocks : perCall)
        EXPECT_TRUE(blocks == 11 || blocks == 12) << blocks;
    EXPECT_EQ(mEngine.blocks.size(), 512u * 11 / kBlock);

    perCall.clear();
    mEngine.blocks.clear();
    ASSERT_TRUE(mRebufferizer.Init(EngineInfo(), 0));
    StreamRamp(16, 11, &perCall);
    // 16-frame host blocks: a fixed block completes every 2 or 3 calls.
    EXPECT_EQ(perCall, (std::vector<uint32_t>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1}));
    for (const auto& block : mEngine.blocks)
        EXPECT_EQ(block.frames, kBlock);
}

TEST_F(RebufferizerTest, AlignedFixedHostSizeHasNoDelay)
{
    ASSERT_TRUE(mRebufferizer.SetFixedHostBlockSize(440u));
    std::vector<uint32_t> perCall;
    const std::vector<float> output = StreamRamp(440, 3, &perCall);
    EXPECT_EQ(perCall, (std::vector<uint32_t>{10, 10, 10}));
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ(output[i], static_cast<float>(i + 1)) << "frame " << i;
}

// A side-chain the host stops passing (bus off, one channel missing) is heard as +0 from that frame on,
// never as what an earlier block left in the fixed block's buffer, at any host block size, and the
// host's frames again once it passes them. The buffers are not cleared where they hold +0 already.
TEST_F(RebufferizerTest, SideChainTheHostStopsPassingIsHeardAsSilence)
{
    // Per call: 0 passes both channels, 1 passes none, 2 passes the first channel only, 3 passes the
    // bus with no channel counted, 4 with the first channel counted only.
    const std::vector<int> pattern{0, 0, 1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 0, 3, 3, 4, 0, 4, 3, 2, 3, 0};
    for (const uint32_t hostFrames : {512u, 16u, 100u, 441u, 44u}) {
        SCOPED_TRACE(hostFrames);
        ASSERT_TRUE(mRebufferizer.Init(EngineInfo(), 0));
        std::vector<std::vector<float>> sent(2);
        std::vector<std::vector<float>> heard(2);
        uint32_t frame = 0;
        for (const int passing : pattern) {
            HostBlock host(hostFrames);
            for (uint32_t i = 0; i < hostFrames; ++i) {
                ++frame;
                host.aux[0][i] = static_cast<float>(frame);
                host.aux[1][i] = -static_cast<float>(frame);
                sent[0].push_back(passing != 1 && passing != 3 ? host.aux[0][i] : 0.0f);
                sent[1].push_back(passing == 0 ? host.aux[1][i] : 0.0f);
            }
            if (passing == 1)
                host.data.mAuxInputs = nullptr;
            if (passing == 2)
                host.auxPointers[1] = nullptr;
            if (passing >= 3)
                host.data.mAuxCount = static_cast<uint32_t>(passing - 3);
            ASSERT_TRUE(Run(host));
            for (int channel = 0; channel < 2; ++channel)
                heard[channel].insert(heard[channel].end(), host.outputs[channel].begin(),
                                      host.outputs[channel].begin() + hostFrames);
        }
        for (int channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < heard[channel].size(); ++i)
                ASSERT_EQ(heard[channel][i], i < kBlock ? 0.0f : sent[channel][i - kBlock])
                    << "channel " << channel << " frame " << i;
    }
}

TEST_F(RebufferizerTest, FixedHostSizeOf4096OrMoreIsRefused)
{
    EXPECT_TRUE(mRebufferizer.SetFixedHostBlockSize(4095u));
    EXPECT_TRUE(mRebufferizer.HasFixedHostBlockSize());
    EXPECT_FALSE(mRebufferizer.SetFixedHostBlockSize(4096u));
    EXPECT_FALSE(mRebufferizer.HasFixedHostBlockSize());
    EXPECT_TRUE(mRebufferizer.SetFixedHostBlockSize(std::nullopt));
}

TEST_F(RebufferizerTest, EmptyHostBlockRunsNoFixedBlock)
{
    HostBlock host(0);
    EXPECT_TRUE(Run(host));
    EXPECT_TRUE(mEngine.blocks.empty());
}

TEST_F(RebufferizerTest, BlockSizeZeroIsRefusedAndNeverLoops)
{
    EXPECT_FALSE(mRebufferizer.SetBlockSize(0));
    EXPECT_FALSE(mRebufferizer.SetBlockSize(Rebufferizer::kMaxBlockSize + 1));
    EXPECT_TRUE(mRebufferizer.SetBlockSize(Rebufferizer::kMaxBlockSize));
    ASSERT_TRUE(mRebufferizer.Init(EngineInfo(0), 0));
    HostBlock host(64);
    EXPECT_FALSE(Run(host)); // not set up: refused instead of spinning on the audio thread
    EXPECT_TRUE(mEngine.blocks.empty());
}

TEST_F(RebufferizerTest, AutomationIsInterpolatedAtEachFixedBlockStart)
{
    HostBlock host(512);
    host.AddChange(3, 0, 0.0f);
    host.AddChange(3, 100, 1.0f);
    ASSERT_TRUE(Run(host));
    ASSERT_GE(mEngine.blocks.size(), 3u);
    ASSERT_EQ(mEngine.blocks[0].changes.size(), 1u);
    EXPECT_FLOAT_EQ(mEngine.blocks[0].changes[0].mValue, 0.0f);
    ASSERT_EQ(mEngine.blocks[1].changes.size(), 1u);
    EXPECT_EQ(mEngine.blocks[1].changes[0].mParamKey, 3u);
    EXPECT_FLOAT_EQ(mEngine.blocks[1].changes[0].mValue, 0.44f);
    EXPECT_FLOAT_EQ(mEngine.blocks[2].changes[0].mValue, 0.88f);
    EXPECT_FLOAT_EQ(mEngine.blocks[3].changes[0].mValue, 1.0f);
    EXPECT_TRUE(mEngine.blocks[4].changes.empty()); // the last point was sent already
}

// The engine takes a fixed block's values and events at its start: a change in a short host block
// that began inside a fixed block reaches the next fixed block, at its start.
TEST_F(RebufferizerTest, ChangeInShortHostBlockLandsAtTheNextFixedBlockStart)
{
    for (int call = 0; call < 6; ++call) {
        HostBlock host(16);
        if (call == 1)
            host.AddChange(5, 0, 0.75f);
        ASSERT_TRUE(Run(host));
    }
    ASSERT_EQ(mEngine.blocks.size(), 2u);
    const auto isFive = [](const ParameterPacket& packet) { return packet.mParamKey == 5; };
    EXPECT_TRUE(std::none_of(mEngine.blocks[0].changes.begin(), mEngine.blocks[0].changes.end(), isFive));
    const auto& changes = mEngine.blocks[1].changes;
    const auto change = std::find_if(changes.begin(), changes.end(), isFive);
    ASSERT_NE(change, changes.end());
    EXPECT_EQ(change->mSampleOffset, 0);
    EXPECT_FLOAT_EQ(change->mValue, 0.75f);
}

TEST_F(RebufferizerTest, MidiEventsLandOnTheNextFixedBlockStartAndLateOnesOnTheLastFrame)
{
    HostBlock host(512);
    host.AddMidi(0x90, 50);  // inside fixed block 1 (frames 44 to 87): fixed block 2, at its start
    host.AddMidi(0x70, 88);  // on fixed block 2's first frame
    host.AddMidi(0x80, 700); // after the block's end
    ASSERT_TRUE(Run(host));
    ASSERT_EQ(mEngine.blocks.size(), 11u);
    EXPECT_TRUE(mEngine.blocks[1].midi.empty());
    // In the order of their frames.
    ASSERT_EQ(mEngine.blocks[2].midi.size(), 2u);
    EXPECT_EQ(mEngine.blocks[2].midi[0].mMessage, 0x90u);
    EXPECT_EQ(mEngine.blocks[2].midi[0].mSampleOffset, 0);
    EXPECT_EQ(mEngine.blocks[2].midi[1].mMessage, 0x70u);
    HostBlock next(512);
    ASSERT_TRUE(Run(next));
    // Host frame 511 lies in the fixed block that started at host frame 484: the next one takes it.
    EXPECT_TRUE(mEngine.blocks[11].midi.empty());
    ASSERT_EQ(mEngine.blocks[12].midi.size(), 1u);
    EXPECT_EQ(mEngine.blocks[12].midi[0].mMessage, 0x80u);
    EXPECT_EQ(mEngine.blocks[12].midi[0].mSampleOffset, 0);
}

// Every host block size and offset: a step (a hold, then the value at the same frame), a ramp's
// point and a note reach the first fixed block that starts at or after their frame, never one
// that started before; the step keeps the value before it up to there, and a change in the last
// frames of a host block is not lost when the next host block does not move the parameter.
TEST(RebufferizerTiming, EventsReachTheFirstFixedBlockStartingAtOrAfterTheirFrame)
{
    for (const uint32_t hostFrames : {16u, 43u, 44u, 45u, 100u, 512u, 1000u, 4095u}) {
        for (const uint32_t offset : {0u, 1u, hostFrames / 2, hostFrames - 1}) {
            SCOPED_TRACE("host block " + std::to_string(hostFrames) + ", offset " + std::to_string(offset));
            Rebufferizer rebufferizer;
            RecordingEngine engine;
            engine.presentValue = 0.25f;
            ASSERT_TRUE(rebufferizer.Init(EngineInfo(), 0));
            const uint32_t calls = 3 + 3 * kBlock / hostFrames;
            const uint32_t at = calls / 2; // the call the events come in
            for (uint32_t call = 0; call < calls; ++call) {
                HostBlock host(hostFrames);
                if (call == at) {
                    host.AddChange(1, static_cast<int32_t>(offset), Rebufferizer::kHold);
                    host.AddChange(1, static_cast<int32_t>(offset), 0.75f);
                    host.AddChange(2, static_cast<int32_t>(offset), 1.0f);
                    host.AddMidi(0x90, static_cast<int32_t>(offset));
                }
                ASSERT_TRUE(rebufferizer.Process(host.data, &RecordingEngine::Value, &engine, &RecordingEngine::Run,
                                                 &engine));
            }
            const uint64_t frame = static_cast<uint64_t>(at) * hostFrames + offset;
            const size_t due = static_cast<size_t>((frame + kBlock - 1) / kBlock);
            ASSERT_GT(engine.blocks.size(), due);
            float step = engine.presentValue;
            for (size_t block = 0; block < engine.blocks.size(); ++block) {
                for (const ParameterPacket& change : engine.blocks[block].changes) {
                    EXPECT_FALSE(std::isnan(change.mValue)) << "block " << block;
                    if (change.mParamKey == 1)
                        step = change.mValue;
                }
                // Before its block the step's parameter keeps the value before it; from it, the step's.
                EXPECT_FLOAT_EQ(step, block < due ? 0.25f : 0.75f) << "block " << block;
                const bool ramp = std::any_of(engine.blocks[block].changes.begin(), engine.blocks[block].changes.end(),
                                              [](const ParameterPacket& change) {
                                                  return change.mParamKey == 2 && change.mValue == 1.0f;
                                              });
                if (block <= due) {
                    EXPECT_EQ(ramp, block == due) << "block " << block;
                }
                EXPECT_EQ(engine.blocks[block].midi.size(), block == due ? 1u : 0u) << "block " << block;
            }
        }
    }
}

TEST_F(RebufferizerTest, EngineOutputParametersReachTheHostOneBlockLate)
{
    mEngine.outputChangesPerBlock = 2; // offsets 0 and 10 of each fixed block
    HostBlock host(100);
    ASSERT_TRUE(Run(host));
    // Blocks 1 and 2 ran; the first one's output is delivered from host frame 44 on,
    // the second one's stays pending until the next call.
    std::vector<int32_t> offsets;
    for (uint32_t i = 0; i < host.data.mOutputParameterChanges.mCount; ++i)
        offsets.push_back(host.data.mOutputParameterChanges.mRecords[i].mSampleOffset);
    EXPECT_EQ(offsets, (std::vector<int32_t>{44, 54, 88, 98}));
}

// Each fixed block's slot MIDI reaches the host once, one block late, at every host block size.
TEST_F(RebufferizerTest, EngineSlotMidiReachesTheHostOnceOneBlockLate)
{
    constexpr uint32_t kSlots = 2;
    mEngine.slotMidi = true;
    for (const uint32_t hostFrames : {100u, 512u, 16u, 44u}) {
        SCOPED_TRACE(hostFrames);
        ASSERT_TRUE(mRebufferizer.Init(EngineInfo(kBlock, kSlots), 0));
        for (uint32_t call = 0; call < 12; ++call) {
            HostBlock host(hostFrames);
            host.data.mMidiOutputSlotCount = kSlots;
            ASSERT_TRUE(Run(host));
            // Block k's event lies at stream frame 44 (k + 1) + 5.
            std::vector<int32_t> expected;
            const uint32_t begin = call * hostFrames;
            for (uint32_t frame = kBlock + 5; frame < begin + hostFrames; frame += kBlock)
                if (frame >= begin)
                    expected.push_back(static_cast<int32_t>(frame - begin));
            for (uint32_t slot = 0; slot < kSlots; ++slot) {
                const MidiEventList& list = host.data.mMidiOutputSlots[slot];
                std::vector<int32_t> offsets;
                for (uint32_t i = 0; i < list.mCount; ++i) {
                    offsets.push_back(list.mRecords[i].mSampleOffset);
                    EXPECT_EQ(list.mRecords[i].mMessage, 0x90u + slot);
                }
                EXPECT_EQ(offsets, expected) << "call " << call << ", slot " << slot;
            }
        }
    }
}

TEST_F(RebufferizerTest, RefusesHostRecordsTheInfoDoesNotCover)
{
    HostBlock host(64);
    float extra[65] = {};
    float* outputs[3] = {host.outputs[0].data(), host.outputs[1].data(), extra};
    host.data.mOutputs = outputs;
    host.data.mOutputCount = 3;
    testing::internal::CaptureStdout();
    const bool result = Run(host);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("Data output (3) bigger than rebufferizer init (2)"), std::string::npos) << printed;
    EXPECT_TRUE(mEngine.blocks.empty());

    host.data.mOutputCount = 2;
    float input[65] = {};
    float* inputs[1] = {input};
    host.data.mInputs = inputs;
    host.data.mInputCount = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Run(host));
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Data input (1) bigger than rebufferizer init (0)"),
              std::string::npos);

    host.data.mInputCount = 0;
    host.data.mFeedbackCount = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Run(host));
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Data feedback (1) not equal to rebufferizer init (0)"),
              std::string::npos);
}

TEST(RebufferizerInit, MoreThanFourMidiOutputSlotsAreLogged)
{
    ParamsLogRecorder log({"midi"});
    Rebufferizer rebufferizer;
    EXPECT_TRUE(rebufferizer.Init(EngineInfo(kBlock, 6), 0));
    EXPECT_EQ(log.CountContaining(
                  "The engine requires 6 slot midi outputs, but ProcessDataWithBuffers supports a maximum of 4"),
              1u);
}

TEST(ProcessDataWithBuffersTest, StartsEmptyWithFixedCapacities)
{
    ProcessDataWithBuffers data;
    EXPECT_EQ(data.mSampleRate, 44100.0f);
    EXPECT_EQ(data.mTempo, 120.0f);
    EXPECT_EQ(data.mTransport.mTempo, 120.0f);
    EXPECT_EQ(data.mParameterChanges.mCount, 0u);
    EXPECT_EQ(data.mParameterChanges.mRecords[ProcessDataWithBuffers::kMaxParameterChanges - 1].mParamKey,
              0xFFFFFFFFu);
    for (uint32_t slot = 0; slot < ProcessDataWithBuffers::kMaxMidiOutputSlots; ++slot)
        EXPECT_NE(data.mMidiOutputSlots[slot].mRecords, nullptr);
    EXPECT_EQ(data.mOutputs, nullptr);
}

// The packets' default pages are shared by every record until written: a write
// must stay in its own record, in every list, before and after other records exist.
TEST(ProcessDataWithBuffersTest, WrittenRecordsStayInTheirOwnRecord)
{
    constexpr uint32_t kLastChange = ProcessDataWithBuffers::kMaxParameterChanges - 1;
    constexpr uint32_t kLastOutput = ProcessDataWithBuffers::kMaxOutputParameterChanges - 1;
    auto first = std::make_unique<ProcessDataWithBuffers>();
    const auto before = std::make_unique<ProcessDataWithBuffers>();
    first->mParameterChanges.mRecords[0] = ParameterPacket{7, 3, 0.5f};
    first->mParameterChanges.mRecords[kLastChange] = ParameterPacket{8, 4, 0.25f};
    first->mOutputParameterChanges.mRecords[kLastOutput] = ParameterPacket{9, 5, 0.75f};
    first->mMidiEvents.mRecords[0].mMessage = 0x90;
    const auto after = std::make_unique<ProcessDataWithBuffers>();

    EXPECT_EQ(first->mParameterChanges.mRecords[0].mParamKey, 7u);
    EXPECT_EQ(first->mParameterChanges.mRecords[kLastChange].mSampleOffset, 4);
    EXPECT_EQ(first->mOutputParameterChanges.mRecords[kLastOutput].mValue, 0.75f);
    EXPECT_EQ(first->mParameterChanges.mRecords[1].mParamKey, 0xFFFFFFFFu);
    for (const ProcessDataWithBuffers* other : {before.get(), after.get()}) {
        for (uint32_t i : {0u, 1u, 341u, 342u, kLastChange}) {
            const ParameterPacket& packet = other->mParameterChanges.mRecords[i];
            EXPECT_EQ(packet.mParamKey, 0xFFFFFFFFu) << i;
            EXPECT_EQ(packet.mSampleOffset, 0) << i;
            EXPECT_EQ(packet.mValue, 0.0f) << i;
        }
        for (uint32_t i : {0u, kLastOutput})
            EXPECT_EQ(other->mOutputParameterChanges.mRecords[i].mParamKey, 0xFFFFFFFFu) << i;
        EXPECT_EQ(other->mMidiEvents.mRecords[0].mMessage, 0u);
        EXPECT_EQ(other->mDataParameterChanges.mRecords[0].mSize, 0u);
    }
}

} // namespace

namespace {

// An engine at rest: every run leaves +0; it logs what it is handed.
struct SilentEngine {
    struct Call {
        uint32_t blocks;
        float tempo;
        bool operator==(const Call& o) const { return blocks == o.blocks && tempo == o.tempo; }
    };
    struct Sounding {
        uint32_t blocks;
        float position;
        int32_t jumpOffset;
        float jumpPosition;
        std::vector<int32_t> midiOffsets;
        std::vector<int32_t> changeOffsets;
        bool operator==(const Sounding& o) const
        {
            return blocks == o.blocks && position == o.position && jumpOffset == o.jumpOffset &&
                   jumpPosition == o.jumpPosition && midiOffsets == o.midiOffsets && changeOffsets == o.changeOffsets;
        }
    };
    std::vector<Call> calls;
    std::vector<Sounding> sounding; // every block once `logAll`, else those handed a value or MIDI
    bool refuse = false;            // the still call refuses
    bool logAll = false;

    void Log(const OndrelProcessData& block, uint32_t blocks)
    {
        calls.push_back({blocks, block.mTransport.mTempo});
        if (!logAll && block.mMidiEvents.mCount == 0 && block.mParameterChanges.mCount == 0)
            return;
        Sounding seen{blocks, block.mMusicalPosition, block.mTransportJumpOffset, block.mTransportJumpPosition, {}, {}};
        for (uint32_t i = 0; i < block.mMidiEvents.mCount; ++i)
            seen.midiOffsets.push_back(block.mMidiEvents.mRecords[i].mSampleOffset);
        for (uint32_t i = 0; i < block.mParameterChanges.mCount; ++i)
            seen.changeOffsets.push_back(block.mParameterChanges.mRecords[i].mSampleOffset);
        sounding.push_back(seen);
    }
    static bool Run(void* context, OndrelProcessData& block, uint32_t blocks)
    {
        static_cast<SilentEngine*>(context)->Log(block, blocks);
        block.mOutputLeftZero = 1;
        return true;
    }
    static bool One(void* context, OndrelProcessData& block) { return Run(context, block, 1); }
    static bool Still(void* context, OndrelProcessData& block, uint32_t blocks)
    {
        auto& self = *static_cast<SilentEngine*>(context);
        if (self.refuse)
            return false;
        return Run(context, block, blocks);
    }
    static float Value(void*, uint32_t) { return 0.25f; }
};

// A playing host's block with no side-chain: its transport at `frame`.
struct PlayingHostBlock {
    PlayingHostBlock(uint32_t frames, uint64_t frame, float tempo)
        : outputs(2, std::vector<float>(frames, std::numeric_limits<float>::quiet_NaN()))
    {
        data.mFrameCount = frames;
        data.mOutputCount = 2;
        for (int channel = 0; channel < 2; ++channel)
            pointers[channel] = outputs[channel].data();
        data.mOutputs = pointers;
        data.mTransport = {0, 44100.0f, tempo, 1};
        data.mMusicalPosition = static_cast<float>(static_cast<double>(frame) * tempo / (60.0 * 44100.0));
    }
    // A key pressed at a third of the block and a value at half of it.
    void AddNoteAndValue()
    {
        const uint32_t frames = data.mFrameCount;
        data.mMidiEvents.mRecords[data.mMidiEvents.mCount++] =
            ProcessorMidiEvent{ProcessorMidiEvent::Pack(0x90, 60, 100), static_cast<int32_t>(frames / 3), 0};
        data.mParameterChanges.mRecords[data.mParameterChanges.mCount++] =
            ParameterPacket{3, static_cast<int32_t>(frames / 2), 0.75f};
    }
    bool HoldsPlusZero() const
    {
        for (const auto& channel : outputs)
            for (const float sample : channel)
                if (std::signbit(sample) || sample != 0.0f)
                    return false;
        return true;
    }
    ProcessDataWithBuffers data;
    std::vector<std::vector<float>> outputs;
    float* pointers[2];
};

} // namespace

namespace {

// Two rebufferizers fed the same host blocks: one through Process, the other through AdvanceStill
// wherever it takes the block (else Process), compared after each block.
struct SideBySide {
    SideBySide()
    {
        EXPECT_TRUE(usual.Init(EngineInfo(), 0));
        EXPECT_TRUE(still.Init(EngineInfo(), 0));
    }
    // One block (with a key and a value where `note`); whether AdvanceStill took it.
    bool Block(uint32_t frames, float tempo, bool note)
    {
        PlayingHostBlock a(frames, frame, tempo);
        PlayingHostBlock b(frames, frame, tempo);
        if (note) {
            a.AddNoteAndValue();
            b.AddNoteAndValue();
        }
        EXPECT_TRUE(usual.Process(a.data, &SilentEngine::Value, &usualEngine, &SilentEngine::One, &usualEngine,
                                  &SilentEngine::Run));
        const bool took = still.AdvanceStill(b.data, &SilentEngine::Still, &stillEngine);
        if (took)
            ++advanced;
        else
            EXPECT_TRUE(still.Process(b.data, &SilentEngine::Value, &stillEngine, &SilentEngine::One, &stillEngine,
                                      &SilentEngine::Run));
        EXPECT_EQ(still.GetFillPosition(), usual.GetFillPosition()) << frame;
        EXPECT_EQ(still.GetBlockCounter(), usual.GetBlockCounter()) << frame;
        EXPECT_EQ(still.GetBlocksProcessedInLastCall(), usual.GetBlocksProcessedInLastCall()) << frame;
        EXPECT_EQ(still.IsLastOutputZero(), usual.IsLastOutputZero()) << frame;
        EXPECT_EQ(b.HoldsPlusZero(), a.HoldsPlusZero()) << frame;
        EXPECT_TRUE(a.HoldsPlusZero()) << frame;
        frame += frames;
        return took;
    }

    Rebufferizer usual;
    Rebufferizer still;
    SilentEngine usualEngine;
    SilentEngine stillEngine;
    uint64_t frame = 0;
    int advanced = 0;
};

uint32_t BlocksIn(const std::vector<SilentEngine::Call>& calls)
{
    uint32_t blocks = 0;
    for (const SilentEngine::Call& call : calls)
        blocks += call.blocks;
    return blocks;
}

} // namespace

// A stretch of silence taken by AdvanceStill leaves the rebufferizer, the host's buffers and the
// engine's calls as Process leaves them, through host blocks of many lengths, a tempo change and a
// refusal; the note and the value that end it land on the same fixed blocks and frames, with the
// same transport.
TEST(RebufferizerStill, AStillStretchLeavesWhatProcessLeaves)
{
    SideBySide pair;
    SilentEngine& usualEngine = pair.usualEngine;
    SilentEngine& stillEngine = pair.stillEngine;
    float tempo = 120.0f;
    const auto block = [&](uint32_t frames, bool note) {
        EXPECT_FALSE(pair.Block(frames, tempo, note) && note) << "a block with a note is never still";
    };
    const std::pair<uint32_t, int> stretches[] = {{512, 30}, {300, 10}, {1000, 5}, {45, 20}, {44, 5},
                                                  {2000, 3}, {100, 12}, {512, 10}};
    for (const auto& [frames, count] : stretches)
        for (int i = 0; i < count; ++i)
            block(frames, false);
    tempo = 137.0f; // a fixed block begun at 120 carries on at 120 across the change
    for (int i = 0; i < 6; ++i)
        block(512, false);
    stillEngine.refuse = true; // the engine turns the stretch down: the usual path takes it
    for (int i = 0; i < 3; ++i)
        block(512, false);
    stillEngine.refuse = false;
    for (int i = 0; i < 5; ++i)
        block(512, false);
    // From here every block is compared whole: the one begun in the still stretch carries its transport.
    usualEngine.logAll = true;
    stillEngine.logAll = true;
    block(512, true);
    for (const uint32_t frames : {300u, 512u, 45u})
        block(frames, true);
    for (int i = 0; i < 4; ++i) // the remembered value handed on at block edges
        block(512, false);
    EXPECT_GT(pair.advanced, 60);
    EXPECT_EQ(stillEngine.calls, usualEngine.calls);
    ASSERT_FALSE(usualEngine.sounding.empty());
    ASSERT_EQ(stillEngine.sounding.size(), usualEngine.sounding.size());
    for (size_t i = 0; i < usualEngine.sounding.size(); ++i) {
        const SilentEngine::Sounding& a = usualEngine.sounding[i];
        const SilentEngine::Sounding& b = stillEngine.sounding[i];
        EXPECT_TRUE(a == b) << "call " << i << " of the note's stretch: blocks " << b.blocks << " / " << a.blocks
                            << ", position " << b.position << " / " << a.position << ", jump " << b.jumpOffset
                            << " at " << b.jumpPosition << " / " << a.jumpOffset << " at " << a.jumpPosition
                            << ", MIDI " << b.midiOffsets.size() << " / " << a.midiOffsets.size() << ", values "
                            << b.changeOffsets.size() << " / " << a.changeOffsets.size();
    }
}

// Host blocks of every length a host may use (shorter than a fixed block, a fixed block, a little more,
// odd ones, the longest): a silence taken by AdvanceStill, whatever fixed blocks each host block ends
// (none, one, many, more than the output buffers hold), leaves the rebufferizer and the host's buffers as
// Process leaves them, hands the engine as many blocks, and the note and value that end it land where
// they land after Process.
TEST(RebufferizerStill, EveryHostBlockLengthLeavesWhatProcessLeaves)
{
    for (const uint32_t frames : {1u, 7u, 32u, 43u, 44u, 45u, 64u, 88u, 96u, 100u, 441u, 512u, 1024u, 2048u, 4092u,
                                  4093u, 4095u, 4096u}) {
        SCOPED_TRACE("host blocks of " + std::to_string(frames));
        SideBySide pair;
        SilentEngine& usualEngine = pair.usualEngine;
        SilentEngine& stillEngine = pair.stillEngine;
        const auto block = [&](bool note) {
            pair.Block(frames, 120.0f, note);
            return !::testing::Test::HasFailure();
        };
        // Enough blocks for every fill position the length leads through, and a second of audio.
        const int silent = static_cast<int>(std::max<uint32_t>(200, 44100 / frames + 45));
        for (int i = 0; i < silent; ++i)
            ASSERT_TRUE(block(false));
        EXPECT_EQ(pair.advanced, silent) << "a silent host block the still path did not take";
        EXPECT_EQ(BlocksIn(stillEngine.calls), BlocksIn(usualEngine.calls));
        usualEngine.logAll = true;
        stillEngine.logAll = true;
        block(true);
        for (uint32_t i = 0; i < 4 + 2 * 44 / frames; ++i) // past the fixed block the note ends in
            block(false);
        ASSERT_FALSE(usualEngine.sounding.empty());
        EXPECT_TRUE(usualEngine.sounding == stillEngine.sounding) << "the note's stretch reached the engine otherwise";
    }
}
