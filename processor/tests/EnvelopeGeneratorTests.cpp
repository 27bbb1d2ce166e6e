#include "ModuleTestSupport.h"
#include "modules/envelopes/EnvelopeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class EnvelopeRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        mControl.voiceCount = 3;
        mControl.blockLength = kBlockLength;
        mControl.historyLength = kHistoryLength;
        Envelope::Init(mEnv, mControl, Envelope::kSetUpFromEngine, 44100.0f);
        for (int64_t v = 0; v < kMaxVoices; ++v)
            mEnv.gate[v] = mGate.Jack();
        mGate.Jack()->sharedFlag = 1;
        mEnv.inUse = mEnv.wasInUse = mEnv.useCount = 1;
    }
    void TearDown() override { Envelope::Free(mEnv); }

    void Settings(float attack, float decay, float sustain, float release)
    {
        mControl.attack = attack;
        mControl.decay = decay;
        mControl.sustainLevel = sustain;
        mControl.release = release;
        mControl.peakLevel = 1.0f;
        Envelope::Update(mEnv, mControl, Envelope::kUpdateSettings);
    }
    std::vector<float> Run(int blocks, float gate, int64_t voice = 0)
    {
        mGate.Set(gate);
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            Envelope::Process(mEnv);
            out.insert(out.end(), mEnv.output[voice].samples, mEnv.output[voice].samples + kBlockLength);
        }
        return out;
    }
    static float OnePole(double ms) { return static_cast<float>(1.0 - std::exp(-1.0 / (ms * 44.1))); }

    EnvelopeControl mControl;
    Envelope mEnv;
    SignalJack mGate;
};

TEST_F(EnvelopeRig, TimesHaveTheirFactorsAndFloors)
{
    struct Case {
        float attack, decay, release;
        double attackMs, decayMs, releaseMs;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.3, 1.0, 10.0}, Case{100.0f, 200.0f, 300.0f, 150.0, 220.0, 300.0},
             Case{0.1f, 0.5f, 9.9f, 0.3, 1.0, 10.0}}) {
        Settings(c.attack, c.decay, 0.5f, c.release);
        EXPECT_FLOAT_EQ(mEnv.attackCoefficient, OnePole(c.attackMs)) << c.attack;
        EXPECT_FLOAT_EQ(mEnv.decayCoefficient, OnePole(c.decayMs)) << c.decay;
        EXPECT_FLOAT_EQ(mEnv.releaseCoefficient, OnePole(c.releaseMs)) << c.release;
        EXPECT_FLOAT_EQ(mEnv.peakHoldCoefficient, OnePole(1.0));
    }
    EXPECT_FLOAT_EQ(mEnv.sustainCoefficient, static_cast<float>(1.0 - std::exp(-0.5 / 44.1)));
}

TEST_F(EnvelopeRig, StageCodes)
{
    EXPECT_EQ(Envelope::kAttack, 66);
    EXPECT_EQ(Envelope::kDecay, 67);
    EXPECT_EQ(Envelope::kSustain, 68);
    EXPECT_EQ(Envelope::kRelease, 70);
    EXPECT_EQ(Envelope::kIdle, 72);
    EXPECT_EQ(Envelope::kReset, 73);
    EXPECT_EQ(Envelope::kPeakHold, 74);
    EXPECT_EQ(mEnv.stage[0], Envelope::kIdle);
}

