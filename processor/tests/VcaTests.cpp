#include "ModuleTestSupport.h"
#include "modules/mixers/Vca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class VcaRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vca::Init(mVca, 3, kBlockLength, kHistoryLength, 44100.0f);
        mVca.inUse = 1;
        mVca.voiceState[0] = kVoiceActive;
        mVca.audio1[0] = mAudio.Jack();
        mVca.audio1Amount = 1.0f;
    }
    void TearDown() override { Vca::Free(mVca); }
    float Settle(int blocks = 100)
    {
        for (int b = 0; b < blocks; ++b)
            Vca::Process(mVca);
        return mVca.output[0].samples[kBlockLength - 1];
    }

    Vca mVca;
    SignalJack mAudio{1.0f};
    SignalJack mLinear, mExponential;
};

TEST_F(VcaRig, NoModulationCableMeansSilence)
{
    mVca.am1Amount = mVca.am2Amount = 1.0f;
    EXPECT_EQ(Settle(), 0.0f);
}

TEST_F(VcaRig, ExponentialHalfSettlesAtOneTenThousandth)
{
    mExponential.Set(0.5f);
    mVca.am2[0] = mExponential.Jack();
    mVca.am2Amount = 1.0f;
    Vca::Process(mVca);
    // A 1 ms one-pole from 0: after one block (1 ms) about 1 - 1/e.
    EXPECT_NEAR(mVca.output[0].samples[kBlockLength - 1], 1e-4 * (1.0 - std::exp(-44.0 / 44.1)), 2e-6);
    EXPECT_NEAR(Settle(), 1e-4f, 1e-7f);
}

// A gain glide at its fixed point is filled for as long as its input holds:
// each sample must still be the glide's, also where the input steps
// mid-block after a long hold, alone and added to a linear gain.
TEST_F(VcaRig, HeldExponentialGainFollowsTheGlide)
{
    mVca.am2[0] = mExponential.Jack();
    mVca.am2Amount = 0.8f;
    for (const bool withLinear : {false, true}) {
        mLinear.Set(0.25f);
        mVca.am1[0] = withLinear ? mLinear.Jack() : nullptr;
        mVca.am1Amount = withLinear ? 1.0f : 0.0f;
        float s = mVca.am2Glides.state[0];
        for (int block = 0; block < 400; ++block) {
            // Holds of many blocks, then steps at a block's start, middle and end.
            const int64_t step = block % 100 == 99 ? (block / 100) * 21 % kBlockLength : kBlockLength;
            const float before = 0.4f + 0.1f * static_cast<float>(block / 100);
            const float after = before + 0.1f;
            mExponential.Next([&](int64_t i) { return i < step ? before : after; });
            Vca::Process(mVca);
            for (int64_t i = 0; i < kBlockLength; ++i) {
                const double x = i < step ? before : after;
                const double exponent = std::clamp(x * mVca.am2Amount * Vca::kExpScale - Vca::kExpScale,
                    -Vca::kExpLimit, Vca::kExpLimit);
                s += (static_cast<float>(std::exp2(exponent)) - s) * mVca.smoothing;
                const float gain = withLinear ? 0.25f + s : s;
                ASSERT_EQ(mVca.output[0].samples[i], gain)
                    << "linear " << withLinear << " block " << block << " sample " << i;
            }
        }
    }
}

// A held input keeps its gain's target from block to block, but only for
// the amount it was taken with: a new amount moves the gain at once.
TEST_F(VcaRig, NewAmountMovesAHeldExponentialGain)
{
    mExponential.Set(0.5f);
    mVca.am2[0] = mExponential.Jack();
    mVca.am2Amount = 1.0f;
    EXPECT_NEAR(Settle(), 1e-4f, 1e-7f);
    mVca.am2Amount = 0.75f; // 10^(8 (0.375 - 1))
    EXPECT_NEAR(Settle(), 1e-5f, 1e-8f);
    mVca.am2Amount = 1.0f;
    EXPECT_NEAR(Settle(), 1e-4f, 1e-7f);
}

