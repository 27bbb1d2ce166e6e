// The ring modulator: its filter, the crossfade between input 1 and the
// product, and the oversampled product that keeps sum frequencies from
// folding back.
#include "ModuleTestSupport.h"
#include "modules/mixers/RingModulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

constexpr double kPi = 3.141592653589793;

TEST(RingModulatorFilter, TapsSumToTheirGainAndSplitEvenlyBetweenPhases)
{
    double sum = 0.0, even = 0.0, odd = 0.0;
    for (int64_t j = 0; j < RingModulator::kFilterLength; ++j) {
        sum += RingModulator::Tap(j);
        (j % 2 == 0 ? even : odd) += RingModulator::Tap(j);
        // The taps mirror exactly about the middle of the filter, so the comparison is for
        // equality and not within a tolerance.
        EXPECT_EQ(RingModulator::Tap(j), RingModulator::Tap(RingModulator::kFilterLength - 1 - j));
    }
    EXPECT_NEAR(1.0063234527635552, sum, 1e-14);
    // When a filter is split into two phases, each phase forms every other output sample. Were
    // their sums unequal, a constant input would come out alternating between two levels.
    EXPECT_NEAR(sum / 2.0, even, 1e-14);
    EXPECT_NEAR(sum / 2.0, odd, 1e-14);
}

class RingModulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two voices are set up and both read the same source, but the tests process voice 0
        // alone. Input 2 stays unpatched until a test calls PatchInput2, because its absence is a
        // case of its own.
        RingModulator::Init(mRing, ModuleSetUp{2, kBlockLength, kHistoryLength}, 44100.0f);
        mRing.frame.inUse = 1;
        for (int64_t v = 0; v < 2; ++v) {
            mRing.input1[v] = mIn1.Jack();
            mRing.frame.voiceState[v] = kVoiceActive;
        }
    }
    void TearDown() override { RingModulator::Free(mRing); }
    void PatchInput2()
    {
        for (int64_t v = 0; v < 2; ++v)
            mRing.input2[v] = mIn2.Jack();
    }
    // Renders `blocks` blocks of two sines into voice 0; returns its output.
    std::vector<float> RenderSines(double f1, double f2, int blocks)
    {
        std::vector<float> out;
        // The count starts at zero in each call, so two calls with the same frequencies feed the
        // same samples, while inside a call the sines run on across block borders without a jump.
        int64_t n = 0;
        for (int b = 0; b < blocks; ++b) {
            const int64_t start = n;
            mIn1.Next([&](int64_t k) { return static_cast<float>(std::sin(2 * kPi * f1 * (start + k) / 44100.0)); });
            mIn2.Next([&](int64_t k) { return static_cast<float>(std::sin(2 * kPi * f2 * (start + k) / 44100.0)); });
            n += kBlockLength;
            RingModulator::ProcessVoice(mRing, 0);
            out.insert(out.end(), mRing.output[0].samples, mRing.output[0].samples + kBlockLength);
        }
        return out;
    }
    RingModulator mRing;
    SignalJack mIn1, mIn2;
};

// Amplitude of the component at `frequency` (a Hann-windowed correlation).
double Amplitude(const std::vector<float>& x, size_t from, double frequency)
{
    double re = 0.0, im = 0.0, weight = 0.0;
    const size_t n = x.size() - from;
    for (size_t i = 0; i < n; ++i) {
        // The window falls to zero at the start of the span and close to it at the end, so a sine
        // that does not fit a whole number of cycles leaks little into other frequencies.
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / n);
        const double phase = 2 * kPi * frequency * i / 44100.0;
        re += w * x[from + i] * std::cos(phase);
        im += w * x[from + i] * std::sin(phase);
        weight += w;
    }
    // Taking the root of both squared sums makes the result independent of the sine's phase. A
    // sine of amplitude A correlates to A / 2 times the summed window, hence the factor 2 and the
    // division by weight.
    return 2.0 * std::sqrt(re * re + im * im) / weight;
}

