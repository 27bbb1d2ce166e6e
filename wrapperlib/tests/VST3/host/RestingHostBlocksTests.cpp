// Which host blocks a resting instance answers without its audio path: only ones that bring nothing
// and change nothing the last block that ran found, up to the most frames it may owe.
#include "VST3/host/RestingHostBlocks.h"

#include "../../HostProcessDataFakes.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace RestingHostBlocksTesting {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Ondrel::WrapperLib::RestingHostBlocks;

constexpr int32 kFrames = 256;

// A silent track's block: stereo out, a side-chain bus flagged silent, a playing transport.
struct TrackBlock : FakeHostBlock {
    TrackBlock() : FakeHostBlock(kFrames)
    {
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputChannels;
        inputBus.silenceFlags = 3;
        data.numInputs = 1;
        data.inputs = &inputBus;
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
        context.sampleRate = 44100.0;
        context.tempo = 120.0;
        data.processContext = &context;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        std::fill(left.begin(), left.end(), 0.5f);
        std::fill(right.begin(), right.end(), -0.5f);
    }
    std::vector<float> inputLeft = std::vector<float>(kFrames, 0.0f);
    std::vector<float> inputRight = std::vector<float>(kFrames, 0.0f);
    float* inputChannels[2] = {inputLeft.data(), inputRight.data()};
    AudioBusBuffers inputBus{};
    ProcessContext context{};
};

struct Case {
    const char* name;
    std::function<void(TrackBlock&)> change;
};

class RestingHostBlocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrackBlock armed;
        mRest->Arm(armed.data);
    }
    std::unique_ptr<RestingHostBlocks> mRest = std::make_unique<RestingHostBlocks>();
};

TEST_F(RestingHostBlocksTest, ABlockLikeTheLastIsAnsweredWithFlaggedZerosAndOwed)
{
    for (int block = 1; block <= 3; ++block) {
        TrackBlock next;
        next.context.projectTimeSamples = block * kFrames;
        ASSERT_TRUE(mRest->Take(next.data)) << block;
        for (const std::vector<float>* channel : {&next.left, &next.right})
            for (const float sample : *channel)
                ASSERT_TRUE(sample == 0.0f && !std::signbit(sample)) << "not +0";
        EXPECT_EQ(next.outputBus.silenceFlags, 3u);
        EXPECT_EQ(mRest->OwedBlocks(), block);
        const RestingHostBlocks::OwedBlock owed(*mRest);
        ASSERT_NE(owed.Data().processContext, nullptr);
        // The transport carried on from is the last owed block's.
        EXPECT_EQ(owed.Data().processContext->projectTimeSamples, block * kFrames);
    }
    EXPECT_EQ(RestingHostBlocks::OwedBlock(*mRest).Data().numSamples, kFrames);
}

// Hosts that never flag silence (JUCE-based ones, Qtractor) pass a silent side-chain as +0 with flags 0,
// or with only some channels flagged: such a block rests as a flagged one does.
TEST_F(RestingHostBlocksTest, ASideChainOfPlusZeroRestsWithOrWithoutFlags)
{
    for (const uint64 flags : {uint64{0}, uint64{1}, uint64{2}}) {
        TrackBlock next;
        next.inputBus.silenceFlags = flags;
        EXPECT_TRUE(mRest->Take(next.data)) << "flags " << flags;
    }
    EXPECT_EQ(mRest->OwedBlocks(), 3);
}

