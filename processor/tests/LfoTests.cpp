/*
 * Checks the LFO's rate, gate, delay and fade, amplitude modulation and sine, then that voices
 * processed in groups match LFOs running one voice each. A test fills in the control block, sends
 * it with an Update code, marks the outputs it reads as used, activates a voice where depth
 * matters, and calls Process once per block. Values are mostly read as the first sample of a
 * block, so timing is resolved to one block of 44 samples, about 1 ms.
 */
#include "ModuleTestSupport.h"
#include "modules/oscillators/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class LfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const EngineTables& tables = SharedTables();
        mControl.voiceCount = 2;
        mControl.blockLength = kBlockLength;
        mControl.historyLength = kHistoryLength;
        mControl.sineTableSize = EngineTables::kLargeSize;
        mControl.sine = tables.Sine().entries;
        Lfo::Init(mLfo, mControl, Lfo::kSetUpFromEngine, 44100.0f);
        // These two are set after Init and reach the LFO with kUpdateParameters, which each test
        // on this fixture sends for itself.
        mControl.fadeTime = 0.0f; // full depth at once
        mControl.skew = 0.5f;
    }
    void TearDown() override { Lfo::Free(mLfo); }

    // Does by hand the use counting that a connected jack would need. Outputs other than the sine
    // are also counted together in nonSineUse, so both counts have to be kept in step.
    void Use(int64_t output)
    {
        mLfo.inUse = mLfo.needsClear = 1;
        ++mLfo.outputUse[output];
        if (output != Lfo::kSine)
            ++mLfo.nonSineUse;
    }
    void Activate(int64_t voice)
    {
        mControl.voice = voice;
        mControl.voiceState = kVoiceActive;
        Lfo::Update(mLfo, mControl, Lfo::kUpdateVoiceState);
    }
    // Blocks between two rising edges of the gate output.
    int CyclePeriodBlocks()
    {
        // The first rise only starts the count, since the run may begin in the middle of a cycle;
        // the second one gives the period. If two rises do not appear within 20000 blocks, about
        // 20 s, the result is -1.
        int lastRise = -1;
        float previous = Lfo::Jack(mLfo, Lfo::kGate, 0).First();
        for (int b = 0; b < 20000; ++b) {
            Lfo::Process(mLfo);
            const float now = Lfo::Jack(mLfo, Lfo::kGate, 0).First();
            if (now > 0.5f && previous < 0.5f) {
                if (lastRise >= 0)
                    return b - lastRise;
                lastRise = b;
            }
            previous = now;
        }
        return -1;
    }

    LfoControl mControl;
    Lfo mLfo;
};

TEST_F(LfoTest, TempoSyncedRateFollowsTheDivision)
{
    struct Case {
        int64_t division;
        float hz;
    };
    // 120 beats a minute are 2 Hz. A positive division multiplies that, so 2 gives 4 Hz, and a
    // negative one divides it, so -2 gives 1 Hz.
    for (const Case c : {Case{2, 4.0f}, Case{-2, 1.0f}, Case{1, 2.0f}}) {
        mControl.tempoSync = 1;
        mControl.tempo = 120.0f;
        mControl.division = c.division;
        Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
        EXPECT_FLOAT_EQ(mLfo.rate, c.hz) << c.division;
    }
    mControl.tempoSync = 0;
    mControl.rate = 0.0f;
    Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
    // A rate of 0 is raised to a tiny positive one, so the LFO still has a period, however long.
    EXPECT_FLOAT_EQ(mLfo.rate, 0.00001f);
}

TEST_F(LfoTest, GateRunsOneCyclePerPeriod)
{
    mControl.rate = 10.0f; // 100.2 blocks per cycle at 44.1 kHz
    Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
    Use(Lfo::kGate);
    // Edges are seen only at block starts, so a period of 100.2 blocks can be measured one block
    // off. No voice is activated: the gate runs without any depth.
    EXPECT_NEAR(CyclePeriodBlocks(), 44100.0 / 44.0 / 10.0, 1.0);
}