TEST_F(RingModulatorTest, AmountTwoCrossfadesFromInputOneToTheProduct)
{
    PatchInput2();
    mIn1.Set(0.5f);
    mIn2.Set(-0.8f);
    struct Case {
        float amount1, amount2, expected;
    };
    // The expected values follow amount1 * ((1 - amount2) * in1 + amount2 * in1 * in2). With 0.5
    // and -0.8 the product is -0.4, so the last case, halfway across, gives 0.25 - 0.2 = 0.05.
    for (const Case& c : {Case{1.0f, 0.0f, 0.5f}, Case{0.6f, 0.0f, 0.3f}, Case{1.0f, 1.0f, -0.4f},
             Case{1.0f, 0.5f, 0.25f - 0.2f}}) {
        mRing.amount1 = c.amount1;
        mRing.amount2 = c.amount2;
        RingModulator::ProcessVoice(mRing, 0);
        for (int64_t k = 0; k < kBlockLength; ++k)
            ASSERT_FLOAT_EQ(c.expected, mRing.output[0].samples[k]) << c.amount1 << " " << c.amount2;
    }
}

TEST_F(RingModulatorTest, WithoutInputTwoBothModesPassScaledInputOne)
{
    mIn1.Set(0.5f);
    mRing.amount1 = 0.8f;
    // The crossfade is turned fully to the product, yet the output must be 0.8 * 0.5 = 0.4: with
    // input 2 unpatched, amount2 has no say. Treating the absent input as zero would give silence
    // instead.
    mRing.amount2 = 1.0f;
    for (int64_t hq : {0, 1}) {
        mRing.highQuality = hq;
        RingModulator::ProcessVoice(mRing, 0);
        for (int64_t k = 0; k < kBlockLength; ++k)
            ASSERT_FLOAT_EQ(0.4f, mRing.output[0].samples[k]) << hq;
    }
}

TEST_F(RingModulatorTest, HighQualityKeepsTheDifferenceAndDropsTheFoldedSum)
{
    PatchInput2();
    mRing.amount1 = mRing.amount2 = 1.0f;
    // 15000 and 15500 Hz: difference 500 Hz; sum 30500 Hz folds to 13600 Hz.
    const std::vector<float> plain = RenderSines(15000.0, 15500.0, 200);
    mRing.highQuality = 1;
    const std::vector<float> hq = RenderSines(15000.0, 15500.0, 200);
    // The product of two sines of amplitude 1 is half the cosine of the difference minus half the
    // cosine of the sum, so each component should measure 0.5.
    EXPECT_NEAR(0.5, Amplitude(plain, 0, 500.0), 0.02);
    EXPECT_NEAR(0.5, Amplitude(plain, 0, 13600.0), 0.02);
    // The first 1000 samples are left out, so that the filters' start from silence does not enter
    // the measurement.
    EXPECT_NEAR(0.5, Amplitude(hq, 1000, 500.0), 0.05);
    EXPECT_LT(Amplitude(hq, 1000, 13600.0), 0.5 * 0.03); // at least 30 dB down
}

TEST_F(RingModulatorTest, AVoiceThatStopsIsZeroedOnceWithItsHistories)
{
    PatchInput2();
    mRing.amount1 = mRing.amount2 = 1.0f;
    mRing.highQuality = 1;
    RenderSines(1000.0, 300.0, 4);
    // The voice state stays active; taking input 1 away is what stops the voice here.
    mRing.input1[0] = nullptr;
    mRing.input1[1] = nullptr;
    RingModulator::ProcessVoice(mRing, 0);
    EXPECT_EQ(0, mRing.rendering[0]);
    // The samples before index 0 are the jack's history, which must be cleared along with the
    // block.
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        ASSERT_EQ(0.0f, mRing.output[0].samples[k]);
    // Patched again, the filters start from silence: a zero input gives zeros.
    mRing.input1[0] = mIn1.Jack();
    // Zero on input 1 makes the product zero whatever input 2 holds, so a non-zero sample could
    // only come from filter history left by the earlier sines.
    mIn1.Set(0.0f);
    RingModulator::ProcessVoice(mRing, 0);
    for (int64_t k = 0; k < kBlockLength; ++k)
        ASSERT_EQ(0.0f, mRing.output[0].samples[k]);
}

