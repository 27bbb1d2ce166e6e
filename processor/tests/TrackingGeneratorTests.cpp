// The tracking generators: curve positions with and without a curve, the
// position indicator, free-running motion and positions far out of range.
#include "ModuleTestSupport.h"
#include "modules/control/TrackingGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// Each test gets a fresh generator with two active voices that read the same input jack. Tests set
// the curve, input and knobs first, then call Process once per block and inspect the last sample
// or the generator's state.
class TrackingGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrackingGenerator::Init(mGen, ModuleSetUp{2, kBlockLength, kHistoryLength}, 44100.0f);
        mGen.frame.inUse = 1;
        for (int64_t v = 0; v < 2; ++v)
            mGen.frame.voiceState[v] = kVoiceActive;
    }
    void TearDown() override { TrackingGenerator::Free(mGen); }
    // Point i holds the value i, so with smoothing off the output is the curve position itself.
    void LoadRamp()
    {
        std::vector<float> ramp(TrackingGenerator::kCurvePoints);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i);
        TrackingGenerator::LoadCurve(mGen, ramp.data());
    }
    void PatchInput(float value)
    {
        mInput.Set(value);
        for (int64_t v = 0; v < 2; ++v)
            mGen.input[v] = mInput.Jack();
    }
    // The block's last sample, where smoothing has had the whole block to act.
    float Output(int64_t voice = 0) const { return mGen.output[voice].samples[kBlockLength - 1]; }
    TrackingGenerator mGen;
    SignalJack mInput;
};

TEST_F(TrackingGeneratorTest, LoadedCurveIsReadAtCentreTimesInputPlusCentre)
{
    LoadRamp();
    PatchInput(0.5f);
    TrackingGenerator::Configure(mGen, 1.0f, 0.0f, 0.0f);
    TrackingGenerator::Process(mGen);
    EXPECT_EQ(254, mGen.marks.length);
    EXPECT_FLOAT_EQ(190.5f, Output()); // 127 x 0.5 + 127
    // From 0 (below the low mark) to above the high mark reads as a wrap backwards.
    EXPECT_FLOAT_EQ(2.0f * 190.5f / 254.0f - 101.0f, mGen.indicator);
}

TEST_F(TrackingGeneratorTest, WithoutACurveTheDefaultHundredPointsApply)
{
    PatchInput(0.5f);
    TrackingGenerator::Configure(mGen, 1.0f, 0.0f, 0.0f);
    TrackingGenerator::Process(mGen);
    // The position still moves to 75, but with no curve loaded the output stays 0.
    EXPECT_EQ(0.0f, Output());
    EXPECT_FLOAT_EQ(75.0f, mGen.lastPosition[0]); // 50 x 0.5 + 50
    // 1.5 + 99 = 100.5. The position is the same 0.75 of the length as 190.5 of 254, yet here the
    // positive sign shows forward motion.
    EXPECT_FLOAT_EQ(2.0f * 75.0f / 100.0f + 99.0f, mGen.indicator);
}

TEST_F(TrackingGeneratorTest, IndicatorShowsBackwardMotionAndWraps)
{
    LoadRamp();
    TrackingGenerator::Configure(mGen, 1.0f, 0.0f, 0.0f);
    PatchInput(0.5f);
    TrackingGenerator::Process(mGen);
    PatchInput(-0.5f); // 63.5: moved backwards
    TrackingGenerator::Process(mGen);
    EXPECT_LT(mGen.indicator, -90.0f);
    EXPECT_FLOAT_EQ(63.5f, Output());
    PatchInput(-1.2f); // 127 - 152.4 = -25.4 wraps to 228.6
    TrackingGenerator::Process(mGen);
    EXPECT_NEAR(254.0f - 25.4f, Output(), 1e-4f);
}

