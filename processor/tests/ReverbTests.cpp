/*
 * Drives one reverb by hand, block by block, and checks its pre-delay, tail, silence and response
 * to the sample rate. Build must come before Configure, since Init sets up the record that
 * Configure then works on, and TearDown frees whatever the last Build left. Outputs of successive
 * blocks are joined into one vector, so an index in it is the time in samples since the impulse.
 */
#include "modules/effects/Reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ondrel::Processor;

namespace {

class ReverbTest : public ::testing::Test {
protected:
    void Build(float sampleRate)
    {
        Reverb::Init(mReverb, ModuleSetUp{1, 44, 9}, Reverb::kSetUpFromEngine, sampleRate);
        mReverb.on = mReverb.clearPending = 1;
    }
    void TearDown() override { Reverb::Free(mReverb); }
    void Configure()
    {
        mReverb.selector = Reverb::kConfigureSelector;
        Reverb::Configure(mReverb);
    }
    // Left and right outputs of an impulse, `blocks` blocks long.
    std::vector<float> Impulse(int blocks, int64_t side)
    {
        std::vector<float> out;
        // Only the first sample is 1; it is cleared after the first block, so later blocks feed
        // pure silence and what still comes out is the reverb's own.
        float input[44] = {1.0f};
        for (int b = 0; b < blocks; ++b) {
            Reverb::Process(mReverb, input);
            input[0] = 0.0f;
            const float* s = mReverb.output[side].samples;
            out.insert(out.end(), s, s + 44);
        }
        return out;
    }
    static size_t FirstNonZero(const std::vector<float>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0.0f)
                return i;
        // A silent vector gives its own size, one past the last index: 30 blocks of 44 samples
        // give 1320.
        return v.size();
    }

    Reverb mReverb;
};

TEST_F(ReverbTest, ImpulseArrivesAfterThePreDelay)
{
    Build(44100.0f);
    Configure();
    EXPECT_EQ(mReverb.preDelay, 445);
    const std::vector<float> left = Impulse(200, Reverb::kLeft);
    EXPECT_EQ(FirstNonZero(left), 445u);
    double energy = 0.0;
    for (size_t i = 5000; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(left[i]));
        energy += left[i] * left[i];
    }
    EXPECT_GT(energy, 0.0); // a tail
}

TEST_F(ReverbTest, SidesShareThePreDelayAndDifferInTheirTails)
{
    Build(44100.0f);
    Configure();
    std::vector<float> both[2];
    float input[44] = {1.0f};
    for (int b = 0; b < 100; ++b) {
        Reverb::Process(mReverb, input);
        input[0] = 0.0f;
        for (int64_t side = 0; side < 2; ++side)
            both[side].insert(both[side].end(), mReverb.output[side].samples, mReverb.output[side].samples + 44);
    }
    EXPECT_EQ(both[0][445], both[1][445]);
    EXPECT_NE(both[0], both[1]);
}

TEST_F(ReverbTest, SilentUntilConfiguredAndAfterAnOffOn)
{
    Build(44100.0f);
    EXPECT_EQ(FirstNonZero(Impulse(30, Reverb::kLeft)), 30u * 44u);
    Configure();
    Impulse(30, Reverb::kLeft);
    mReverb.on = 0;
    // One block has to run while off, or Process would never see the switch at 0.
    Reverb::Process(mReverb, nullptr);
    mReverb.on = 1;
    float silence[44] = {};
    // 200 blocks are 8800 samples, far past the pre-delay of 445, so a remnant of the earlier
    // impulse has time to show.
    for (int b = 0; b < 200; ++b) {
        Reverb::Process(mReverb, silence);
        for (int64_t k = 0; k < 44; ++k)
            ASSERT_EQ(mReverb.output[Reverb::kRight].samples[k], 0.0f);
    }
}

TEST_F(ReverbTest, DelaysFollowTheSampleRate)
{
    Build(96000.0f);
    Configure();
    EXPECT_EQ(mReverb.sides[Reverb::kLeft].dampingDelay, 12067);
    // The cast truncates, so the added 0.5 rounds: 969.6 becomes 970.1, then 970.
    EXPECT_EQ(mReverb.preDelay, static_cast<int64_t>(10.1 * 96.0 + 0.5));
}

// A configured reverb whose rate changes (the host sets its rate after a preset load configured it)
// sounds as one configured at that rate: it used to keep the old rate's delays and colouring until a
// reverb level moved.
TEST_F(ReverbTest, ARateChangeRetunesAConfiguredReverb)
{
    for (const float rate : {48000.0f, 88200.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        Build(44100.0f);
        Configure();
        Reverb::SetSampleRate(mReverb, rate);
        const std::vector<float> moved = Impulse(300, Reverb::kLeft);
        Reverb::Free(mReverb);
        Build(rate);
        Configure();
        EXPECT_EQ(moved, Impulse(300, Reverb::kLeft));
        Reverb::Free(mReverb);
    }
    // TearDown frees the reverb once more, so the loop's last Free needs a Build after it.
    Build(44100.0f);
}

} // namespace
