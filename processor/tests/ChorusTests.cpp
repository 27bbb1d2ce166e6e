// The chorus: its depth factor, its rate floor, wet level and a rate change
// that reuses the lines' room.
#include "modules/effects/Chorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Ondrel::Processor;

namespace {

// One chorus at 44100 Hz with blocks of 44 samples, kept across the runs of a test so that its
// oscillators and lines carry on.
class ChorusTest : public ::testing::Test {
protected:
    void SetUp() override { Chorus::Init(mChorus, ChorusSetUp{44100.0f, 44}); }
    void TearDown() override { Chorus::Free(mChorus); }
    void Run(float input, int64_t count)
    {
        std::vector<float> in(static_cast<size_t>(count), input);
        // Zeroed before each run, so whatever the outputs hold afterwards came from this run
        // alone.
        mLeft.assign(in.size(), 0.0f);
        mRight.assign(in.size(), 0.0f);
        Chorus::Process(mChorus, in.data(), mLeft.data(), mRight.data(), count);
    }
    Chorus mChorus;
    std::vector<float> mLeft, mRight;
};

TEST_F(ChorusTest, DepthZeroGivesAFactorOfOne)
{
    for (float s : {-1.0f, -0.3f, 0.0f, 0.7f, 1.0f})
        EXPECT_EQ(1.0f, SineLfo::Factor(mChorus.lfoA, 0.0f, s));
    Chorus::Set(mChorus, ChorusParameters{1.0f, 0.0f, 5.0f});
    Run(0.0f, 44100);
    EXPECT_NEAR(1.0f, mChorus.multiplier, 1e-5f);
    EXPECT_NEAR(20.0f, mChorus.baseTime, 1e-3f);
}

TEST_F(ChorusTest, FullDepthSwingsTheFactorByTwoOctaves)
{
    // The factor is 2^(2 x depth x s): 2^2 = 4 at the top of the sine, 2^-2 = 0.25 at the bottom.
    EXPECT_NEAR(4.0f, SineLfo::Factor(mChorus.lfoA, 1.0f, 1.0f), 0.01f);
    EXPECT_NEAR(0.25f, SineLfo::Factor(mChorus.lfoA, 1.0f, -1.0f), 1e-4f);
    // Depth beyond the table is held at its ends.
    EXPECT_TRUE(std::isfinite(SineLfo::Factor(mChorus.lfoA, -5.0f, 1.0f)));
    EXPECT_TRUE(std::isfinite(SineLfo::Factor(mChorus.lfoA, std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

TEST_F(ChorusTest, RateHasAFloor)
{
    // 1e-9 is positive yet still below the floor, and NaN fails every ordered comparison, so a
    // plain "less than" check would let it through.
    for (float rate : {0.0f, -3.0f, 1e-9f, std::numeric_limits<float>::quiet_NaN()}) {
        Chorus::Set(mChorus, ChorusParameters{0.5f, 0.1f, rate});
        EXPECT_EQ(0.000001f, mChorus.lfoA.rate) << rate;
    }
    EXPECT_EQ(0.02f, mChorus.lfoB.rate);
    EXPECT_EQ(0.0625f, mChorus.sideAmplitude);
}

TEST_F(ChorusTest, WetZeroLeavesTheOutputs)
{
    Chorus::Set(mChorus, ChorusParameters{0.0f, 0.15f, 1.0f});
    // Written after Set, so the run starts at zero instead of gliding down to it.
    mChorus.wet = 0.0f;
    // The input is not zero, or silent outputs would prove nothing.
    Run(0.7f, 4410);
    for (size_t i = 0; i < mLeft.size(); ++i) {
        ASSERT_EQ(0.0f, mLeft[i]);
        ASSERT_EQ(0.0f, mRight[i]);
    }
}

TEST_F(ChorusTest, ReadTimesStayWithinTheModulationRange)
{
    // Full knob depth 0.15: base 20 x 2^(+-0.3) ms plus side offsets 0 .. 6.25 ms.
    Chorus::Set(mChorus, ChorusParameters{1.0f, 0.15f, 3.0f});
    Run(0.0f, 44100);
    for (int i = 0; i < 2000; ++i) {
        Run(0.0f, 44);
        const float base = mChorus.multiplier * mChorus.baseTime;
        // 20 x 2^-0.3 = 16.25 and 20 x 2^0.3 = 24.62, each with a little margin. The 2000 blocks
        // last about 2 s, some six sweeps at 3 Hz.
        ASSERT_GE(base, 16.2f);
        ASSERT_LE(base, 24.7f);
        ASSERT_GE(mChorus.offsetLeft, 0.0f);
        ASSERT_LE(mChorus.offsetLeft, 6.25f + 1e-4f);
        // The sides move in opposition: one offset grows by what the other loses.
        ASSERT_NEAR(6.25f, mChorus.offsetLeft + mChorus.offsetRight, 1e-4f);
    }
}

TEST_F(ChorusTest, SampleRateChangeClearsTheLinesInTheirRoom)
{
    Chorus::Set(mChorus, ChorusParameters{1.0f, 0.1f, 1.0f});
    Run(1.0f, 4410);
    const float* storage = mChorus.line1.samples.get();
    const float phase = mChorus.lfoA.phase;
    Chorus::SetSampleRate(mChorus, 96000.0f);
    EXPECT_EQ(storage, mChorus.line1.samples.get());
    EXPECT_EQ(96000, mChorus.line1.n);
    EXPECT_EQ(phase, mChorus.lfoA.phase);
    // 44 samples are far shorter than the delay, so the reads reach back before the rate change,
    // where any leftover of the ones would be heard.
    Run(0.0f, 44);
    for (float x : mLeft)
        EXPECT_EQ(0.0f, x);
}

} // namespace
