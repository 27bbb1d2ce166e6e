// A voice that moves its phase machinery only (voice 0 while the engine lets
// it rest) must leave every field a block moves exactly where a rendered
// block leaves it: the replay that ends a rest starts from such states.
// Three copies of one voice run side by side: phase-only on its own path,
// phase-only through the general per-sample path (no quiet runs), and
// rendered with its outputs; after every block the first must equal both, bit
// for bit. The table takes each waveform, held FM (one source, several
// summed) and PWM, a width still gliding as the rest begins, a deep drift
// whose period moves, the frequency's ends, a long rest, a sample rate that
// moves within the rest, many edges in a long rest, and the voices the resting path must leave to the
// general one (sync, sine, triangle, the low-frequency mode).
#include "ModuleTestSupport.h"
#include "modules/oscillators/Oscillator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

struct HeldInput {
    int64_t input = -1; // FM 0..3, or 4 for the PWM; -1 none
    float value = 0.0f;
    float amount = 0.0f;
};

struct RestCase {
    const char* name;
    int64_t rate;
    float frequency;
    float width;
    std::vector<int64_t> kinds;
    std::vector<HeldInput> held;
    float driftDepth = 1.0f;
    float driftSmoothing = 0.000002f;
    int blocks = 300;
    float widthInTheRest = -1.0f; // >= 0: the width target moved as the rest begins
    bool synced = false;
    bool lowFrequency = false;
    bool plain = true; // whether the resting path may take the voice
    float rateInTheRest = 0.0f; // > 0: the sample rate moved to it some blocks into the rest
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

constexpr int64_t kPwm = Oscillator::kFmInputs;
constexpr int kWarmBlocks = 30; // rendered before the rest begins

const RestCase kCases[] = {
    {"SawLow", 44100, 41.2f, 0.5f, {Oscillator::kSaw}, {}},
    {"PulseNarrow", 44100, 1760.0f, 0.05f, {Oscillator::kPulse}, {}},
    {"SawAndPulse96k", 96000, 330.0f, 0.5f, {Oscillator::kSaw, Oscillator::kPulse}, {}},
    {"WideAt48k", 48000, 97.0f, 0.95f, {Oscillator::kPulse}, {}},
    {"FmHeld", 48000, 220.0f, 0.5f, {Oscillator::kSaw}, {{0, 0.25f, 0.8f}}},
    {"FmHeldAtZero", 44100, 220.0f, 0.5f, {Oscillator::kSaw}, {{0, 0.0f, 0.8f}}},
    {"FmSummed", 44100, 150.0f, 0.4f, {Oscillator::kSaw, Oscillator::kPulse}, {{1, -0.6f, 1.0f}, {3, 0.1f, 0.35f}}},
    {"PwmHeld", 44100, 440.0f, 0.3f, {Oscillator::kPulse}, {{kPwm, 0.3f, 0.5f}}},
    {"FmAndPwmHeld", 96000, 61.0f, 0.2f, {Oscillator::kSaw, Oscillator::kPulse},
        {{0, 0.05f, 1.0f}, {kPwm, -0.1f, 1.0f}}},
    {"WidthGlidesAsTheRestBegins", 44100, 260.0f, 0.1f, {Oscillator::kPulse}, {}, 1.0f, 0.000002f, 300, 0.8f},
    {"DeepDrift", 44100, 523.0f, 0.5f, {Oscillator::kSaw, Oscillator::kPulse}, {}, 40.0f, 0.2f},
    {"NearTheTop", 44100, 19000.0f, 0.5f, {Oscillator::kSaw, Oscillator::kPulse}, {}},
    {"FmToTheBottom", 44100, 30.0f, 0.5f, {Oscillator::kSaw}, {{2, -4.0f, 1.0f}}},
    {"LongRest", 44100, 82.4f, 0.5f, {Oscillator::kSaw}, {}, 1.0f, 0.000002f, 4000},
    // Thousands of edges, each found ahead of its steps: the high one by zero, the low one by -0.5.
    {"ManyEdgesByZero", 48000, 2637.0f, 0.499f, {Oscillator::kPulse}, {}, 1.0f, 0.000002f, 3000},
    {"ManyEdgesNarrow96k", 96000, 1318.5f, 0.23f, {Oscillator::kSaw, Oscillator::kPulse}, {}, 4.0f, 0.00002f, 3000},
    // Values made afresh within the rest (the recompute key no longer holds).
    {"SampleRateMovesInTheRest", 44100, 220.0f, 0.5f, {Oscillator::kSaw, Oscillator::kPulse}, {}, 1.0f, 0.000002f,
        300, -1.0f, false, false, true, 96000.0f},
    {"Synced", 44100, 170.0f, 0.5f, {Oscillator::kSaw}, {}, 1.0f, 0.000002f, 300, -1.0f, true, false, false},
    {"Sine", 44100, 220.0f, 0.5f, {Oscillator::kSine}, {}, 1.0f, 0.000002f, 300, -1.0f, false, false, false},
    {"Triangle", 44100, 220.0f, 0.5f, {Oscillator::kTriangle, Oscillator::kSaw}, {}, 1.0f, 0.000002f, 300, -1.0f,
        false, false, false},
    {"LowFrequencyMode", 44100, 3.0f, 0.5f, {Oscillator::kSaw}, {}, 1.0f, 0.000002f, 300, -1.0f, false, true, false},
};

// One copy of the voice, with its held inputs and its own sync master (a
// synced voice takes the edges it acts on out of the master's stream).
struct Copy {
    OscillatorRig master;
    OscillatorRig rig;
    std::array<std::unique_ptr<SignalJack>, Oscillator::kFmInputs + 1> jacks;

