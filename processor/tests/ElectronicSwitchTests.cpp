// The electronic switch: thresholds around the clock's learned range,
// hysteresis, missing inputs and the flags of the output.
#include "ModuleTestSupport.h"
#include "modules/mixers/ElectronicSwitch.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class ElectronicSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, because setting up the frame leaves the module unused and its voices idle;
        // the lines below then switch both on.
        ElectronicSwitch::Init(mSwitch, ModuleSetUp{1, kBlockLength, kHistoryLength}, 44100.0f);
        mSwitch.frame.inUse = 1;
        mSwitch.frame.voiceState[0] = kVoiceActive;
        mSwitch.smoothing = 1.0f; // follow at once, to read the selection directly
        mSwitch.inputA[0] = mA.Jack();
        mSwitch.inputB[0] = mB.Jack();
        mSwitch.clock[0] = mClock.Jack();
    }
    void TearDown() override { ElectronicSwitch::Free(mSwitch); }
    // Renders one block with the clock held at a value and returns its last sample: 1 means A is
    // selected, -1 means B.
    float Step(float clock)
    {
        mClock.Set(clock);
        ElectronicSwitch::Process(mSwitch);
        return mSwitch.output[0].samples[kBlockLength - 1];
    }
    ElectronicSwitch mSwitch;
    SignalJack mA{1.0f}, mB{-1.0f}, mClock;
};

TEST_F(ElectronicSwitchTest, ThresholdsSitAroundTheMiddleOfTheLearnedRange)
{
    Step(1.0f);
    Step(-1.0f); // range -1 .. 1, mid 0
    struct Case {
        float clock, expected;
    };
    // The order matters, since each case starts from the selection the last one left: 0.04 and
    // -0.04 keep A, -0.06 falls to B, 0 keeps B and 0.051 returns to A.
    const Case cases[] = {{0.06f, 1.0f}, {0.04f, 1.0f}, {-0.04f, 1.0f}, {-0.06f, -1.0f}, {0.0f, -1.0f}, {0.051f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Step(c.clock)) << c.clock;
}

TEST_F(ElectronicSwitchTest, ThresholdsOnlyWiden)
{
    Step(1.0f);
    Step(-1.0f);
    // Later swings between 0.5 and 0.9 all stay above the old mid of 0.
    for (float c : {0.5f, 0.9f, 0.5f, 0.7f})
        EXPECT_EQ(1.0f, Step(c)) << c;
    // Had the range shrunk to 0.5 .. 0.9, its middle would be 0.7 and a clock of 0.5 would have
    // selected B.
    EXPECT_EQ(-1.0f, mSwitch.clockMinimum[0]);
}

TEST_F(ElectronicSwitchTest, OnlyAPatchedGivesZeroOnALowClock)
{
    mSwitch.inputB[0] = nullptr;
    Step(1.0f);
    Step(-1.0f);
    // The low clock selects the missing B, which counts as 0.
    EXPECT_EQ(0.0f, Step(-1.0f));
    EXPECT_EQ(1.0f, Step(1.0f));
    EXPECT_EQ(mA.Jack()->staticFlag, mSwitch.output[0].staticFlag);
}

TEST_F(ElectronicSwitchTest, OutputTakesTheFlagsOfBothInputs)
{
    mA.Jack()->staticFlag = 1;
    mB.Jack()->staticFlag = 0;
    Step(0.0f);
    // One moving input is enough to make the output not static, whichever input is selected.
    EXPECT_EQ(0, mSwitch.output[0].staticFlag);
    mB.Jack()->staticFlag = 1;
    Step(0.0f);
    EXPECT_EQ(1, mSwitch.output[0].staticFlag);
}

TEST_F(ElectronicSwitchTest, WithoutAClockTheVoiceResets)
{
    Step(1.0f);
    mSwitch.clock[0] = nullptr;
    ElectronicSwitch::Process(mSwitch);
    EXPECT_EQ(0.0f, mSwitch.output[0].samples[0]);
    // The reset range is inverted, minimum above maximum, so the next clock value between them
    // becomes both ends.
    EXPECT_EQ(1.0f, mSwitch.clockMinimum[0]);
    EXPECT_EQ(-1.0f, mSwitch.clockMaximum[0]);
}

TEST_F(ElectronicSwitchTest, SmoothingFollowsTheSampleRateEvent)
{
    ElectronicSwitch::SetSampleRate(mSwitch, 48000.0f);
    // The time base is 48000 / 100 = 480, so 0.01 gives 4.8 samples and a coefficient of about
    // 0.188, replacing the 1 set by the fixture.
    EXPECT_NEAR(1.0 - std::exp(-1.0 / (0.01 * 480.0)), mSwitch.smoothing, 1e-7);
}

} // namespace