TEST_F(LfoTest, DepthWaitsForTheDelayThenFadesIn)
{
    mControl.delay = 100.0f; // int(1.00227 x 100) = 100 blocks
    mControl.fadeTime = 0.1f;
    Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
    EXPECT_EQ(mLfo.delayBlocks, 100);
    Use(Lfo::kSquare);
    Activate(0);
    for (int b = 0; b < 100; ++b)
        Lfo::Process(mLfo);
    // The depth is exactly 0 through all 100 delay blocks; the next block is the first to fade.
    EXPECT_EQ(mLfo.depth[0], 0.0f);
    Lfo::Process(mLfo);
    EXPECT_GT(mLfo.depth[0], 0.0f);
    for (int b = 0; b < 100; ++b)
        Lfo::Process(mLfo);
    // By now 101 blocks have faded, 101 x 44 / 44100 = 0.1008 s, just past the fade time of 0.1.
    EXPECT_NEAR(mLfo.depth[0], 1.0f, 1e-4f);
    // A note start restarts the delay.
    Lfo::Update(mLfo, mControl, Lfo::kUpdateNoteStart);
    // mControl.voice is still 0 from Activate, so the note start reaches voice 0, and the depth
    // falls at once, before another block is processed.
    EXPECT_EQ(mLfo.depth[0], 0.0f);
}

TEST_F(LfoTest, AmplitudeModulationScalesTheWaveforms)
{
    mControl.rate = 3.0f;
    mControl.amAmount = 1.0f;
    Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
    Use(Lfo::kTriangle);
    Activate(0);
    SignalJack zero(0.0f);
    // With an amount of 1 and a source of 0, the waveform is multiplied away completely, hence the
    // exact zero below.
    for (auto& slot : mLfo.amSource)
        slot = zero.Jack();
    float peak = 0.0f;
    for (int b = 0; b < 400; ++b) {
        Lfo::Process(mLfo);
        peak = std::max(peak, std::fabs(Lfo::Jack(mLfo, Lfo::kTriangle, 0).First()));
    }
    EXPECT_EQ(peak, 0.0f);
    // Without a source no modulation applies, and the triangle returns to full height. One cycle
    // at 3 Hz takes about 334 blocks, so 400 are sure to pass its peak.
    for (auto& slot : mLfo.amSource)
        slot = nullptr;
    for (int b = 0; b < 400; ++b) {
        Lfo::Process(mLfo);
        peak = std::max(peak, std::fabs(Lfo::Jack(mLfo, Lfo::kTriangle, 0).First()));
    }
    EXPECT_NEAR(peak, 1.0f, 0.05f);
}

TEST_F(LfoTest, SineFollowsTheTable)
{
    mControl.rate = 1.0f;
    Lfo::Update(mLfo, mControl, Lfo::kUpdateParameters);
    Use(Lfo::kSine);
    Activate(1);
    for (int b = 0; b < 5; ++b)
        Lfo::Process(mLfo);
    // The first sample of the fifth block already stands five blocks into the cycle, not four:
    // about 0.0313 against 0.0251, which the tolerance can tell apart.
    const double phase = 5.0 * 44.0 / 44100.0; // cycles
    EXPECT_NEAR(Lfo::Jack(mLfo, Lfo::kSine, 1).First(), std::sin(2.0 * M_PI * phase), 1e-3);
    EXPECT_EQ(Lfo::Jack(mLfo, Lfo::kSine, 0).First(), 0.0f); // idle voice: no depth
}

