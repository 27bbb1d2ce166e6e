/*
 * Runs the sequencer block by block and checks its clock, gate, step order, step editing and pitch
 * output, then two ways of leaving out work. Settings travel in a SequencerControl: a test writes
 * its fields and passes it to Update with a selector for what changed, and Process then renders
 * from the sequencer's own state. The last two tests drive a pair of sequencers alike, one with a
 * shortcut on and one with it off, and compare them after every block. Each of them also checks
 * that the shortcut was really taken, as equal output alone would not show it.
 */
#include "ModuleTestSupport.h"
#include "modules/control/Sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // The rate is written after Init, so a test that depends on it calls Settings before it
        // starts the sequencer.
        mControl.rate = 10.0f;
    }
    void TearDown() override { Sequencer::Free(mSeq); }

    void Settings() { Sequencer::Update(mSeq, mControl, Sequencer::kUpdateSettings); }
    // The same update starts and stops: sent to a stopped sequencer it starts it, and sent again
    // it stops it, as the paired tests below do.
    void Start() { Sequencer::Update(mSeq, mControl, Sequencer::kUpdateOnOff); }
    void SetSwitch(int64_t step, int64_t position)
    {
        // Rows share one index, eight steps to a row, so 8 + 3 is step 3 of row B. The switch
        // position travels as a float in the general value field.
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
    // The gate goes to the slot of every voice, not just the first.
    for (auto& slot : mSeq.inputs[Sequencer::kClockFm])
        slot = clock.Jack();
    Start();
    // With blocks of 44 samples at 44100 Hz, 10020 blocks are 440880 samples, just short of ten
    // seconds. At 10 steps a second that makes about 100 steps with the clock input low and 400
    // with it high; the tolerances allow for steps at the edges of the count.
    const int blocks = 10 * 1002; // ten seconds
    const int64_t base = CountSteps(blocks);
    clock.Set(1.0f);
    const int64_t fast = CountSteps(blocks);
    EXPECT_NEAR(static_cast<double>(base), 100.0, 1.0);
    EXPECT_NEAR(static_cast<double>(fast), 400.0, 4.0);
}

TEST_F(SequencerTest, GateDropsBeforeTheNextStepButLastsTwoBlocks)
{
    // At 10 steps a second a step lasts 4410 samples, so this width alone would leave the gate low
    // for about 4 of them, far less than a block. The gate is read once per block, so the low must
    // be stretched to be seen at all.
    mControl.width = 0.999f;
    Settings();
    Start();
    int lows = 0;
    for (int b = 0; b < 1000; ++b) {
        Sequencer::Process(mSeq);
        lows += mSeq.gate == 0 ? 1 : 0;
    }
    EXPECT_GT(lows, 5); // once per step at least

    // 44100 / 5000 is under 9 samples a step, so the gate's own timing could not keep it high over
    // two blocks.
    mControl.rate = 5000.0f; // a period shorter than a block
    mControl.width = 0.5f;
    Settings();
    int highRun = 0, longest = 0;
    for (int b = 0; b < 50; ++b) {
        Sequencer::Process(mSeq);
        // Counts blocks in a row with the gate high and starts over at a low one.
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
    // At 10 steps a second, 2000 blocks are about two seconds, or some 20 steps: more than two
    // rounds of the eight, so a step that is missing was skipped and not just unreached.
    for (int b = 0; b < 2000; ++b) {
        Sequencer::Process(mSeq);
        visited.insert(mSeq.currentStep);
    }
    EXPECT_EQ(visited.count(3), 0u);
    EXPECT_EQ(visited.size(), 7u);

    mControl.switchBehaviour = Sequencer::kResetOnTwo;
    Settings();
    // Without the reset the sequencer could still stand past step 3, and that step would enter the
    // cleared set and spoil the maximum checked below.
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateReset);
    visited.clear();
    for (int b = 0; b < 2000; ++b) {
        Sequencer::Process(mSeq);
        visited.insert(mSeq.currentStep);
    }
    // The set is ordered, so its last element is the highest step seen. Step 3 carries the switch
    // and sends the sequence back before it is ever current, which leaves 2.
    EXPECT_EQ(*visited.rbegin(), 2);
}

