// A whole patched voice through the engine: keyboard pitch into the
// oscillator's FM, pulse through filter and VCA under the ADSR, into the mixer.
#include "EngineTestSupport.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// The first three number outputs and the last an input jack. The two are numbered apart, and
// Connect takes the input first.
enum : int64_t {
    kPitch025 = 54,
    kKeyboardGate = 57,
    kOsc1Pulse = 3,
    kOsc1Fm1 = 0,
};

// The parameter is the sample rate, and gtest builds a new fixture, so a new harness, for each
// test.
class PatchedVoice : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override
    {
        SynthEngine& engine = mHarness.Engine();
        PatchBay::Connect(engine, kOsc1Fm1, kPitch025);
        PatchBay::Connect(engine, PatchBay::kFilterAudio1, kOsc1Pulse);
        PatchBay::Connect(engine, PatchBay::kVcaAudio1, PatchBay::kFilterOutput);
        PatchBay::Connect(engine, PatchBay::kAdsrGate, kKeyboardGate);
        PatchBay::Connect(engine, PatchBay::kVcaAmExponential, PatchBay::kAdsrOutput);
        PatchBay::Connect(engine, PatchBay::kMixerInput1, PatchBay::kVcaOutput);

        // One event record is refilled for every Send, so amounts left by the previous message
        // must be cleared or overwritten first.
        EngineEvent& e = mHarness.Event();
        e.mOscillator = 0;
        std::fill(std::begin(e.mAmounts), std::end(e.mAmounts), 0.0f);
        e.mAmounts[0] = 1.0f; // FM1 at amount 1
        mHarness.Send(OscillatorModulation);
        std::fill(std::begin(e.mAmounts), std::end(e.mAmounts), 0.0f);
        e.mAmounts[0] = 1.0f;
        mHarness.Send(FilterAudioLevels);
        e.mAmounts[0] = 1.0f; // audio 1
        e.mAmounts[1] = 0.0f;
        e.mAmounts[2] = 0.0f;
        e.mAmounts[3] = 1.0f; // AM exponential
        e.mSelector = 0;
        e.mOption = 1;
        mHarness.Send(VcaSettings);
        e.mAmounts[0] = 1.0f; // mixer input 1
        e.mAmounts[1] = 0.0f;
        e.mAmounts[2] = 0.5f;
        mHarness.Send(MixerSettings);
        e.mAttack = 1.0f;
        e.mDecay = 50.0f;
        // Full sustain leaves no drop after the attack, so the held note keeps a steady level for
        // the pitch measurement.
        e.mSustain = 1.0f;
        e.mRelease = 30.0f;
        mHarness.Send(AdsrSettings);
    }

    // Frequency from the autocorrelation peak between 0.7 and 1.4 expected
    // periods, refined by a parabola through the peak.
    static double MeasureFrequency(const std::vector<float>& x, size_t from, double expected, double sampleRate)
    {
        const double period = sampleRate / expected;
        // At 44100 Hz and 261.62 Hz the period is 168.57 samples, so lags 117 to 237 are searched.
        // Half and double periods lie outside, which rules out octave errors.
        const auto lo = static_cast<size_t>(0.7 * period);
        const auto hi = static_cast<size_t>(1.4 * period) + 2;
        // Leaves room for lag hi + 1, which the parabola may read. The signal must be longer than
        // from + hi + 1, or this unsigned subtraction wraps.
        const size_t n = x.size() - from - hi - 1;
        auto correlation = [&](size_t lag) {
            double sum = 0.0;
            for (size_t i = 0; i < n; ++i)
                sum += static_cast<double>(x[from + i]) * x[from + i + lag];
            return sum;
        };
        size_t best = lo;
        double bestValue = correlation(lo);
        for (size_t lag = lo + 1; lag <= hi; ++lag) {
            const double value = correlation(lag);
            if (value > bestValue) {
                bestValue = value;
                best = lag;
            }
        }
        const double left = correlation(best - 1);
        const double right = correlation(best + 1);
        // Vertex of the parabola: neighbours 8 and 9 around a peak of 10 give 0.5 * -1 / -3, a
        // shift of +0.17 samples.
        const double shift = 0.5 * (left - right) / (left - 2.0 * bestValue + right);
        return sampleRate / (static_cast<double>(best) + shift);
    }

    EngineHarness mHarness{GetParam()};
};

TEST_P(PatchedVoice, AllAmountsStartAtZero)
{
    // SetUp has already raised the amounts in mHarness, so the defaults need an untouched engine.
    EngineHarness fresh;
    const EngineModules& m = fresh.Engine().Modules();
    EXPECT_EQ(m.filter.audioAmounts[0], 0.0f);
    EXPECT_EQ(m.vca.audio1Amount, 0.0f);
    EXPECT_EQ(m.vca.am2Amount, 0.0f);
    EXPECT_EQ(fresh.Engine().GetSettings().mixerAmount1, 0.0f);
}

TEST_P(PatchedVoice, SilentWithoutNoteAndSoundsWithOne)
{
    mHarness.Render(50);
    EXPECT_LT(Peak(mHarness.Left()), 1e-6f);
    mHarness.NoteOn(60);
    mHarness.Render(200);
    EXPECT_GT(Peak(mHarness.Left(), 50 * 44), 0.05f);
    for (float sample : mHarness.Left())
        ASSERT_TRUE(std::isfinite(sample));
}

TEST_P(PatchedVoice, PitchFollowsTheKeyboard)
{
    for (int64_t note : {48, 60, 67, 72}) {
        EngineHarness& h = mHarness;
        h.NoteOn(note);
        const int blocks = static_cast<int>(GetParam() / kBlockLength); // one second
        h.Render(blocks + 100);
        // Counting back from the end measures only the last second; the 100 extra blocks keep the
        // note's start out.
        const size_t from = h.Left().size() - static_cast<size_t>(blocks) * kBlockLength;
        const double expected = 261.62 * std::exp2((note - 60) / 12.0);
        const double measured = MeasureFrequency(h.Left(), from, expected, GetParam());
        // The error is in cents: 3 cents at 261.62 Hz is about 0.45 Hz.
        EXPECT_NEAR(1200.0 * std::log2(measured / expected), 0.0, 3.0) << "note " << note;
        // Released and rendered on, so that this note does not run into the next measurement.
        h.NoteOff(note);
        h.Render(100);
    }
}

// The cast gives names like 44100; the float's own text has a dot, which gtest does not accept in
// a test name.
INSTANTIATE_TEST_SUITE_P(Rates, PatchedVoice, ::testing::Values(44100.0f, 48000.0f, 96000.0f),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

} // namespace
