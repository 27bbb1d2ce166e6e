// The effects stop their lines while the input and everything they hold are
// +0, and start again when the input returns: each one played through bursts
// and silences long enough for its tail to die out (denormals flushed, as the
// engine renders), twice, with the skip and without it, must give the same
// bits at every sample, and the skip must have been taken.
#include "DenormalFlush.h"
#include "modules/effects/Chorus.h"
#include "modules/effects/Reverb.h"
#include "modules/effects/StereoDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel::Processor;

namespace {

constexpr int64_t kBlock = 44;

// One effect instance as the engine drives it, one block at a time; the
// outputs already hold the dry signal it adds to (or is replaced by).
class EffectRun {
public:
    virtual ~EffectRun() = default;
    virtual void Block(const float* input, float* left, float* right) = 0;
    // Whether the last block was rendered without the lines.
    virtual bool Rested() const = 0;
};

class ReverbRun : public EffectRun {
public:
    explicit ReverbRun(bool skip)
    {
        Reverb::Init(mReverb, ModuleSetUp{1, kBlock, 9}, Reverb::kSetUpFromEngine, 44100.0f);
        mReverb.on = 1;
        mReverb.selector = Reverb::kConfigureSelector;
        Reverb::Configure(mReverb);
        mReverb.restSkip = skip ? 1 : 0;
    }
    ~ReverbRun() override { Reverb::Free(mReverb); }
    void Block(const float* input, float* left, float* right) override
    {
        Reverb::Process(mReverb, input);
        std::memcpy(left, mReverb.output[0].samples, sizeof(float) * kBlock);
        std::memcpy(right, mReverb.output[1].samples, sizeof(float) * kBlock);
    }
    bool Rested() const override { return mReverb.resting != 0; }

private:
    Reverb mReverb;
};

class ChorusRun : public EffectRun {
public:
    explicit ChorusRun(bool skip)
    {
        Chorus::Init(mChorus, ChorusSetUp{44100.0f, kBlock});
        Chorus::Set(mChorus, ChorusParameters{0.6f, 0.1f, 3.0f});
        mChorus.restSkip = skip ? 1 : 0;
    }
    ~ChorusRun() override { Chorus::Free(mChorus); }
    void Block(const float* input, float* left, float* right) override
    {
        mRested = DelayLine::HoldsZeros(mChorus.line1) && Silent(input);
        Chorus::Process(mChorus, input, left, right, kBlock);
    }
    bool Rested() const override { return mRested; }
    static bool Silent(const float* input)
    {
        for (int64_t i = 0; i < kBlock; ++i)
            if (std::signbit(input[i]) || input[i] != 0.0f)
                return false;
        return true;
    }

private:
    Chorus mChorus;
    bool mRested = false;
};

class DelayRun : public EffectRun {
public:
    explicit DelayRun(bool skip)
    {
        StereoDelay::Init(mDelay, 44100.0f);
        StereoDelayParameters p;
        p.timeLeft = 40.0f;
        p.timeRight = 70.0f;
        p.feedbackLeft = 0.5f;
        p.feedbackRight = -0.4f; // a negative feedback writes -0 products
        p.wet = 0.7f;
        StereoDelay::Update(mDelay, p, StereoDelay::kUpdateSettings);
        mDelay.restSkip = skip ? 1 : 0;
    }
    ~DelayRun() override { StereoDelay::Free(mDelay); }
    void Block(const float* input, float* left, float* right) override
    {
        mRested = DelayLine::HoldsZeros(mDelay.left) && DelayLine::HoldsZeros(mDelay.right)
            && ChorusRun::Silent(input);
        StereoDelay::ProcessMono(mDelay, input, left, right, kBlock);
    }
    bool Rested() const override { return mRested; }

private:
    StereoDelay mDelay;
    bool mRested = false;
};

struct EffectCase {
    const char* name;
    std::function<std::unique_ptr<EffectRun>(bool skip)> make;
    int silentBlocks; // long enough for the tail to reach +0 (the reverb's takes about 75 s) and be seen so
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

// Bursts of a tone, each followed by silence: +0 and -0 samples, and dry
// outputs that hold -0 (an added +0 turns them into +0).
struct Script {
    int silentBlocks;
    static constexpr int kBurstBlocks = 40;
    int Blocks() const { return 3 * (kBurstBlocks + silentBlocks); }
    void Fill(int block, float* input, float* left, float* right) const
    {
        const int period = kBurstBlocks + silentBlocks;
        const int within = block % period;
        for (int64_t i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(block * kBlock + i);
            const bool burst = within < kBurstBlocks;
            input[i] = burst ? static_cast<float>(0.8 * std::sin(0.05 * t) * std::sin(0.0007 * t)) : 0.0f;
            if (!burst && block / period == 1 && i % 7 == 3)
                input[i] = -0.0f; // the second silence has signed zeros in it
            left[i] = burst ? 0.5f * input[i] : -0.0f;
            right[i] = burst ? -0.25f * input[i] : 0.0f;
        }
    }
};

class EffectRest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectRest, SoundsBitForBitAsWithoutTheSkip)
{
    const EffectCase& c = GetParam();
    const DenormalFlush flush; // as the engine renders
    const auto skipping = c.make(true);
    const auto running = c.make(false);
    const Script script{c.silentBlocks};
    int rested = 0;
    bool restedInEachSilence[3] = {};
    for (int b = 0; b < script.Blocks(); ++b) {
        float input[kBlock], left[2][kBlock], right[2][kBlock];
        script.Fill(b, input, left[0], right[0]);
        std::memcpy(left[1], left[0], sizeof left[0]);
        std::memcpy(right[1], right[0], sizeof right[0]);
        skipping->Block(input, left[0], right[0]);
        running->Block(input, left[1], right[1]);
        ASSERT_EQ(0, std::memcmp(left[0], left[1], sizeof left[0])) << c.name << " left, block " << b;
        ASSERT_EQ(0, std::memcmp(right[0], right[1], sizeof right[0])) << c.name << " right, block " << b;
        if (skipping->Rested()) {
            ++rested;
            restedInEachSilence[b / (Script::kBurstBlocks + c.silentBlocks)] = true;
        }
        EXPECT_FALSE(running->Rested() && c.name == std::string("Reverb")) << "the reverb without the skip rested";
    }
    // The first and third silences have +0 only: the skip is taken in both.
    EXPECT_TRUE(restedInEachSilence[0]) << c.name;
    EXPECT_TRUE(restedInEachSilence[2]) << c.name;
    EXPECT_GT(rested, 400) << c.name;
}

const EffectCase kEffects[] = {
    {"Reverb", [](bool skip) { return std::make_unique<ReverbRun>(skip); }, 90000},
    {"Chorus", [](bool skip) { return std::make_unique<ChorusRun>(skip); }, 1500},
    {"StereoDelay", [](bool skip) { return std::make_unique<DelayRun>(skip); }, 20000},
};

INSTANTIATE_TEST_SUITE_P(Effects, EffectRest, ::testing::ValuesIn(kEffects),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

} // namespace
