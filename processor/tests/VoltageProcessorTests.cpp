#include "ModuleTestSupport.h"
#include "modules/mixers/VoltageProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class VoltageProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mControl.voiceCount = 2;
        mControl.blockLength = kBlockLength;
        mControl.historyLength = kHistoryLength;
        VoltageProcessor::Init(mVp, mControl, VoltageProcessor::kSetUpFromEngine, 44100.0f);
        mControl.voiceState = kVoiceActive;
        for (int64_t v = 0; v < 2; ++v) {
            mControl.voice = v;
            VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateVoiceState);
        }
    }
    void TearDown() override { VoltageProcessor::Free(mVp); }

    void SetUnit(int64_t unit, float level, bool invert, float modulation, bool link)
    {
        mControl.unit = unit;
        mControl.level = level;
        mControl.invert = invert ? 1 : 0;
        VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateMix);
        mControl.value = modulation;
        VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateModulation);
        mControl.value = link ? 1.0f : 0.0f;
        VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateLink);
    }
    void Patch(int64_t unit, JackRecord* jack)
    {
        for (auto& slot : mVp.input[unit])
            slot = jack;
    }
    void Run(int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            VoltageProcessor::Process(mVp);
    }

    VoltageProcessorControl mControl;
    VoltageProcessor mVp;
};

TEST_F(VoltageProcessorTest, LinkedUnitAddsIntoTheChainHead)
{
    SignalJack in0(0.5f);
    SignalJack in1(-0.25f);
    SetUnit(0, 0.8f, false, 0.0f, false);
    SetUnit(1, 0.4f, false, 0.0f, true);
    Patch(0, in0.Jack());
    Patch(1, in1.Jack());
    mVp.inUse[0] = 1;
    EXPECT_TRUE(VoltageProcessor::IsNeeded(mVp, 1));
    Run(200);
    EXPECT_NEAR(mVp.output[0][1].samples[20], 0.5f * 0.8f + -0.25f * 0.4f, 1e-5f);
    EXPECT_NEAR(mVp.output[1][1].samples[20], -0.25f * 0.4f, 1e-5f); // its own contribution only
}

TEST_F(VoltageProcessorTest, InvertedUnitNeverGivesAPositiveGain)
{
    SignalJack in(1.0f);
    SignalJack mod(-3.0f);
    SetUnit(0, 0.5f, true, 1.0f, false);
    Patch(0, in.Jack());
    for (auto& slot : mVp.modulation[0])
        slot = mod.Jack();
    mVp.inUse[0] = 1;
    for (float m : {-3.0f, -0.5f, 0.0f, 0.7f, 5.0f}) {
        mod.Set(m);
        Run(100);
        for (int64_t k = 0; k < kBlockLength; ++k)
            ASSERT_LE(mVp.output[0][0].samples[k], 0.0f) << m;
    }
    EXPECT_NEAR(mVp.output[0][0].samples[30], -(0.5f + 5.0f), 1e-3f);
}

TEST_F(VoltageProcessorTest, InvertGlidesInsteadOfJumping)
{
    SignalJack in(1.0f);
    SetUnit(0, 1.0f, false, 0.0f, false);
    Patch(0, in.Jack());
    mVp.inUse[0] = 1;
    Run(50);
    SetUnit(0, 1.0f, true, 0.0f, false);
    Run(1);
    const float* out = mVp.output[0][0].samples;
    EXPECT_GT(out[0], 0.8f);           // first sample still near +1
    EXPECT_LT(out[kBlockLength - 1], 0.0f);
    for (int64_t k = 1; k < kBlockLength; ++k)
        ASSERT_LT(out[k], out[k - 1]);
}