TEST_F(SequencerTest, RandomOrderVisitsEveryStep)
{
    mControl.randomOrder = 1;
    mControl.rate = 100.0f;
    Settings();
    Start();
    std::set<int64_t> visited;
    // About 20 seconds at 100 steps a second give some 2000 draws for 16 steps, so missing one by
    // chance is next to impossible.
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
    // With the flag set, the edit must leave the current step alone; otherwise index 5 would
    // select step 5.
    mControl.editFlag = 1; // preset loading
    Sequencer::Update(mSeq, mControl, Sequencer::kUpdateStepValue);
    EXPECT_EQ(mSeq.currentStep, 2);
}

TEST_F(SequencerTest, PitchOutputQuantisesTheRowAndAddsTheKey)
{
    EXPECT_FLOAT_EQ(Sequencer::Quantise(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Sequencer::Quantise(1.0f / 48.0f), 1.0f / 48.0f);  // half a step rounds away from zero
    // The negative twin shows that ties round symmetrically; rounding halves upward would treat
    // the two signs differently.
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
    // The sequencer is never started here, so it stays on one step throughout, and the pitch comes
    // from the value written at index 0. That 0.5 contributes 0.25 and the key adds its own 0.25.
    for (int b = 0; b < 50; ++b)
        Sequencer::Process(mSeq);
    EXPECT_FLOAT_EQ(mSeq.jacks[Sequencer::kPitchA][1].First(), 0.25f + 0.25f);
}

// A constant an output already holds is not written again: two sequencers
// driven alike, one leaving held constants alone and one writing them every
// block, stopped, running, stopped again, with a row input connected and
// taken away and an output given up and taken again, must hold the same bits
// in every jack (history and block) after every block; and the skip must
// have been taken.
TEST(SequencerHeldOutputs, SoundAsWhenWrittenEveryBlock)
{
    constexpr int64_t kVoices = 3;
    SequencerControl control;
    control.voiceCount = kVoices;
    control.blockLength = kBlockLength;
    control.historyLength = kHistoryLength;
    control.rate = 10.0f;
    Sequencer seqs[2];
    SignalJack row;
    for (int s = 0; s < 2; ++s) {
        Sequencer& seq = seqs[s];
        Sequencer::Init(seq, control, Sequencer::kSetUpFromEngine, 44100.0f);
        seq.active = seq.needsClear = 1;
        seq.heldSkip = s == 0 ? 1 : 0;
        std::fill(std::begin(seq.outputUse), std::end(seq.outputUse), 1);
        for (int64_t step = 0; step < 8; ++step) {
            control.index = step;
            // The values run from -0.25 to 0.45 in steps of 0.1 and pass zero by. A zero value
            // would look the same as a cleared jack, and a write wrongly left out would go
            // unnoticed.
            control.value = 0.1f * static_cast<float>(step) - 0.25f; // none zero, as a zeroed jack
            Sequencer::Update(seq, control, Sequencer::kUpdateStepValue);
        }
        Sequencer::Update(seq, control, Sequencer::kUpdateSettings);
    }
    bool skipped = false;
    for (int b = 0; b < 500; ++b) {
        row.Next([&](int64_t i) { return 0.4f * std::sin(0.01f * static_cast<float>(b * kBlockLength + i)); });
        for (Sequencer& seq : seqs) {
            if (b == 100 || b == 300)
                Sequencer::Update(seq, control, Sequencer::kUpdateOnOff);
            if (b == 350 || b == 400)
                for (auto& slot : seq.inputs[Sequencer::kInputA])
                    slot = b == 350 ? row.Jack() : nullptr;
            // A constant noted before block 420 must not be relied on at 440, since the jack may
            // have changed while the output was out of use.
            if (b == 420 || b == 440)
                for (const int64_t output : {Sequencer::kValueA, Sequencer::kPitchA, Sequencer::kPitchB, Sequencer::kGate})
                    seq.outputUse[output] = b == 420 ? 0 : 1;
            Sequencer::Process(seq);
        }
        for (int64_t output = 0; output < Sequencer::kOutputCount; ++output) {
            for (int64_t v = 0; v < seqs[0].jacks[output].Size(); ++v) {
                const JackRecord& held = seqs[0].jacks[output][v];
                const JackRecord& written = seqs[1].jacks[output][v];
                // The comparison begins in the history before sample 0, because a write left out
                // must leave that part right as well.
                for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                    ASSERT_EQ(held.samples[i], written.samples[i])
                        << "block " << b << " output " << output << " voice " << v << " sample " << i;
                skipped = skipped || seqs[0].held[output][v].Skipped();
            }
        }
    }
    EXPECT_TRUE(skipped);
    for (Sequencer& seq : seqs)
        Sequencer::Free(seq);
}

// A stopped sequencer whose block changes nothing leaves its next blocks out.
// Two sequencers driven alike, one resting and one running every block:
// stopped, started by its button, stopped, an output taken into use while at
// rest, then stepped by a cable into its step input (the engine's cable
// generation moves), must hold the same state and the same bits in every jack
// after every block; and the rest must have been taken.
TEST(SequencerStoppedRest, LeavesEverythingAsTheFullBlockWould)
{
    SequencerControl control;
    control.voiceCount = 2;
    control.blockLength = kBlockLength;
    control.historyLength = kHistoryLength;
    control.rate = 20.0f;
    Sequencer seqs[2];
    SignalJack step(0.0f);
    step.Jack()->sharedFlag = 1;
    for (int s = 0; s < 2; ++s) {
        Sequencer& seq = seqs[s];
        Sequencer::Init(seq, control, Sequencer::kSetUpFromEngine, 44100.0f);
        seq.active = seq.needsClear = 1;
        // Only the first sequencer may rest; the second runs every block and serves as the
        // reference.
        seq.restChecks = s == 0 ? 1 : 0;
        seq.outputUse[Sequencer::kGate] = seq.outputUse[Sequencer::kValueA] = 1;
        for (int64_t i = 0; i < 8; ++i) {
            control.index = i;
            control.value = 0.1f * static_cast<float>(i) + 0.05f;
            Sequencer::Update(seq, control, Sequencer::kUpdateStepValue);
        }
        Sequencer::Update(seq, control, Sequencer::kUpdateSettings);
    }
    // The sequencer is stopped up to block 200, runs to 300 and is stopped from then on. Each
    // later event falls into a rest that it has to end: an output taken into use at 400 and the
    // step cable at 500.
    for (int b = 0; b < 900; ++b) {
        step.Set((b / 10) % 2 == 0 ? 1.0f : 0.0f);
        for (Sequencer& seq : seqs) {
            if (b == 200 || b == 300)
                Sequencer::Update(seq, control, Sequencer::kUpdateOnOff);
            if (b == 500) {
                for (auto& slot : seq.inputs[Sequencer::kStepInput])
                    slot = step.Jack();
                // The slots are written directly here, so the generation has to be moved by hand;
                // it is the sign to a resting sequencer that its cables have changed.
                ++seq.cableGeneration;
            }
            if (b == 400)
                seq.outputUse[Sequencer::kValueB] = 1;
            Sequencer::Process(seq);
        }
        ASSERT_EQ(seqs[0].currentStep, seqs[1].currentStep) << "block " << b;
        ASSERT_EQ(seqs[0].gate, seqs[1].gate) << "block " << b;
        ASSERT_EQ(seqs[0].running, seqs[1].running) << "block " << b;
        for (int64_t output = 0; output < Sequencer::kOutputCount; ++output)
            for (int64_t v = 0; v < seqs[0].jacks[output].Size(); ++v)
                for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                    ASSERT_EQ(seqs[0].jacks[output][v].samples[i], seqs[1].jacks[output][v].samples[i])
                        << "block " << b << " output " << output << " voice " << v << " sample " << i;
    }
    // The two stopped stretches before the cable make up about 400 blocks, so the bound leaves
    // room for the full blocks around each event.
    EXPECT_GT(seqs[0].restedBlocks, 300u); // before the start and after the stop
    EXPECT_EQ(seqs[1].restedBlocks, 0u);
    EXPECT_NE(seqs[0].currentStep, 0) << "the step input stepped it";
    for (Sequencer& seq : seqs)
        Sequencer::Free(seq);
}

} // namespace
