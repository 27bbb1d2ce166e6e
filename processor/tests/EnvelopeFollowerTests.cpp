// The envelope follower: rectification, its time, its rate flag and idle voices.
#include "ModuleTestSupport.h"
#include "modules/envelopes/EnvelopeFollower.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class EnvelopeFollowerTest : public ::testing::Test {
protected:
    // Both voices read the same input jack, so they differ only in their own state. The module
    // must be marked in use, or Process would not follow the input.
    void SetUp() override
    {
        EnvelopeFollower::Init(mFollower, ModuleSetUp{2, kBlockLength, kHistoryLength}, 44100.0f);
        mFollower.frame.inUse = 1;
        for (int64_t v = 0; v < 2; ++v) {
            mFollower.input[v] = mInput.Jack();
            mFollower.frame.voiceState[v] = kVoiceActive;
        }
    }
    void TearDown() override { EnvelopeFollower::Free(mFollower); }
    EnvelopeFollower mFollower;
    SignalJack mInput;
};

TEST_F(EnvelopeFollowerTest, NegativeInputSettlesAtItsMagnitude)
{
    // One unit is fs/100 = 441 samples, so the envelope has ample time to settle in 200 blocks.
    EnvelopeFollower::SetTime(mFollower, 1.0f); // 10 ms at fs/100 per unit
    mInput.Set(-0.5f);
    for (int i = 0; i < 200; ++i)
        EnvelopeFollower::Process(mFollower);
    EXPECT_NEAR(0.5f, mFollower.output[0].samples[kBlockLength - 1], 1e-5f);
    // The first sample of the last block is already settled too, on the other voice.
    EXPECT_NEAR(0.5f, mFollower.output[1].samples[0], 1e-5f);
}

TEST_F(EnvelopeFollowerTest, TimeSetsTheOnePole)
{
    EnvelopeFollower::SetTime(mFollower, 2.0f);
    EXPECT_NEAR(1.0 - std::exp(-1.0 / (2.0 * 441.0)), mFollower.smoothing, 1e-7);
    // A new rate must recompute the coefficient from the stored time: 2 units are 882 samples at
    // 44.1 kHz and 1920 at 96 kHz.
    EnvelopeFollower::SetSampleRate(mFollower, 96000.0f);
    EXPECT_NEAR(1.0 - std::exp(-1.0 / (2.0 * 960.0)), mFollower.smoothing, 1e-7);
}

TEST_F(EnvelopeFollowerTest, LongTimesMarkTheOutputAsControlRate)
{
    struct Case {
        float time;
        int64_t sourceStatic;
        int64_t expected;
    };
    // Either cause is enough: a static source marks the output even at time 5, and times of 10 and
    // 50 mark it with a source that is not static.
    for (const Case& c : {Case{5.0f, 0, 0}, Case{5.0f, 1, 1}, Case{10.0f, 0, 1}, Case{50.0f, 0, 1}}) {
        EnvelopeFollower::SetTime(mFollower, c.time);
        mInput.Jack()->staticFlag = c.sourceStatic;
        EnvelopeFollower::Process(mFollower);
        EXPECT_EQ(c.expected, mFollower.output[0].staticFlag) << c.time;
    }
}

TEST_F(EnvelopeFollowerTest, IdleVoicesAndAnUnusedModuleAreZeroedOnce)
{
    mInput.Set(1.0f);
    EnvelopeFollower::Process(mFollower);
    mFollower.frame.voiceState[1] = kVoiceIdle;
    EnvelopeFollower::Process(mFollower);
    EXPECT_EQ(0.0f, mFollower.output[1].samples[0]);
    // The follower's state is cleared along with the output, so a voice that wakes up does not
    // start from its old level.
    EXPECT_EQ(0.0f, mFollower.envelope[1]);
    EXPECT_EQ(1.0f, mFollower.output[0].samples[0]);
    mFollower.frame.inUse = 0;
    // The clear request is raised by hand; Process zeroes the output and takes the request back,
    // so the clearing is not repeated in later blocks.
    mFollower.frame.needsClear = 1;
    EnvelopeFollower::Process(mFollower);
    EXPECT_EQ(0.0f, mFollower.output[0].samples[0]);
    EXPECT_EQ(0, mFollower.frame.needsClear);
}

} // namespace
