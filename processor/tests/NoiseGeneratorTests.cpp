/*
 * Drives the noise generator through Init, SetColourAndLevel, Process and Free, without the
 * engine, and compares its samples and coefficients with values worked out here. The fixture tests
 * share one generator with three active voices; the last test builds larger ones itself and sets a
 * group render against one generator per voice. Init comes first, then colour and level, then
 * Process, which goes by the voice states as they stand at the call.
 */
#include "ModuleTestSupport.h"
#include "modules/oscillators/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Ondrel::Processor;

namespace {

class NoiseGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleSetUp setUp{3, kBlockLength, kHistoryLength};
        NoiseGenerator::Init(mNoise, setUp, NoiseGenerator::kSetUpFromEngine, 44100.0f);
        // The second flag says a clear is owed: when Process finds the generator disabled, it
        // wipes the buffers and drops the flag to 0.
        mNoise.enabled = mNoise.clearPending = 1;
        for (int64_t v = 0; v < 3; ++v)
            mNoise.voiceState[v] = kVoiceActive;
    }
    void TearDown() override { NoiseGenerator::Free(mNoise); }

    NoiseGenerator mNoise;
};

TEST_F(NoiseGeneratorTest, WhiteNoiseAtLevelOneIsTheMapTimesTwo)
{
    NoiseGenerator::SetColourAndLevel(mNoise, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(mNoise.gain, 2.0f);
    NoiseGenerator::Process(mNoise);
    // Voice 0 starts at 0.1, so the first step gives about 4 x 0.1 x 0.9 = 0.36 and the first
    // sample about (0.72 - 1) x 2 = -0.56. The map magnifies rounding differences from step to
    // step, so x stays a double and the factors keep this order.
    double x = 0.1;
    const double r4 = 4.0 * 0.9999999;
    for (int64_t k = 0; k < kBlockLength; ++k) {
        x = r4 * x * (1.0 - x);
        ASSERT_FLOAT_EQ(mNoise.output[0].samples[k], static_cast<float>(2.0 * x - 1.0) * 2.0f) << k;
    }
}

TEST_F(NoiseGeneratorTest, DarkestColourHoldsThePolesInsideTheCircle)
{
    NoiseGenerator::SetColourAndLevel(mNoise, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(mNoise.gain, 2.0f); // 4 x level, from the colour as received
    // The cap keeps the divisor 1 - e1 + f above 0: with a colour of exactly 1 the poles would sit
    // on the unit circle and the DC gain would have no finite value.
    EXPECT_FLOAT_EQ(mNoise.colour, 0.99999f);
    EXPECT_DOUBLE_EQ(mNoise.e1, 2.0 * static_cast<double>(0.99999f));
    // DC gain e0 / (1 - e1 + f) stays 1.
    EXPECT_NEAR(mNoise.e0 / (1.0 - mNoise.e1 + mNoise.f), 1.0, 1e-6);
}

TEST_F(NoiseGeneratorTest, VoicesDifferAndIdleVoicesKeepTheirBlock)
{
    NoiseGenerator::SetColourAndLevel(mNoise, 0.5f, 1.0f);
    NoiseGenerator::Process(mNoise);
    EXPECT_NE(mNoise.output[0].samples[10], mNoise.output[1].samples[10]);
    mNoise.voiceState[1] = kVoiceIdle;
    // Taken after a block rendered while active, so both values are live ones; an idle voice must
    // leave its sequence where it stopped as well as its samples.
    const float kept = mNoise.output[1].samples[5];
    const double state = mNoise.chaos[1];
    NoiseGenerator::Process(mNoise);
    EXPECT_EQ(mNoise.output[1].samples[5], kept);
    EXPECT_EQ(mNoise.chaos[1], state);
}

TEST_F(NoiseGeneratorTest, DisablingClearsTheBuffersOnce)
{
    NoiseGenerator::SetColourAndLevel(mNoise, 0.0f, 1.0f);
    NoiseGenerator::Process(mNoise);
    mNoise.enabled = 0;
    NoiseGenerator::Process(mNoise);
    // The negative indices cover the history in front of the current block, which must be silent
    // too.
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        ASSERT_EQ(mNoise.output[0].samples[k], 0.0f);
    EXPECT_EQ(mNoise.clearPending, 0);
}

// Voices render eight, two or one at a time side by side: each voice, whatever
// its neighbours, sounds bit for bit as it does alone, block after block.
TEST(NoiseVoices, EachVoiceSoundsAsItAloneWould)
{
    const auto generator = [](NoiseGenerator& noise, const std::vector<int64_t>& active) {
        ModuleSetUp setUp{kMaxVoices, kBlockLength, kHistoryLength};
        NoiseGenerator::Init(noise, setUp, NoiseGenerator::kSetUpFromEngine, 44100.0f);
        noise.enabled = 1;
        NoiseGenerator::SetColourAndLevel(noise, 0.6f, 0.8f);
        for (int64_t v : active)
            noise.voiceState[v] = kVoiceActive;
    };
    std::vector<int64_t> all(kMaxVoices);
    for (int64_t v = 0; v < kMaxVoices; ++v)
        all[static_cast<size_t>(v)] = v;
    // Every voice (four groups of eight); eleven with idle voices between
    // (a group of eight, a pair, one alone); nine; three; one.
    const std::vector<std::vector<int64_t>> sets = {
        all, {0, 2, 3, 5, 8, 13, 14, 20, 21, 27, 31}, {1, 4, 6, 7, 9, 10, 11, 12, 30}, {5, 6, 17}, {19}};
    for (const std::vector<int64_t>& active : sets) {
        NoiseGenerator together;
        generator(together, active);
        std::vector<NoiseGenerator> alone(active.size());
        for (size_t k = 0; k < active.size(); ++k)
            generator(alone[k], {active[k]});
        // Later blocks show that the state carried from block to block does not depend on the
        // grouping either.
        for (int block = 0; block < 3; ++block) {
            NoiseGenerator::Process(together);
            for (size_t k = 0; k < active.size(); ++k) {
                NoiseGenerator::Process(alone[k]);
                // The lone generator plays the same voice number, because voices differ in their
                // sequences and another number would not match.
                const int64_t v = active[k];
                for (int64_t i = 0; i < kBlockLength; ++i)
                    ASSERT_EQ(together.output[v].samples[i], alone[k].output[v].samples[i])
                        << active.size() << " voices, voice " << v << ", block " << block << ", sample " << i;
            }
        }
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            if (std::find(active.begin(), active.end(), v) == active.end()) {
                EXPECT_EQ(together.output[v].samples[0], 0.0f) << "idle voice " << v;
            }
        }
        NoiseGenerator::Free(together);
        for (NoiseGenerator& one : alone)
            NoiseGenerator::Free(one);
    }
}

} // namespace
