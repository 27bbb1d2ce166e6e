#include "ModuleTestSupport.h"
#include "modules/Sequencer.h"

#include <gtest/gtest.h>

#include <set>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class SequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mControl.voiceCount = 2;
        mControl.blockLength = kBlockLength;
        mControl.historyLength = kHistoryLength;
        Sequencer::Init(mSeq, mControl, Sequencer::kSetUpFromEngine, 44100.0f);
        mSeq.active = mSeq.needsClear = 1;
        mSeq.outputUse[Sequencer::kGate] = 1;
        mControl.rate = 10.0f;
    }
    void TearDown() override { Sequencer::Free(mSeq); }

    void Settings() { Sequencer::Update(mSeq, mControl, Sequencer::kUpdateSettings); }
    void Start() { Sequencer::Update(mSeq, mControl, Sequencer::kUpdateOnOff); }
    void SetSwitch(int64_t step, int64_t position)
    {
        mControl.index = step;
        mControl.value = static_cast<float>(position);
        Sequencer::Update(mSeq, mControl, Sequencer::kUpdateStepSwitch);
    }
    // Steps started during `blocks` blocks.
    int64_t CountSteps(int blocks)
    {
        const int64_t before = mSeq.clockLampCount;
        for (int b = 0; b < blocks; ++b)
            Sequencer::Process(mSeq);
        return mSeq.clockLampCount - before;
    }

    SequencerControl mControl;
    Sequencer mSeq;
};

TEST_F(SequencerTest, TimesFourDetentWithTheClockGateHighRunsFourTimesFaster)
{
    mControl.fmAmount = 1.0f / 3.0f;
    Settings();
    EXPECT_EQ(mSeq.clockMultiplier, 4.0f);
    SignalJack clock(0.0f);
    clock.Jack()->sharedFlag = 1;
    for (auto& slot : mSeq.inputs[Sequencer::kClockFm])
        slot = clock.Jack();
    Start();
    const int blocks = 10 * 1002; // ten seconds
    const int64_t base = CountSteps(blocks);
    clock.Set(1.0f);
    const int64_t fast = CountSteps(blocks);
    EXPECT_NEAR(static_cast<double>(base), 100.0, 1.0);
    EXPECT_NEAR(static_cast<double>(fast), 400.0, 4.0);
}

TEST_F(SequencerTest, GateDropsBeforeTheNextStepButLastsTwoBlocks)
{
    mControl.width = 0.999f;
    Settings();
    Start();
    int lows = 0;
    for (int b = 0; b < 1000; ++b) {
        Sequencer::Process(mSeq);
        lows += mSeq.gate == 0 ? 1 : 0;
    }
    EXPECT_GT(lows, 5); // once per step at least

    mControl.rate = 5000.0f; // a period shorter than a block
    mControl.width = 0.5f;
    Settings();
    int highRun = 0, longest = 0;
    for (int b = 0; b < 50; ++b) {
        Sequencer::Process(mSeq);
        highRun = mSeq.gate != 0 ? highRun + 1 : 0;
        longest = std::max(longest, highRun);
    }
    EXPECT_GE(longest, 2);
}

TEST_F(SequencerTest, SwitchTwoSkipsOrResets)
{
    mControl.sixteenSteps = 0;
    mControl.switchBehaviour = Sequencer::kSkipTwo;
    Settings();
    SetSwitch(8 + 3, 2); // row B of step 3
    Start();
    std::set<int64_t> visited;
    for (int b = 0; b < 2000; ++b) {
        Sequencer::Process(mSeq);
        visited.insert(mSeq.currentStep);
    }
    EXPECT_EQ(visited.count(3), 0u);
    EXPECT_EQ(visited.size(), 7u);

    mControl.switchBehaviour = Sequencer::kResetOnTwo;
    Settings();
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateReset);
    visited.clear();
    for (int b = 0; b < 2000; ++b) {
        Sequencer::Process(mSeq);
        visited.insert(mSeq.currentStep);
    }
    EXPECT_EQ(*visited.rbegin(), 2);
}

TEST_F(SequencerTest, RandomOrderVisitsEveryStep)
{
    mControl.randomOrder = 1;
    mControl.rate = 100.0f;
    Settings();
    Start();
    std::set<int64_t> visited;
    for (int b = 0; b < 20000; ++b) {
        Sequencer::Process(mSeq);
        visited.insert(mSeq.currentStep);
    }
    EXPECT_EQ(visited.size(), 16u);
    EXPECT_EQ(*visited.rbegin(), 15);
}

TEST_F(SequencerTest, StepEditWhileStoppedSelectsTheStep)
{
    mControl.sixteenSteps = 0;
    Settings();
    mControl.index = 10; // step 11
    mControl.value = 0.25f;
    mControl.editFlag = 0;
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateStepValue);
    EXPECT_EQ(mSeq.currentStep, 2); // 11 - 8, numbered from 0
    mControl.index = 5;
    mControl.editFlag = 1; // preset loading
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateStepValue);
    EXPECT_EQ(mSeq.currentStep, 2);
}

TEST_F(SequencerTest, PitchOutputQuantisesTheRowAndAddsTheKey)
{
    EXPECT_FLOAT_EQ(Sequencer::Quantise(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Sequencer::Quantise(1.0f / 48.0f), 1.0f / 48.0f);  // half a step rounds away from zero
    EXPECT_FLOAT_EQ(Sequencer::Quantise(-1.0f / 48.0f), -1.0f / 48.0f);
    EXPECT_FLOAT_EQ(Sequencer::Quantise(0.01f), 0.0f);

    mSeq.outputUse[Sequencer::kPitchA] = 1;
    SignalJack key(0.25f);
    for (auto& slot : mSeq.inputs[Sequencer::kKey])
        slot = key.Jack();
    mControl.index = 0;
    mControl.value = 0.5f;
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateStepValue);
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateReset);
    for (int b = 0; b < 50; ++b)
        Sequencer::Process(mSeq);
    EXPECT_FLOAT_EQ(mSeq.jacks[Sequencer::kPitchA][1].First(), 0.25f + 0.25f);
}

} // namespace