TEST_F(TrackingGeneratorTest, FreeRunningTraversesTheCurveAtItsRate)
{
    LoadRamp();
    TrackingGenerator::Configure(mGen, 1.0f, 1.0f, 0.0f);
    // Integer division rounds down, so the run covers at most 44100 samples and the offset stops
    // just short of its first wrap.
    const int blocks = static_cast<int>(44100 / kBlockLength); // about one second
    // Below any offset in range, so the first block can't count as a wrap.
    float previous = -1.0f;
    int wraps = 0;
    for (int b = 0; b < blocks; ++b) {
        TrackingGenerator::Process(mGen);
        wraps += mGen.offset < previous ? 1 : 0;
        previous = mGen.offset;
    }
    EXPECT_EQ(0, wraps);
    EXPECT_NEAR(254.0f * blocks * kBlockLength / 44100.0f, mGen.offset, 0.1f);
    EXPECT_GT(mGen.indicator, 90.0f); // slow free running shows forwards
    // The blocks so far plus one exceed 44100 samples, so two more blocks carry the offset past
    // 254.
    TrackingGenerator::Process(mGen);
    TrackingGenerator::Process(mGen);
    EXPECT_LT(mGen.offset, 10.0f); // wrapped to the start
}

TEST_F(TrackingGeneratorTest, PositionsFarOutOfRangeAreReducedFully)
{
    LoadRamp();
    struct Case {
        float amount, input;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // One subtraction of the length is not enough here: 3.7 gives 127 x 3.7 + 127 = 596.9, which
    // needs two to reach 88.9.
    const Case cases[] = {{10.0f, 1e5f}, {-10.0f, 1e5f}, {1.0f, 3.7f}, {1.0f, -5.3f},
        {1.0f, std::numeric_limits<float>::quiet_NaN()}, {1.0f, inf}, {1.0f, -inf}};
    // The cases share one generator, so a NaN left in its state would also fail the cases after
    // it.
    for (const Case& c : cases) {
        PatchInput(c.input);
        TrackingGenerator::Configure(mGen, c.amount, 0.0f, 0.0f);
        TrackingGenerator::Process(mGen);
        const float out = Output();
        // Comparisons with NaN are false, so these bounds reject a NaN output too.
        EXPECT_GE(out, 0.0f) << c.amount << " " << c.input;
        EXPECT_LT(out, 254.0f) << c.amount << " " << c.input;
    }
    // A non-finite input reads as 0: the position is the offset alone.
    PatchInput(std::numeric_limits<float>::quiet_NaN());
    // The amount is still 1 from the last case, so only the centre, 127, remains.
    TrackingGenerator::Process(mGen);
    EXPECT_FLOAT_EQ(127.0f, Output());
    EXPECT_FLOAT_EQ(50.0f, TrackingGenerator::Wrap(350.0f, 100));
    EXPECT_FLOAT_EQ(70.0f, TrackingGenerator::Wrap(-230.0f, 100));
}

TEST_F(TrackingGeneratorTest, SmoothingGlidesTowardTheCurveValue)
{
    LoadRamp();
    PatchInput(0.0f);
    // At 10 ms, or 441 samples, each sample covers about 0.23 % of the remaining distance, so one
    // block ends between 0 and the target 127.
    TrackingGenerator::Configure(mGen, 1.0f, 0.0f, 1.0f); // 10 ms
    TrackingGenerator::Process(mGen);
    EXPECT_GT(Output(), 0.0f);
    EXPECT_LT(Output(), 127.0f);
    EXPECT_NEAR(1.0 - std::exp(-1.0 / 441.0), mGen.smoothing, 1e-7);
}

TEST_F(TrackingGeneratorTest, IdleVoicesResetTheirOutput)
{
    LoadRamp();
    PatchInput(0.0f);
    TrackingGenerator::Configure(mGen, 1.0f, 0.0f, 0.0f);
    TrackingGenerator::Process(mGen);
    // The block before left both voices at 127, so the zeros below come from the reset, and voice
    // 0 must keep its value.
    mGen.frame.voiceState[1] = kVoiceIdle;
    TrackingGenerator::Process(mGen);
    EXPECT_EQ(0.0f, Output(1));
    EXPECT_EQ(0.0f, mGen.outputValue[1]);
    EXPECT_FLOAT_EQ(127.0f, Output(0));
}

} // namespace
