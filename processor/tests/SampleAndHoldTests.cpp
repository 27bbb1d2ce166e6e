// The sample and hold: its internal clock, both-edge sampling with
// hysteresis, and a shared input.
#include "ModuleTestSupport.h"
#include "modules/control/SampleAndHold.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class SampleAndHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleAndHold::Init(mSh, ModuleSetUp{2, kBlockLength, kHistoryLength}, 44100.0f);
        SampleAndHold::SetSampleRate(mSh, 44100.0f); // as the engine does right after construction
        mSh.frame.inUse = 1;
        mSh.heldInUse = 1;
        for (int64_t v = 0; v < 2; ++v) {
            mSh.input[v] = mInput.Jack();
            mSh.frame.voiceState[v] = kVoiceActive;
        }
    }
    void TearDown() override { SampleAndHold::Free(mSh); }
    // Level 1 and 10 toggles a second; the clock input patched on every voice.
    void PatchClock()
    {
        SampleAndHold::Configure(mSh, 10.0f, 1.0f);
        for (int64_t v = 0; v < 2; ++v)
            mSh.clockInput[v] = mClock.Jack();
    }
    SampleAndHold mSh;
    SignalJack mInput;
    SignalJack mClock;
};

TEST_F(SampleAndHoldTest, FiveHertzRateSamplesTenTimesASecond)
{
    // The engine sends 2 x RATE_SAMPLE_HOLD toggles per second.
    // The voices' clocks are staggered by 100 samples.
    EXPECT_EQ(100.0f, mSh.clockPhase[1] - mSh.clockPhase[0]);
    // The engine sends 2 x RATE_SAMPLE_HOLD toggles per second.
    SampleAndHold::Configure(mSh, 2.0f * 5.0f, 1.0f);
    mSh.clockInUse = 1;
    int64_t n = 0;
    auto block = [&] {
        const int64_t start = n;
        mInput.Next([&](int64_t k) { return static_cast<float>(start + k); }); // every sample distinct
        SampleAndHold::Process(mSh);
        n += kBlockLength;
    };
    block(); // the clock starts low: its first sample takes the input once
    int clockEdges = 0, rising = 0, heldChanges = 0;
    float lastClock = mSh.clock[0].samples[kBlockLength - 1];
    float lastHeld = mSh.heldValue[0];
    while (n < 44100 + 4 * kBlockLength) { // one second and a little
        block();
        for (int64_t k = 0; k < kBlockLength; ++k) {
            const float c = mSh.clock[0].samples[k];
            if (c != lastClock) {
                ++clockEdges;
                rising += c > lastClock ? 1 : 0;
            }
            lastClock = c;
        }
        heldChanges += mSh.heldValue[0] != lastHeld ? 1 : 0;
        lastHeld = mSh.heldValue[0];
    }
    EXPECT_EQ(10, clockEdges);
    EXPECT_EQ(5, rising); // a 5 Hz square
    EXPECT_EQ(10, heldChanges);
}

TEST_F(SampleAndHoldTest, ClockEdgesSampleOnlyBeyondTheHysteresis)
{
    PatchClock();
    struct Step {
        float clock, input, expectedHeld;
    };
    const Step steps[] = {
        {0.45f, 1.0f, 0.0f}, {0.41f, 2.0f, 0.0f}, {0.49f, 3.0f, 0.0f}, // wandering inside: nothing
        {0.3f, 4.0f, 4.0f},                                              // falls below 0.4: sampled
        {0.45f, 5.0f, 4.0f}, {0.39f, 6.0f, 4.0f},                        // already low
        {0.6f, 7.0f, 7.0f},                                              // rises above 0.5: sampled
        {0.45f, 8.0f, 7.0f},
    };
    for (const Step& s : steps) {
        mClock.Set(s.clock);
        mInput.Set(s.input);
        SampleAndHold::Process(mSh);
        EXPECT_EQ(s.expectedHeld, mSh.heldValue[0]) << s.clock << " " << s.input;
    }
    EXPECT_EQ(mClock.Jack()->staticFlag, mSh.held[0].staticFlag);
}

TEST_F(SampleAndHoldTest, LevelScalesTheSmoothedValue)
{
    PatchClock();
    SampleAndHold::Configure(mSh, 10.0f, 0.5f);
    mClock.Set(0.0f);
    mInput.Set(0.8f);
    for (int i = 0; i < 100; ++i)
        SampleAndHold::Process(mSh);
    EXPECT_NEAR(0.4f, mSh.held[0].samples[kBlockLength - 1], 1e-5f);
}

TEST_F(SampleAndHoldTest, ASharedInputIsComputedOnceForAllVoices)
{
    PatchClock();
    mInput.Jack()->sharedFlag = 1;
    mSh.input[1] = nullptr; // voice 1 reads voice 0's source
    mClock.Set(0.0f);
    mInput.Set(0.7f);
    SampleAndHold::Process(mSh);
    EXPECT_EQ(1, mSh.held[0].sharedFlag);
    EXPECT_EQ(0.7f, mSh.heldValue[0]);
    EXPECT_EQ(0.0f, mSh.heldValue[1]);
}

TEST_F(SampleAndHoldTest, AnIdleVoiceIsZeroedAndForgetsItsValue)
{
    PatchClock();
    mClock.Set(0.0f);
    mInput.Set(0.7f);
    SampleAndHold::Process(mSh);
    mSh.frame.voiceState[0] = kVoiceIdle;
    SampleAndHold::Process(mSh);
    EXPECT_EQ(0.0f, mSh.heldValue[0]);
    EXPECT_EQ(0.0f, mSh.held[0].samples[0]);
    EXPECT_EQ(0, mSh.clockLow[0]);
    EXPECT_EQ(0.7f, mSh.heldValue[1]);
}

} // namespace