// Voices fade in four to a group: each voice's outputs must come out bit
// for bit as from an LFO of that voice alone (a group of one), with voices
// starting at different blocks, some at rest, one going idle and coming
// back, one restarted by a new note, and the last group padded.
TEST(LfoVoicesTogether, SoundAsEachVoiceAlone)
{
    const EngineTables& tables = SharedTables();
    for (const int64_t voices : {1, 3, 4, 5, 31, 32}) {
        LfoControl control;
        control.blockLength = kBlockLength;
        control.historyLength = kHistoryLength;
        control.sineTableSize = EngineTables::kLargeSize;
        control.sine = tables.Sine().entries;
        const auto count = static_cast<size_t>(voices);
        Lfo together;
        std::vector<Lfo> alone(count);
        control.voiceCount = voices;
        Lfo::Init(together, control, Lfo::kSetUpFromEngine, 44100.0f);
        // Each reference LFO has a single voice, so its results are always at index 0.
        control.voiceCount = 1;
        for (Lfo& l : alone)
            Lfo::Init(l, control, Lfo::kSetUpFromEngine, 44100.0f);
        control.rate = 3.0f;
        control.delay = 20.0f;
        control.fadeTime = 0.5f;
        control.skew = 0.3f;
        const auto setUp = [&](Lfo& l) {
            Lfo::Update(l, control, Lfo::kUpdateParameters);
            l.inUse = l.needsClear = 1;
            l.outputUse[Lfo::kSine] = l.outputUse[Lfo::kTriangle] = 1;
            l.nonSineUse = 1;
        };
        setUp(together);
        for (Lfo& l : alone)
            setUp(l);
        // Sends one event to voice v of the group and to voice 0 of that voice's own LFO, and
        // leaves control.voice at 0.
        const auto update = [&](int64_t v, int64_t code, int64_t state) {
            control.voiceState = state;
            control.voice = v;
            Lfo::Update(together, control, code);
            control.voice = 0;
            Lfo::Update(alone[static_cast<size_t>(v)], control, code);
        };
        if (voices < kMaxVoices) { // a state sent for a voice past the count, in the last group's padding
            control.voice = voices;
            control.voiceState = kVoiceActive;
            Lfo::Update(together, control, Lfo::kUpdateVoiceState);
        }
        for (int64_t block = 0; block < 80; ++block) {
            for (int64_t v = 0; v < voices; ++v) {
                // Voices start on blocks 0 to 5, so lanes of one group are at different points of
                // their delay and fade. Voices 2, 9, 16, 23 and 30 are not started.
                if (v % 7 != 2 && block == v % 6) // some never sound
                    update(v, Lfo::kUpdateVoiceState, kVoiceActive);
                if (v == 1 && block == 30)
                    update(v, Lfo::kUpdateVoiceState, kVoiceIdle);
                if (v == 1 && block == 40)
                    update(v, Lfo::kUpdateVoiceState, kVoiceActive);
                // With 3 or 31 voices the last one, 2 or 30, has not been activated before, so
                // there the note start meets a voice at rest.
                if (v == voices - 1 && block == 35) // a new note on a sounding voice
                    update(v, Lfo::kUpdateNoteStart, kVoiceActive);
            }
            Lfo::Process(together);
            for (Lfo& l : alone)
                Lfo::Process(l);
            for (int64_t v = 0; v < voices; ++v) {
                Lfo& one = alone[static_cast<size_t>(v)];
                ASSERT_EQ(together.depth[v], one.depth[0])
                    << "voices " << voices << " voice " << v << " block " << block;
                // Only the two outputs marked as used in setUp are compared, history included.
                for (const int64_t output : {Lfo::kSine, Lfo::kTriangle})
                    for (int64_t i = -kHistoryLength; i < kBlockLength; ++i)
                        ASSERT_EQ(Lfo::Jack(together, output, v).samples[i], Lfo::Jack(one, output, 0).samples[i])
                            << "voices " << voices << " voice " << v << " block " << block << " sample " << i;
            }
        }
        // Guards the comparison itself: if no voice ever faded in, all the outputs would match as
        // silence.
        EXPECT_GT(together.depth[0], 0.5f); // the fade has run
        if (voices < kMaxVoices) {
            EXPECT_EQ(together.depth[voices], 0.0f) << "a voice past the count faded in";
        }
        Lfo::Free(together);
        for (Lfo& l : alone)
            Lfo::Free(l);
    }
}

} // namespace