// A ring modulator of one voice with both inputs patched, fed a pair of sines.
class RingRig {
public:
    explicit RingRig(float rate) : mRate(rate)
    {
        RingModulator::Init(mRing, ModuleSetUp{2, kBlockLength, kHistoryLength}, rate);
        mRing.frame.inUse = 1;
        mRing.frame.voiceState[0] = kVoiceActive;
        mRing.amount1 = mRing.amount2 = 1.0f;
        mRing.highQuality = 1;
        Patch();
    }
    ~RingRig() { RingModulator::Free(mRing); }
    RingModulator& Ring() { return mRing; }
    void Patch()
    {
        mRing.input1[0] = mIn1.Jack();
        mRing.input2[0] = mIn2.Jack();
    }
    // One block of the sines from sample `start` on; returns voice 0's output.
    std::vector<float> Block(int64_t start)
    {
        // The sines depend on start and the rate alone and the rig keeps no phase, so two rigs
        // given the same start hear identical input.
        const double rate = mRate;
        mIn1.Next([&](int64_t k) { return static_cast<float>(std::sin(2 * kPi * 440.0 * (start + k) / rate)); });
        mIn2.Next([&](int64_t k) { return static_cast<float>(0.8 * std::sin(2 * kPi * 3100.0 * (start + k) / rate)); });
        RingModulator::ProcessVoice(mRing, 0);
        return {mRing.output[0].samples, mRing.output[0].samples + kBlockLength};
    }

private:
    float mRate;
    RingModulator mRing;
    SignalJack mIn1, mIn2;
};

// A voice that comes back to high quality after a block out of it (stopped, an input unpatched,
// plain quality) sounds from then on as a fresh one does: none of its filters hears samples from
// before the break.
TEST(RingModulatorRestart, AVoiceBackInHighQualitySoundsAsAFreshOne)
{
    enum class Break { kVoiceStopped, kInput1Unpatched, kInput2Unpatched, kPlainQuality };
    const struct {
        Break brk;
        const char* name;
    } breaks[] = {{Break::kVoiceStopped, "the voice stopped"}, {Break::kInput1Unpatched, "input 1 unpatched"},
                  {Break::kInput2Unpatched, "input 2 unpatched"}, {Break::kPlainQuality, "a block in plain quality"}};
    constexpr int kBlocksBefore = 6;
    constexpr int kBlocksAfter = 4;
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
        for (const auto& c : breaks) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(rate)) + " Hz");
            RingRig played(rate);
            int64_t at = 0;
            for (int b = 0; b < kBlocksBefore; ++b, at += kBlockLength)
                played.Block(at);
            RingModulator& ring = played.Ring();
            switch (c.brk) {
            // This break acts on the voice directly, without a block. The others only change a
            // field, which the module can notice only when it next processes, so they get one
            // block below.
            case Break::kVoiceStopped: RingModulator::ClearVoice(ring, 0); break;
            case Break::kInput1Unpatched: ring.input1[0] = nullptr; break;
            case Break::kInput2Unpatched: ring.input2[0] = nullptr; break;
            case Break::kPlainQuality: ring.highQuality = 0; break;
            }
            if (c.brk != Break::kVoiceStopped)
                played.Block(at);
            // Time moves on by one block whichever break it was, so playback resumes at the same
            // position in all four cases.
            at += kBlockLength;
            // Both inputs and the quality are put back regardless of the break; what was not taken
            // away is simply set again.
            played.Patch();
            ring.highQuality = 1;
            // The fresh rig has never processed a block, and its first one starts at the current
            // position. Its filters therefore hold nothing from before the break, which is what
            // the played voice has to match exactly.
            RingRig fresh(rate);
            int differing = 0;
            int64_t firstDiffering = -1;
            for (int b = 0; b < kBlocksAfter; ++b, at += kBlockLength) {
                const std::vector<float> back = played.Block(at);
                const std::vector<float> first = fresh.Block(at);
                // The count goes up at each unequal sample, and since it is tested before it is
                // raised, firstDiffering is stored at the first one only.
                for (int64_t k = 0; k < kBlockLength; ++k)
                    if (back[k] != first[k] && differing++ == 0)
                        firstDiffering = b * kBlockLength + k;
            }
            EXPECT_EQ(0, differing) << "samples unlike a fresh voice's; the first at sample " << firstDiffering
                                    << " after the break";
        }
}

} // namespace