TEST_F(VcaRig, LinearAndExponentialGainsAdd)
{
    mLinear.Set(0.5f);
    mExponential.Set(1.0f);
    mVca.am1[0] = mLinear.Jack();
    mVca.am2[0] = mExponential.Jack();
    mVca.am1Amount = mVca.am2Amount = 1.0f;
    EXPECT_NEAR(Settle(), 1.5f, 1e-5f);
}

TEST_F(VcaRig, BothAudioInputsAreMixedWithTheirAmounts)
{
    SignalJack second(0.5f);
    mVca.audio2[0] = second.Jack();
    mVca.audio1Amount = 0.5f;
    mVca.audio2Amount = 2.0f;
    mLinear.Set(1.0f);
    mVca.am1[0] = mLinear.Jack();
    mVca.am1Amount = 1.0f;
    EXPECT_FLOAT_EQ(Settle(2), 1.5f);
}

TEST_F(VcaRig, HugeControlVoltageStaysFinite)
{
    for (float cv : {1e5f, -1e5f, 40.0f}) {
        mExponential.Set(cv);
        mVca.am2[0] = mExponential.Jack();
        mVca.am2Amount = 1.0f;
        const float out = Settle(3);
        EXPECT_TRUE(std::isfinite(out)) << cv;
        EXPECT_TRUE(std::isfinite(mVca.am2Glides.state[0])) << cv;
    }
}

TEST_F(VcaRig, VoiceGoingSilentLeavesAZeroBuffer)
{
    mLinear.Set(1.0f);
    mVca.am1[0] = mLinear.Jack();
    mVca.am1Amount = 1.0f;
    Settle(3);
    mVca.voiceState[0] = kVoiceIdle;
    Vca::Process(mVca);
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(mVca.output[0].samples[k], 0.0f);
    EXPECT_EQ(mVca.rendering[0], 0);
}

