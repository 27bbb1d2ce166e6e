// The delay line and the stereo delay: read positions, limits, tempo
// divisions, glides, and a rate change that reuses the lines' room.
#include "modules/effects/DelayLine.h"
#include "modules/effects/StereoDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace Ondrel::Processor;

namespace {

// A line with one impulse written `age` samples before the newest sample.
class ImpulseLine : public ::testing::Test {
protected:
    void Build(int64_t mode, int64_t age, float rate = 44100.0f)
    {
        DelayLine::Init(mLine, rate, 1000.0f, mode);
        DelayLine::Write(mLine, 1.0f);
        for (int64_t i = 0; i < age; ++i)
            DelayLine::Write(mLine, 0.0f);
    }
    void TearDown() override { DelayLine::Free(mLine); }
    DelayLine mLine;
};

TEST_F(ImpulseLine, PlainReadTruncatesToWholeSamples)
{
    Build(DelayLine::kPlain, 66);
    EXPECT_EQ(1.0f, DelayLine::Read(mLine, 1.5f)); // trunc(1.5 x 44.1) = 66
    EXPECT_EQ(0.0f, DelayLine::Read(mLine, 1.49f));
    EXPECT_EQ(0.0f, DelayLine::Read(mLine, 1.52f));
}

TEST_F(ImpulseLine, QuadraticReadIsOneSampleLater)
{
    Build(DelayLine::kQuadratic, 66);
    // D = 65 with t = 0 lands on the sample at D + 1.
    EXPECT_NEAR(1.0f, DelayLine::Read(mLine, 65.0f / 44.1f), 1e-4f);
    // Halfway between D + 1 and D + 2: the Lagrange weight of the middle point.
    const float halfway = DelayLine::Read(mLine, 64.5f / 44.1f);
    EXPECT_NEAR(0.375f, halfway, 1e-3f);
}

TEST_F(ImpulseLine, ReadsAcrossTheWrapOfTheDoubledBuffer)
{
    Build(DelayLine::kPlain, 0);
    // Past one turn of the buffer every read is still one index; times
    // beyond the line read its oldest sample.
    for (int64_t i = 0; i < mLine.n + 10; ++i)
        DelayLine::Write(mLine, static_cast<float>(i));
    EXPECT_EQ(static_cast<float>(mLine.n + 9), DelayLine::Read(mLine, 0.0f));
    EXPECT_EQ(static_cast<float>(mLine.n + 9 - 100), DelayLine::Read(mLine, 100.0f / 44.1f + 1e-4f));
    EXPECT_EQ(static_cast<float>(10), DelayLine::Read(mLine, 1e9f)); // N - 1 back at most
}

TEST_F(ImpulseLine, NonFiniteAndNegativeTimesReadTheNewestSample)
{
    Build(DelayLine::kQuadratic, 0);
    for (float ms : {-5.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(std::isfinite(DelayLine::Read(mLine, ms))) << ms;
}

TEST(DelayLine, RateChangeRecomputesTheLengthInTheSameRoom)
{
    DelayLine line;
    DelayLine::Init(line, 44100.0f, 3010.0f, DelayLine::kPlain);
    const float* storage = line.samples.get();
    EXPECT_EQ(132741, line.n); // trunc(44100 x 3.01)
    DelayLine::Write(line, 1.0f);
    DelayLine::SetUp(line, 96000.0f);
    EXPECT_EQ(storage, line.samples.get());
    EXPECT_EQ(288960, line.n);
    EXPECT_EQ(0.0f, DelayLine::Read(line, 0.0f)); // cleared
    EXPECT_EQ(line.n, line.last);
    EXPECT_EQ(0, line.writeB);
    // A rate above the supported range is held within the room made at construction.
    DelayLine::SetUp(line, 192000.0f);
    EXPECT_EQ(storage, line.samples.get());
    EXPECT_LE(2 * line.n, line.capacity);
    DelayLine::Write(line, 2.0f);
    EXPECT_EQ(0.0f, DelayLine::Read(line, 3000.0f));
    DelayLine::Free(line);
}

TEST(DelayLine, SetUpClearsWhatWasWrittenWhateverTheRatesBetween)
{
    // Rate written at, then the rate of the set-up that must leave the line silent.
    const std::pair<float, float> kRates[] = {{44100.0f, 44100.0f}, {96000.0f, 44100.0f}, {44100.0f, 96000.0f}};
    for (const auto& [written, next] : kRates) {
        DelayLine line;
        DelayLine::Init(line, written, 10.0f, DelayLine::kPlain);
        DelayLine::SetUp(line, next); // nothing written yet
        DelayLine::SetUp(line, written);
        for (int64_t i = 0; i < 3 * line.n + 7; ++i)
            DelayLine::Write(line, 1.0f + static_cast<float>(i));
        DelayLine::SetUp(line, next);
        int64_t nonZero = 0;
        for (int64_t i = 0; i < line.size; ++i)
            nonZero += line.samples[i] != 0.0f ? 1 : 0;
        EXPECT_EQ(0, nonZero) << written << " then " << next;
        DelayLine::Write(line, 5.0f);
        EXPECT_EQ(5.0f, DelayLine::Read(line, 0.0f));
        EXPECT_EQ(0.0f, DelayLine::Read(line, 9.0f));
        DelayLine::Free(line);
    }
}

class StereoDelayTest : public ::testing::Test {
protected:
    void SetUp() override { StereoDelay::Init(mDelay, 44100.0f); }
    void TearDown() override { StereoDelay::Free(mDelay); }
    void Apply() { StereoDelay::Update(mDelay, mParameters, StereoDelay::kUpdateSettings); }
    StereoDelay mDelay;
    StereoDelayParameters mParameters;
};

TEST_F(StereoDelayTest, FeedbackIsLimitedBelowOne)
{
    mParameters.feedbackLeft = 1.2f;
    mParameters.feedbackRight = std::numeric_limits<float>::quiet_NaN();
    Apply();
    EXPECT_FLOAT_EQ(0.99f, mDelay.feedbackTargetLeft);
    EXPECT_FLOAT_EQ(0.99f, mDelay.feedbackTargetRight);
}

TEST_F(StereoDelayTest, TimesFollowTheKnobOrTheTempoDivision)
{
    struct Case {
        int64_t sync;
        float tempo;
        int64_t division;
        float knob;
        float expected;
    };
    const Case cases[] = {
        {0, 120.0f, 2, 333.0f, 333.0f},    // free: the knob
        {1, 120.0f, 2, 333.0f, 1000.0f},   // two beats
        {1, 120.0f, -4, 333.0f, 125.0f},   // a quarter beat
        {1, 30.0f, 8, 333.0f, 3000.0f},    // 16 s cut to the longest time
        {1, 0.0f, 2, 333.0f, 333.0f},      // no tempo: the knob
        {0, 120.0f, 1, 5000.0f, 3000.0f},  // knob beyond the longest time
    };
    for (const Case& c : cases) {
        mParameters.syncOn = c.sync;
        mParameters.tempo = c.tempo;
        mParameters.divisionLeft = mParameters.divisionRight = c.division;
        mParameters.timeLeft = mParameters.timeRight = c.knob;
        Apply();
        EXPECT_FLOAT_EQ(c.expected, mDelay.timeTargetLeft) << c.tempo << " " << c.division;
        EXPECT_FLOAT_EQ(c.expected, mDelay.timeTargetRight) << c.tempo << " " << c.division;
    }
    EXPECT_EQ(0, StereoDelay::Update(mDelay, mParameters, 21)); // other codes do nothing
}

// A new delay's first settings, and settings that land (a load), stand at once; a knob moved
// while the delay runs glides its time (one 10000th of the way a sample) and follows wet and
// feedback within a few samples.
TEST_F(StereoDelayTest, SettingsLandAtOnceAndKnobMovesGlide)
{
    std::vector<float> zeros(10000, 0.0f), left(10000, 0.0f), right(10000, 0.0f);
    const auto run = [&](int64_t count) {
        StereoDelay::ProcessMono(mDelay, zeros.data(), left.data(), right.data(), count);
    };
    const auto set = [&](float ms, float wet, float feedback) {
        mParameters.timeLeft = mParameters.timeRight = ms;
        mParameters.wet = wet;
        mParameters.feedbackLeft = mParameters.feedbackRight = feedback;
        Apply();
    };
    set(100.0f, 0.5f, 0.3f); // a new delay's first settings
    run(1);
    EXPECT_EQ(100.0f, mDelay.timeLeft);
    EXPECT_EQ(100.0f, mDelay.timeRight);
    EXPECT_EQ(0.5f, mDelay.wet);
    EXPECT_EQ(0.3f, mDelay.feedbackLeft);

    set(1000.0f, 0.2f, 0.6f); // knobs moved
    run(10000);
    EXPECT_NEAR(0.632f, (mDelay.timeLeft - 100.0f) / 900.0f, 0.002f);
    EXPECT_FLOAT_EQ(0.2f, mDelay.wet);
    EXPECT_FLOAT_EQ(0.6f, mDelay.feedbackRight);

    set(40.0f, 0.7f, -0.5f); // a load
    StereoDelay::Land(mDelay);
    run(1);
    EXPECT_EQ(40.0f, mDelay.timeLeft);
    EXPECT_EQ(40.0f, mDelay.timeRight);
    EXPECT_EQ(0.7f, mDelay.wet);
    EXPECT_EQ(-0.5f, mDelay.feedbackLeft);
    EXPECT_EQ(-0.5f, mDelay.feedbackRight);
}

TEST_F(StereoDelayTest, WetZeroLeavesTheOutputsWhileTheLinesFill)
{
    mParameters.wet = 0.0f;
    mParameters.timeLeft = mParameters.timeRight = 1.0f;
    mDelay.wet = 0.0f;
    Apply();
    std::vector<float> in(441, 0.5f), left(441, 0.25f), right(441, -0.25f);
    StereoDelay::ProcessMono(mDelay, in.data(), left.data(), right.data(), 441);
    for (size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(0.25f, left[i]);
        ASSERT_EQ(-0.25f, right[i]);
    }
    EXPECT_EQ(0.5f, DelayLine::Read(mDelay.left, 0.0f));
}

TEST_F(StereoDelayTest, InPlaceStereoEchoesEachSideAtItsOwnTime)
{
    mParameters.wet = 1.0f;
    mParameters.timeLeft = 1.5f;  // 66 samples
    mParameters.timeRight = 3.0f; // 132 samples
    mDelay.timeLeft = 1.5f;
    mDelay.timeRight = 3.0f;
    Apply();
    std::vector<float> left(200, 0.0f), right(200, 0.0f);
    left[0] = 1.0f;
    right[0] = -1.0f;
    StereoDelay::ProcessStereo(mDelay, left.data(), right.data(), left.data(), right.data(), 200);
    // Read before the write: the echo of sample 0 comes out at sample D + 1.
    EXPECT_EQ(1.0f, left[0]);
    EXPECT_NEAR(1.0f, left[67], 1e-6f);
    EXPECT_NEAR(-1.0f, right[133], 1e-6f);
    EXPECT_EQ(0.0f, left[133]);
}

TEST_F(StereoDelayTest, SampleRateChangeClearsWithoutNewRoom)
{
    const float* storage = mDelay.left.samples.get();
    std::vector<float> in(100, 1.0f), left(100), right(100);
    StereoDelay::ProcessMono(mDelay, in.data(), left.data(), right.data(), 100);
    StereoDelay::SetSampleRate(mDelay, 96000.0f);
    EXPECT_EQ(storage, mDelay.left.samples.get());
    EXPECT_EQ(0.0f, DelayLine::Read(mDelay.left, 0.0f));
    EXPECT_NEAR(1.0 - std::exp(-1.0 / (0.000003 * 96000.0)), mDelay.smoothing, 1e-6);
}

} // namespace