// Armed after a block whose engine reads none of its inputs, a block rests whatever its side-chain
// holds, its samples not looked at; armed again without it, a sounding side-chain runs.
TEST_F(RestingHostBlocksTest, ASideChainTheEngineDoesNotReadRestsWhateverItHolds)
{
    TrackBlock armed;
    mRest->Arm(armed.data, true);
    for (const uint64 flags : {uint64{0}, uint64{1}}) {
        TrackBlock next;
        next.inputBus.silenceFlags = flags;
        next.inputLeft[3] = 0.5f;
        next.inputRight.back() = -0.25f;
        EXPECT_TRUE(mRest->Take(next.data)) << "flags " << flags;
    }
    EXPECT_EQ(mRest->OwedBlocks(), 2);
    mRest->ClearOwed();
    TrackBlock heard;
    mRest->Arm(heard.data, false);
    TrackBlock sounding;
    sounding.inputBus.silenceFlags = 0;
    sounding.inputLeft[3] = 0.5f;
    EXPECT_FALSE(mRest->Take(sounding.data));
    // Still a block the bus count tells apart: the same inputs must come.
    mRest->Arm(armed.data, true);
    TrackBlock noInput;
    noInput.data.numInputs = 0;
    EXPECT_FALSE(mRest->Take(noInput.data));
}

TEST_F(RestingHostBlocksTest, OwesNoMoreThanItsMostFramesAndStopsUntilArmedAgain)
{
    int taken = 0;
    for (TrackBlock next; mRest->Take(next.data);)
        ++taken;
    EXPECT_EQ(taken, RestingHostBlocks::kMostOwedFrames / kFrames);
    TrackBlock next;
    EXPECT_FALSE(mRest->Take(next.data)) << "passed again without the whole path";
}

TEST_F(RestingHostBlocksTest, AHoldOrQueuedInputSendsTheNextBlockDownTheWholePath)
{
    TrackBlock next;
    mRest->Hold();
    EXPECT_FALSE(mRest->Take(next.data));
    TrackBlock armed;
    mRest->Arm(armed.data);
    EXPECT_TRUE(mRest->Take(next.data));
    mRest->InputPendingWord().store(1);
    EXPECT_FALSE(mRest->Take(next.data));
}

class RestingHostBlocksCase : public RestingHostBlocksTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RestingHostBlocksCase, ABlockThatBringsOrChangesSomethingRuns)
{
    TrackBlock next;
    GetParam().change(next);
    const std::vector<float> left = next.left;
    EXPECT_FALSE(mRest->Take(next.data));
    EXPECT_EQ(next.left, left) << "a block that runs is left to the audio path";
    EXPECT_EQ(mRest->OwedBlocks(), 0);
    // Disarmed: even a block like the armed one now runs.
    TrackBlock same;
    EXPECT_FALSE(mRest->Take(same.data));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RestingHostBlocksCase,
    ::testing::Values(
        Case{"NoteOn", [](TrackBlock& b) { b.events.AddNoteOn(0, 60, 0.8f, 3); }},
        Case{"ParameterChange", [](TrackBlock& b) { b.changes.mQueues.emplace_back(7, std::vector<std::pair<int32, double>>{{0, 0.5}}); }},
        Case{"SideChainSounds", [](TrackBlock& b) { b.inputBus.silenceFlags = 1; b.inputRight[100] = 0.25f; }},
        Case{"UnflaggedSideChainSounds", [](TrackBlock& b) { b.inputBus.silenceFlags = 0; b.inputLeft.back() = 1e-30f; }},
        Case{"UnflaggedSideChainOfMinusZero", [](TrackBlock& b) { b.inputBus.silenceFlags = 0; b.inputLeft[7] = -0.0f; }},
        Case{"AnotherLength", [](TrackBlock& b) { b.data.numSamples = kFrames / 2; }},
        Case{"AnotherTempo", [](TrackBlock& b) { b.context.tempo = 121.0; }},
        Case{"TransportStopped", [](TrackBlock& b) { b.context.state = ProcessContext::kTempoValid; }},
        Case{"NoTransport", [](TrackBlock& b) { b.data.processContext = nullptr; }},
        Case{"Offline", [](TrackBlock& b) { b.data.processMode = kOffline; }},
        Case{"MonoOutput", [](TrackBlock& b) { b.outputBus.numChannels = 1; }},
        Case{"NoChannelBuffer", [](TrackBlock& b) { b.channels[1] = nullptr; }},
        Case{"NoInputBus", [](TrackBlock& b) { b.data.numInputs = 0; }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace RestingHostBlocksTesting
