#include "ModuleTestSupport.h"
#include "modules/Vca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
        float s = mVca.am2State[0];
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
        EXPECT_TRUE(std::isfinite(mVca.am2State[0])) << cv;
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

} // namespace