// A run of still blocks leaves the first voice's block out where
// FirstVoiceRestsOn holds: ProcessFirstVoice, after a rest decided for the
// voice, must then leave every field it writes and the output as they were,
// and must change one of them wherever any of its conditions fails.
TEST_F(VcaRig, FirstVoiceRestsOnExactlyWhereADecidedRestChangesNothing)
{
    struct Case {
        const char* name;
        int64_t state;
        int64_t mayRest, resting, rendering, restDecided;
        bool restsOn;
    };
    const Case cases[] = {
        {"resting on", kVoiceActive, 1, 1, 0, 0, true},
        {"idle", kVoiceIdle, 1, 1, 0, 0, false},
        {"may not rest", kVoiceActive, 0, 1, 0, 0, false},
        {"not resting yet", kVoiceActive, 1, 0, 0, 0, false},
        {"still rendering", kVoiceActive, 1, 1, 1, 0, false},
        {"a rest already decided", kVoiceActive, 1, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        mVca.voiceState[0] = c.state;
        mVca.mayRest[0] = c.mayRest;
        mVca.resting[0] = c.resting;
        mVca.rendering[0] = c.rendering;
        mVca.restDecided[0] = c.restDecided;
        std::fill(mVca.output[0].samples - kHistoryLength, mVca.output[0].samples + kBlockLength, 0.25f);
        EXPECT_EQ(Vca::FirstVoiceRestsOn(mVca), c.restsOn) << c.name;
        mVca.restDecided[0] = 1;
        Vca::ProcessFirstVoice(mVca);
        bool same = mVca.resting[0] == c.resting && mVca.rendering[0] == c.rendering
            && mVca.restDecided[0] == c.restDecided;
        for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
            same = same && mVca.output[0].samples[k] == 0.25f;
        EXPECT_EQ(same, c.restsOn) << c.name;
    }
}

// Voices glide their gains four to a group: each voice must come out bit
// for bit as from a VCA of that voice alone (a group of one). The voices of
// a group mix held inputs (glides at their fixed points, filled in runs),
// inputs that step at different samples, inputs that move every sample,
// voices without one or both inputs, voices at rest, one voice going quiet
// and coming back mid-way, and a padded last group; both inputs run
// exponential and one of them also linear.
TEST(VcaVoicesTogether, SoundAsEachVoiceAlone)
{
    for (const int64_t am1Exponential : {0, 1}) {
        for (const int64_t voices : {1, 3, 4, 5, 31, 32}) {
            const auto count = static_cast<size_t>(voices);
            Vca together;
            std::vector<Vca> alone(count);
            std::vector<SignalJack> audio(count), lin(count), exp(count);
            Vca::Init(together, voices, kBlockLength, kHistoryLength, 44100.0f);
            for (Vca& one : alone)
                Vca::Init(one, 1, kBlockLength, kHistoryLength, 44100.0f);
            const auto setUp = [&](Vca& vca, int64_t slot, int64_t v) {
                vca.inUse = 1;
                vca.am1Exponential = am1Exponential;
                vca.audio1Amount = 0.9f;
                vca.am1Amount = 0.7f;
                vca.am2Amount = 1.1f;
                vca.audio1[slot] = audio[static_cast<size_t>(v)].Jack();
                if (v % 3 != 1)
                    vca.am1[slot] = lin[static_cast<size_t>(v)].Jack();
                if (v % 4 != 2)
                    vca.am2[slot] = exp[static_cast<size_t>(v)].Jack();
            };
            for (int64_t v = 0; v < voices; ++v) {
                setUp(together, v, v);
                setUp(alone[static_cast<size_t>(v)], 0, v);
            }
            const auto state = [&](int64_t v, int64_t block) {
                if (v % 7 == 5)
                    return kVoiceIdle;
                if (v == voices - 1 && block >= 8 && block < 10)
                    return kVoiceIdle; // quiet for two blocks, then sounding again
                return kVoiceActive;
            };
            for (int64_t block = 0; block < 30; ++block) {
                for (int64_t v = 0; v < voices; ++v) {
                    const auto k = static_cast<float>(v);
                    const auto start = static_cast<float>(block * kBlockLength);
                    audio[static_cast<size_t>(v)].Next(
                        [&](int64_t i) { return std::sin(0.02f * (k + 1.0f) * (start + static_cast<float>(i))); });
                    lin[static_cast<size_t>(v)].Next([&](int64_t i) { return 0.3f + 0.01f * k; });
                    exp[static_cast<size_t>(v)].Next([&](int64_t i) {
                        const float t = start + static_cast<float>(i);
                        switch (v % 3) {
                        case 0: // held, with a step at a sample of its own every 200 samples
                            return 0.5f + 0.1f * std::floor((t + 17.0f * k) / 200.0f);
                        case 1: // moving every sample
                            return 0.8f + 0.2f * std::sin(0.01f * t + k);
                        default: // held throughout
                            return 0.6f;
                        }
                    });
                    together.voiceState[v] = state(v, block);
                    alone[static_cast<size_t>(v)].voiceState[0] = state(v, block);
                }
                Vca::Process(together);
                for (Vca& one : alone)
                    Vca::Process(one);
                for (int64_t v = 0; v < voices; ++v) {
                    const Vca& one = alone[static_cast<size_t>(v)];
                    ASSERT_EQ(together.am2Glides.state[v], one.am2Glides.state[0]);
                    for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                        ASSERT_EQ(together.output[v].samples[i], one.output[0].samples[i])
                            << "exponential " << am1Exponential << " voices " << voices << " voice " << v
                            << " block " << block << " sample " << i;
                }
            }
            EXPECT_NE(together.output[0].samples[0], 0.0f);
            Vca::Free(together);
            for (Vca& one : alone)
                Vca::Free(one);
        }
    }
}

} // namespace