TEST_F(VoltageProcessorTest, LagSmoothsAndSilentVoicesStayUntouched)
{
    SignalJack in(0.0f);
    SetUnit(0, 1.0f, false, 0.0f, false);
    mControl.value = 10.0f;
    VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateLag);
    Patch(0, in.Jack());
    mVp.inUse[0] = 1;
    Run(10);
    in.Set(1.0f);
    Run(1);
    EXPECT_LT(mVp.output[0][0].samples[kBlockLength - 1], 0.2f); // 1 ms into a 10 ms lag
    Run(300);
    EXPECT_NEAR(mVp.output[0][0].samples[0], 1.0f, 1e-3f);

    mControl.voice = 0;
    mControl.voiceState = kVoiceIdle;
    VoltageProcessor::Update(mVp, mControl, VoltageProcessor::kUpdateVoiceState);
    Run(1);
    EXPECT_EQ(mVp.output[0][0].samples[1], 0.0f); // cleared once, then left alone
    EXPECT_EQ(mVp.output[0][0].staticFlag, 1);
}

} // namespace

// Each voice's lag follows its own input alone, whatever the voices beside
// it: rendered with every listed voice active (groups that fill and groups
// that do not, idle voices between) and again with that voice the only
// active one, every sample is the same.
TEST(VoltageProcessorLag, EachVoiceFollowsItsOwnInput)
{
    constexpr int64_t kVoices = 11;
    const bool activeSets[][kVoices] = {
        {true, true, true, true, true, true, true, true, true, true, true},
        {true, false, true, true, false, true, true, false, false, true, false},
        {false, false, false, true, false, false, false, false, false, false, false},
    };
    // The voice's input at block b, sample i: a step, a ramp and a level per voice.
    const auto input = [](int64_t v, int b, int64_t i) {
        return (b >= 3 ? 1.0f : -0.5f) * static_cast<float>(v + 1) * 0.1f + 0.001f * static_cast<float>(i);
    };
    constexpr int kBlocks = 12;
    const auto render = [&](const bool* active, std::vector<float>& out) {
        VoltageProcessorControl control;
        control.voiceCount = kVoices;
        control.blockLength = kBlockLength;
        control.historyLength = kHistoryLength;
        VoltageProcessor vp;
        VoltageProcessor::Init(vp, control, VoltageProcessor::kSetUpFromEngine, 44100.0f);
        for (int64_t v = 0; v < kVoices; ++v) {
            control.voice = v;
            control.voiceState = active[v] ? kVoiceActive : kVoiceIdle;
            VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateVoiceState);
        }
        control.unit = 0;
        control.level = 1.0f;
        VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateMix);
        control.value = 5.0f;
        VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateLag);
        std::vector<SignalJack> jacks(kVoices);
        for (int64_t v = 0; v < kVoices; ++v)
            vp.input[0][v] = jacks[static_cast<size_t>(v)].Jack();
        vp.inUse[0] = 1;
        out.assign(static_cast<size_t>(kVoices * kBlocks * kBlockLength), 0.0f);
        for (int b = 0; b < kBlocks; ++b) {
            for (int64_t v = 0; v < kVoices; ++v)
                jacks[static_cast<size_t>(v)].Next([&](int64_t i) { return input(v, b, i); });
            VoltageProcessor::Process(vp);
            for (int64_t v = 0; v < kVoices; ++v) {
                if (active[v])
                    std::copy_n(vp.output[0][v].samples, kBlockLength,
                        out.begin() + (v * kBlocks + b) * kBlockLength);
            }
        }
        VoltageProcessor::Free(vp);
    };
    for (const auto& active : activeSets) {
        std::vector<float> together;
        render(active, together);
        for (int64_t v = 0; v < kVoices; ++v) {
            if (!active[v])
                continue;
            bool alone[kVoices] = {};
            alone[v] = true;
            std::vector<float> single;
            render(alone, single);
            for (int64_t k = 0; k < kBlocks * kBlockLength; ++k) {
                const size_t at = static_cast<size_t>(v * kBlocks * kBlockLength + k);
                ASSERT_EQ(together[at], single[at]) << "voice " << v << " sample " << k;
            }
        }
        // The lag moved: the last block is not the first one's level.
        EXPECT_GT(std::fabs(together[static_cast<size_t>(3 * kBlocks * kBlockLength + kBlockLength * (kBlocks - 1))]
                      - input(3, 0, 0)),
            0.1f);
    }
}