TEST_F(EnvelopeRig, AdsrRunsThroughItsStages)
{
    Settings(10.0f, 100.0f, 0.5f, 50.0f);
    std::vector<float> out = Run(1, 1.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kAttack);
    out = Run(30, 1.0f); // the 15 ms attack is over within a few blocks
    EXPECT_EQ(mEnv.stage[0], Envelope::kDecay);
    out = Run(400, 1.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kSustain);
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
    out = Run(1, 0.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kRelease);
    out = Run(400, 0.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kIdle);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(EnvelopeRig, AttackReachesTheLevelWithoutOvershoot)
{
    Settings(5.0f, 50.0f, 0.3f, 20.0f);
    const std::vector<float> out = Run(20, 1.0f);
    const float peak = *std::max_element(out.begin(), out.end());
    EXPECT_FLOAT_EQ(peak, 1.0f);
    // 7.5 ms attack with a target of 1.5: the level is reached after
    // 7.5 ln 3 = 8.2 ms.
    const auto at = std::find(out.begin(), out.end(), 1.0f) - out.begin();
    EXPECT_NEAR(static_cast<double>(at) / 44.1, 7.5 * std::log(3.0), 0.1);
}

TEST_F(EnvelopeRig, FullSustainHoldsOne)
{
    for (float decay : {0.0f, 100.0f}) { // the AR is an ADSR with decay 0 and sustain 1
        Settings(1.0f, decay, 1.0f, 30.0f);
        Run(3, 0.0f);
        const std::vector<float> out = Run(100, 1.0f);
        EXPECT_EQ(mEnv.stage[0], Envelope::kSustain);
        EXPECT_FLOAT_EQ(out.back(), 1.0f);
        EXPECT_FLOAT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
    }
}

// Held sustain settles into blocks that repeat; each block must still be
// the glide from its own start, also after the level changes under a held
// note (the repeated block must not outlive its level).
TEST_F(EnvelopeRig, SustainBlocksAreTheGlideFromTheirStart)
{
    Settings(1.0f, 5.0f, 0.37f, 30.0f);
    Run(60, 1.0f);
    ASSERT_EQ(mEnv.stage[0], Envelope::kSustain);
    for (float level : {0.37f, 0.61f, 0.61f, 0.2f}) {
        Settings(1.0f, 5.0f, level, 30.0f);
        for (int b = 0; b < 300; ++b) {
            const float* out = mEnv.output[0].samples;
            const float start = out[kBlockLength - 1];
            Envelope::Process(mEnv);
            double x = start;
            for (int64_t n = 0; n < kBlockLength; ++n) {
                x += (static_cast<double>(level) - x) * mEnv.sustainCoefficient;
                ASSERT_EQ(out[n], static_cast<float>(x)) << "level " << level << " block " << b << " sample " << n;
            }
        }
        EXPECT_NEAR(mEnv.output[0].samples[kBlockLength - 1], level, 1e-6f);
    }
}

// A jack that says its block repeats holds, history and block, what it held at the last block's end,
// through attack, decay, sustain (at a level the glide reaches and at one it keeps approaching), a
// sustain level moved under a held key, release, rest, a reset and a silenced output; it says so
// while a key is held at its sustain, so that what reads it may leave its own block alone.
TEST_F(EnvelopeRig, AJackSaysSoOnlyWhenItsBlockRepeats)
{
    const JackRecord& jack = mEnv.output[0];
    std::vector<float> last(jack.samples - jack.history, jack.samples + jack.blockLength);
    int repeated = 0;
    const auto step = [&](float gate, int blocks) {
        mGate.Set(gate);
        for (int b = 0; b < blocks; ++b) {
            Envelope::Process(mEnv);
            const std::vector<float> now(jack.samples - jack.history, jack.samples + jack.blockLength);
            if (jack.repeats != 0) {
                ++repeated;
                for (size_t i = 0; i < now.size(); ++i)
                    ASSERT_EQ(0, std::memcmp(&now[i], &last[i], sizeof(float))) << "sample " << i;
            }
            last = now;
        }
    };
    for (const float sustain : {1.0f, 0.5f}) {
        Settings(5.0f, 50.0f, sustain, 100.0f);
        step(1.0f, 200);
        Settings(5.0f, 50.0f, sustain * 0.5f, 100.0f); // moved under the held key
        step(1.0f, 100);
        step(0.0f, 200);
    }
    EXPECT_GT(repeated, 200);
    step(1.0f, 100);
    mControl.voice = 0;
    Envelope::Update(mEnv, mControl, Envelope::kUpdateResetVoice);
    step(1.0f, 10);
    step(0.0f, 10);
    mEnv.inUse = 0;
    step(0.0f, 2);
    EXPECT_EQ(jack.repeats, 0) << "silenced";
}

TEST_F(EnvelopeRig, GapBetweenBlocksIsSeenOnlyThroughTheLatch)
{
    Settings(1.0f, 1.0f, 0.5f, 30.0f);
    Run(100, 1.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kSustain);
    Run(1, 1.0f); // the gate went low and high between two blocks
    EXPECT_EQ(mEnv.stage[0], Envelope::kSustain);
    mControl.voice = 0;
    Envelope::Update(mEnv, mControl, Envelope::kUpdateClearLatch);
    Run(1, 1.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kAttack);
}

// The keyboard sends update 56 for every note-on after a release it has not
// rendered yet; however often it comes, and after a reset, the next high gate
// must still start the attack.
TEST_F(EnvelopeRig, LatchUpdateNeverHidesTheNextRisingGate)
{
    struct Case {
        const char* name;
        bool resetFirst;
        int latchUpdates;
    };
    for (const Case& c : {Case{"after a reset", true, 1}, Case{"twice while sustaining", false, 2},
                          Case{"twice after a reset", true, 2}}) {
        SCOPED_TRACE(c.name);
        Settings(1.0f, 1.0f, 0.5f, 30.0f);
        Run(3, 0.0f);
        Run(100, 1.0f);
        ASSERT_EQ(mEnv.stage[0], Envelope::kSustain);
        mControl.voice = 0;
        if (c.resetFirst)
            Envelope::Update(mEnv, mControl, Envelope::kUpdateResetVoice);
        for (int i = 0; i < c.latchUpdates; ++i)
            Envelope::Update(mEnv, mControl, Envelope::kUpdateClearLatch);
        Run(1, 1.0f);
        EXPECT_EQ(mEnv.stage[0], Envelope::kAttack);
    }
}

TEST_F(EnvelopeRig, ResetVoiceIgnoresTheFallingGateAndWritesNothingMore)
{
    Settings(1.0f, 1.0f, 0.5f, 30.0f);
    Run(100, 1.0f);
    mControl.voice = 0;
    Envelope::Update(mEnv, mControl, Envelope::kUpdateResetVoice);
    EXPECT_EQ(mEnv.stage[0], Envelope::kReset);
    std::vector<float> out = Run(1, 0.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kIdle); // the pending reset writes the floor once
    EXPECT_EQ(out.back(), 0.0f);
    mEnv.output[0].samples[5] = 0.25f; // untouched from now on
    Run(3, 0.0f);
    EXPECT_EQ(mEnv.output[0].samples[5], 0.25f);
    Run(1, 1.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kAttack);
}

TEST_F(EnvelopeRig, OutputOutOfUseClearsEveryVoiceOnce)
{
    Settings(1.0f, 1.0f, 0.5f, 30.0f);
    Run(20, 1.0f);
    mEnv.inUse = 0;
    Run(1, 1.0f);
    EXPECT_EQ(mEnv.wasInUse, 0);
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(mEnv.output[0].samples[k], 0.0f);
    EXPECT_EQ(mEnv.stage[0], Envelope::kIdle);
    EXPECT_TRUE(Envelope::IsIdle(mEnv, 0));
}

TEST_F(EnvelopeRig, VoiceCountShrinkIdlesTheVoicesAbove)
{
    Settings(1.0f, 1.0f, 0.5f, 30.0f);
    Run(20, 1.0f, 2);
    EXPECT_NE(mEnv.stage[2], Envelope::kIdle);
    mControl.voiceCount = 2;
    Envelope::Update(mEnv, mControl, Envelope::kUpdateVoiceCount);
    EXPECT_EQ(mEnv.stage[2], Envelope::kIdle);
    EXPECT_EQ(mEnv.output[2].samples[0], 0.0f);
    mControl.voiceCount = 40;
    Envelope::Update(mEnv, mControl, Envelope::kUpdateVoiceCount);
    EXPECT_EQ(mEnv.voiceCount, kMaxVoices);
}

// Voices glide four to a group, whatever their stages: every voice of a
// group (the last one padded) must come out bit for bit as when it runs
// alone, as a group of one. Voices start at different blocks, some stay at
// rest, one is released, one is retriggered while held, one is reset, and
// the peak-hold stage runs in one of the two settings.
TEST(EnvelopeVoicesTogether, SoundAsEachVoiceAlone)
{
    for (const float peak : {1.0f, 0.8f}) {
        for (const int64_t voices : {1, 3, 4, 5, 31, 32}) {
            EnvelopeControl control;
            control.blockLength = kBlockLength;
            control.historyLength = kHistoryLength;
            control.attack = 4.0f;
            control.decay = 15.0f;
            control.sustainLevel = 0.6f;
            control.release = 12.0f;
            control.peakLevel = peak;
            const auto count = static_cast<size_t>(voices);
            std::vector<SignalJack> gates(count);
            Envelope together;
            std::vector<Envelope> alone(count);
            control.voiceCount = voices;
            Envelope::Init(together, control, Envelope::kSetUpFromEngine, 44100.0f);
            control.voiceCount = 1;
            for (Envelope& e : alone)
                Envelope::Init(e, control, Envelope::kSetUpFromEngine, 44100.0f);
            const auto settle = [&](Envelope& e) {
                Envelope::Update(e, control, Envelope::kUpdateSettings);
                e.inUse = e.wasInUse = e.useCount = 1;
            };
            settle(together);
            for (int64_t v = 0; v < voices; ++v) {
                together.gate[v] = gates[static_cast<size_t>(v)].Jack();
                alone[static_cast<size_t>(v)].gate[0] = gates[static_cast<size_t>(v)].Jack();
                settle(alone[static_cast<size_t>(v)]);
            }
            const auto gateOf = [&](int64_t v, int64_t block) {
                if (v % 7 == 2)
                    return 0.0f; // at rest throughout
                if (v == 1 && block >= 14)
                    return 0.0f; // released
                // Some voices of a group start (and change stage) together.
                return block >= (v % 3 == 0 ? 0 : v % 5) ? 1.0f : 0.0f;
            };
            for (int64_t block = 0; block < 60; ++block) {
                for (int64_t v = 0; v < voices; ++v) {
                    gates[static_cast<size_t>(v)].Set(gateOf(v, block));
                    Envelope& one = alone[static_cast<size_t>(v)];
                    if (v == voices - 1 && block == 20) { // retriggered while held
                        control.voice = v;
                        Envelope::Update(together, control, Envelope::kUpdateClearLatch);
                        control.voice = 0;
                        Envelope::Update(one, control, Envelope::kUpdateClearLatch);
                    }
                    if (v == 3 && block == 25) { // reset, then attacking again
                        control.voice = v;
                        Envelope::Update(together, control, Envelope::kUpdateResetVoice);
                        control.voice = 0;
                        Envelope::Update(one, control, Envelope::kUpdateResetVoice);
                    }
                }
                Envelope::Process(together);
                for (Envelope& e : alone)
                    Envelope::Process(e);
                for (int64_t v = 0; v < voices; ++v) {
                    const Envelope& one = alone[static_cast<size_t>(v)];
                    ASSERT_EQ(together.stage[v], one.stage[0]) << "voice " << v << " block " << block;
                    for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                        ASSERT_EQ(together.output[v].samples[i], one.output[0].samples[i])
                            << "peak " << peak << " voices " << voices << " voice " << v << " block " << block
                            << " sample " << i;
                }
            }
            Envelope::Free(together);
            for (Envelope& e : alone)
                Envelope::Free(e);
        }
    }
}

// The curve hardly depends on how it is cut into blocks (only the float
// rounding of the value carried from block to block): with the gate held
// from the start, blocks of any length, also none a multiple of four
// samples, give the same curve on every voice of a group.
TEST(EnvelopeBlocks, AnyBlockLengthGivesTheSameCurve)
{
    const auto render = [](int64_t blockLength) {
        EnvelopeControl control;
        control.voiceCount = 3;
        control.blockLength = blockLength;
        control.historyLength = kHistoryLength;
        Envelope e;
        Envelope::Init(e, control, Envelope::kSetUpFromEngine, 44100.0f);
        control.attack = 3.0f;
        control.decay = 10.0f;
        control.sustainLevel = 0.4f;
        Envelope::Update(e, control, Envelope::kUpdateSettings);
        e.inUse = e.wasInUse = e.useCount = 1;
        SignalJack gate(1.0f);
        for (int64_t v = 0; v < 3; ++v)
            e.gate[v] = gate.Jack();
        std::vector<std::vector<float>> curves(3);
        for (int64_t n = 0; n < 2000; n += blockLength) {
            Envelope::Process(e);
            for (int64_t v = 0; v < 3; ++v)
                curves[static_cast<size_t>(v)].insert(
                    curves[static_cast<size_t>(v)].end(), e.output[v].samples, e.output[v].samples + blockLength);
        }
        Envelope::Free(e);
        for (auto& curve : curves)
            curve.resize(2000);
        return curves;
    };
    const auto reference = render(kBlockLength);
    EXPECT_GT(*std::max_element(reference[0].begin(), reference[0].end()), 0.99f); // the attack has run
    EXPECT_NEAR(reference[0][1999], 0.4f, 1e-3f);                                 // and the decay
    for (const int64_t length : {1, 7, 10, 64}) {
        const auto curves = render(length);
        for (size_t v = 0; v < 3; ++v)
            for (size_t i = 0; i < 2000; ++i)
                ASSERT_NEAR(curves[v][i], reference[v][i], 1e-5f)
                    << "block length " << length << " voice " << v << " sample " << i;
    }
}

} // namespace
