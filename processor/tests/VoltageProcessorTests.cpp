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

namespace {

// A voltage processor's blocks with the held ones left as they are sound as every block computed:
// a key's velocity scaled by itself (a static input and modulation that step at note changes), with
// and without a lag, the modulation amount gliding after a change, the linked unit of the pair
// taking an input for a while (it adds into the held unit's jack), a voice that goes idle and comes
// back, and an input that moves, then holds, steps and holds again beside it; the inputs say when
// their block repeats the last, as their producers do (so that held voices hold again, one by one
// or the whole unit at once); the states left behind, the linked unit's jacks among them, are the
// same too.
TEST(VoltageProcessorHeldBlocks, SoundAsEveryBlockComputed)
{
    constexpr int64_t kVoices = 3;
    constexpr int kBlocks = 160;
    for (const float lagMs : {0.0f, 0.01f, 2.0f}) {
        struct Run {
            VoltageProcessor vp;
            SignalJack velocity[kVoices];
            SignalJack moving;
            SignalJack added{0.25f, true};
        };
        const auto setUp = [&](Run& run, int64_t heldSkip) {
            VoltageProcessorControl control;
            control.voiceCount = kVoices;
            control.blockLength = kBlockLength;
            control.historyLength = kHistoryLength;
            VoltageProcessor& vp = run.vp;
            VoltageProcessor::Init(vp, control, VoltageProcessor::kSetUpFromEngine, 44100.0f);
            vp.heldSkip = heldSkip;
            control.voiceState = kVoiceActive;
            for (int64_t v = 0; v < kVoices; ++v) {
                control.voice = v;
                VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateVoiceState);
                run.velocity[v].Set(0.3f + 0.2f * static_cast<float>(v));
                run.velocity[v].Jack()->staticFlag = 1;
                // Voice 2 scales a moving input by its velocity.
                vp.input[0][v] = v == 2 ? run.moving.Jack() : run.velocity[v].Jack();
                vp.modulation[0][v] = vp.modulation[1][v] = run.velocity[v].Jack();
            }
            control.unit = 0;
            control.level = 0.0f;
            VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateMix);
            control.value = 1.0f;
            VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateModulation);
            control.value = lagMs;
            VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateLag);
            control.unit = 1;
            control.value = 1.0f;
            VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateLink);
            vp.inUse[0] = 1;
        };
        Run held;
        Run computed;
        setUp(held, 1);
        setUp(computed, 0);
        for (int b = 0; b < kBlocks; ++b) {
            for (Run* run : {&held, &computed}) {
                VoltageProcessor& vp = run->vp;
                if (b == 40) // a new note on voice 0
                    run->velocity[0].Set(0.9f);
                if (b == 60) { // the amount turned: it glides over some blocks
                    VoltageProcessorControl control;
                    control.unit = 0;
                    control.value = 0.6f;
                    VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateModulation);
                }
                if (b == 90 || b == 110) // the pair's second unit takes an input, then lets it go
                    for (int64_t v = 0; v < kVoices; ++v)
                        vp.input[1][v] = b == 90 ? run->added.Jack() : nullptr;
                if (b == 120 || b == 130) { // voice 1 goes idle and comes back
                    VoltageProcessorControl control;
                    control.voice = 1;
                    control.voiceState = b == 120 ? kVoiceIdle : kVoiceActive;
                    VoltageProcessor::Update(vp, control, VoltageProcessor::kUpdateVoiceState);
                }
                // Moving, then held from block 30 (repeating from 31), a step at 140.
                JackRecord& moving = *run->moving.Jack();
                if (b < 30)
                    run->moving.Next([b](int64_t i) { return 0.01f * static_cast<float>((b * 7 + i) % 13); });
                else if (b == 30 || b == 140)
                    run->moving.Next([b](int64_t) { return b == 30 ? 0.05f : 0.07f; });
                moving.repeats = b == 30 || b == 140 || b < 30 ? 0 : 1;
                moving.staticFlag = b < 30 ? 0 : 1; // flagged as an envelope flags its jacks
                for (int64_t v = 0; v < kVoices; ++v)
                    run->velocity[v].Jack()->repeats = b == 0 || (b == 40 && v == 0) ? 0 : 1;
                VoltageProcessor::Process(vp);
            }
            for (int64_t v = 0; v < kVoices; ++v) {
                for (int64_t unit = 0; unit < 2; ++unit) {
                    const JackRecord& a = held.vp.output[unit][v];
                    const JackRecord& c = computed.vp.output[unit][v];
                    for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                        ASSERT_EQ(a.samples[i], c.samples[i]) << "lag " << lagMs << " ms, block " << b << ", unit "
                                                              << unit << ", voice " << v << ", sample " << i;
                    ASSERT_EQ(a.staticFlag, c.staticFlag) << "block " << b << ", unit " << unit << ", voice " << v;
                }
                ASSERT_EQ(held.vp.gainState[0][v], computed.vp.gainState[0][v]) << "block " << b << ", voice " << v;
                ASSERT_EQ(held.vp.lagState[0][v], computed.vp.lagState[0][v]) << "block " << b << ", voice " << v;
            }
        }
        // Many of the velocity voices' blocks were held (under the slow lag once it reached its value).
        EXPECT_GT(held.vp.heldBlocks, kBlocks / 4) << "lag " << lagMs << " ms: " << held.vp.heldBlocks;
        EXPECT_EQ(computed.vp.heldBlocks, 0);
        VoltageProcessor::Free(held.vp);
        VoltageProcessor::Free(computed.vp);
    }
}

} // namespace