    Copy(const RestCase& c, int64_t quietRuns) : master(c.rate, 2), rig(c.rate, 1)
    {
        master.Open(Oscillator::kSync);
        master.Play(131.0f);
        Oscillator& osc = rig.Osc();
        osc.quietRuns = quietRuns;
        for (int64_t kind : c.kinds)
            rig.Open(kind);
        OscillatorControl& control = rig.Control();
        for (const HeldInput& in : c.held) {
            jacks[in.input] = std::make_unique<SignalJack>(in.value, true);
            if (in.input == kPwm) {
                osc.pwm[0] = jacks[in.input]->Jack();
                control.amounts[0] = in.amount;
                Oscillator::Update(osc, control, Oscillator::kUpdatePwmAmount);
            } else {
                osc.fm[in.input][0] = jacks[in.input]->Jack();
            }
        }
        std::fill(std::begin(control.amounts), std::end(control.amounts), 0.0f);
        for (const HeldInput& in : c.held)
            if (in.input != kPwm)
                control.amounts[in.input] = in.amount;
        Oscillator::Update(osc, control, Oscillator::kUpdateFmAmounts);
        control.driftDepth = c.driftDepth;
        control.driftSmoothing = c.driftSmoothing;
        Oscillator::Update(osc, control, Oscillator::kUpdateDrift);
        control.lowFrequencyMode = c.lowFrequency ? 1 : 0;
        Oscillator::Update(osc, control, Oscillator::kUpdateMode);
        if (c.synced)
            osc.sync[0] = &master.Osc().syncJack[0];
        rig.Play(c.frequency, c.width, 0, c.synced ? 1 : 0);
    }
};

class OscillatorRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(OscillatorRest, PhaseOnlyMovesAsARenderedVoice)
{
    const RestCase& c = GetParam();
    Copy resting(c, 1);
    Copy general(c, 0);
    Copy rendered(c, 1);
    Copy* copies[] = {&resting, &general, &rendered};
    for (int b = 0; b < kWarmBlocks + c.blocks; ++b) {
        if (b == kWarmBlocks) {
            for (Copy* copy : copies) {
                if (c.widthInTheRest >= 0.0f)
                    copy->rig.Play(c.frequency, c.widthInTheRest, 0, c.synced ? 1 : 0);
                if (copy != &rendered)
                    Oscillator::SetPhaseOnly(copy->rig.Osc(), 0, true);
            }
        }
        if (c.rateInTheRest > 0.0f && b == kWarmBlocks + 40) {
            for (Copy* copy : copies) {
                Oscillator::SetSampleRate(copy->master.Osc(), c.rateInTheRest);
                Oscillator::SetSampleRate(copy->rig.Osc(), c.rateInTheRest);
            }
        }
        for (Copy* copy : copies) {
            Oscillator::Process(copy->master.Osc());
            Oscillator::Process(copy->rig.Osc());
        }
        Oscillator::KeptVoice expected[2];
        Oscillator::KeepVoice(general.rig.Osc(), 0, expected[0]);
        Oscillator::KeepVoice(rendered.rig.Osc(), 0, expected[1]);
        ASSERT_TRUE(Oscillator::SameVoice(resting.rig.Osc(), 0, expected[0])) << "block " << b << " (general path)";
        ASSERT_TRUE(Oscillator::SameVoice(resting.rig.Osc(), 0, expected[1])) << "block " << b << " (rendered)";
    }
    // The resting path was taken where it may be, and only there.
    EXPECT_EQ(resting.rig.Osc().voices[0].restInputs.mixed != 0, c.plain);
    EXPECT_EQ(general.rig.Osc().voices[0].restInputs.mixed, 0);
}

INSTANTIATE_TEST_SUITE_P(Voices, OscillatorRest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

} // namespace
