/*
 * Drives the filter module block by block to check its routing, limits and silence, then checks
 * that voices rendered in groups equal voices rendered singly. In the fixture tests a control
 * block is filled in, an Update code carries the changed fields into the filter, and Run feeds the
 * input jack, processes and collects voice 0's output. The filter holds pointers to the jacks, so
 * new jack contents reach the next Process. The two grouped tests run twin filters on the same
 * jacks and controls, one through Process and one through ProcessVoice, and compare the samples.
 */
#include "ModuleTestSupport.h"
#include "modules/filters/Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// Three voices are set up but only voice 0 is activated and wired, so the tests built on this read
// index 0 throughout.
class FilterRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        mControl = EngineFilterControl(3);
        Filter::Init(mFilter, mControl, 3, 44100.0f);
        // The test marks the output as used by hand, since no patch does it here.
        // OutputOutOfUseIsClearedOnce relies on clearPending starting at 1.
        mFilter.inUse = mFilter.clearPending = mFilter.useCount = 1;
        mControl.voice = 0;
        mControl.voiceState = kVoiceActive;
        Filter::Update(mFilter, mControl, Filter::kUpdateVoiceState);
        mFilter.audio[0][0] = mInput.Jack();
        // Changing mControl alone does nothing to the filter; the Update call below, with the code
        // for this group of fields, carries the amount over. At 1 the input passes unscaled.
        mControl.audioAmounts[0] = 1.0f;
        Filter::Update(mFilter, mControl, Filter::kUpdateAudioAmounts);
    }
    void TearDown() override { Filter::Free(mFilter); }

    // Sends voice 0's whole parameter set in one update. The cutoff then moves inside Process, so
    // a test that reads currentCutoff has to Run some blocks first.
    void Voice(int64_t type, float cutoff, float resonance, float notch = 1.0f)
    {
        mControl.voice = 0;
        mControl.type = type;
        mControl.cutoff = cutoff;
        mControl.resonance = resonance;
        mControl.notchRatio = notch;
        Filter::Update(mFilter, mControl, Filter::kUpdateVoice);
    }
    // The input function sees one sample index running across the blocks of a call: with 44-sample
    // blocks, sample 5 of block 2 is index 93. The index starts again at 0 on the next call, while
    // the filter's own state carries on.
    std::vector<float> Run(int blocks, const std::function<float(int64_t)>& input = [](int64_t) { return 0.0f; })
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            mInput.Next([&](int64_t i) { return input(b * kBlockLength + i); });
            Filter::Process(mFilter);
            // The samples are copied out after each block because the same output buffer is used
            // again for the next one.
            const float* s = mFilter.output[0].samples;
            out.insert(out.end(), s, s + kBlockLength);
        }
        return out;
    }

    FilterControl mControl;
    Filter mFilter;
    SignalJack mInput;
};

TEST_F(FilterRig, TypeCodesChooseThePathAndTheResonance)
{
    struct Case {
        int64_t type;
        float resonance;
        int64_t path;
        float target;
    };
    // Ladder feedback is a fifth of the control, capped at 4: 10 gives 2, and 30 gives 4 instead
    // of 6. Band-pass and notch add 0.01, which keeps the value above zero. High-pass at 1 gives
    // 4.707, which is 0.707 + 4 x 1, and low-pass at 0 is left with the 0.707.
    for (const Case& c : {Case{Filter::kLadder, 10.0f, Filter::kLadderPath, 2.0f},
             Case{Filter::kLadder, 30.0f, Filter::kLadderPath, 4.0f}, Case{Filter::kBandPass, 3.0f, Filter::kTwoPolePath, 3.01f},
             Case{Filter::kNotch, 3.0f, Filter::kTwoPolePath, 3.01f}, Case{Filter::kHighPass, 1.0f, Filter::kTwoPolePath, 4.707f},
             Case{Filter::kLowPass, 0.0f, Filter::kTwoPolePath, 0.707f}}) {
        Voice(c.type, 1000.0f, c.resonance);
        EXPECT_EQ(mFilter.path[0], c.path) << c.type;
        EXPECT_FLOAT_EQ(mFilter.targetResonance[0], c.target) << c.type;
    }
    // The loop above uses the names and would pass after a renumbering; these lines pin the
    // numbers themselves.
    EXPECT_EQ(Filter::kNotch, 10);
    EXPECT_EQ(Filter::kBandPass, 7);
    EXPECT_EQ(Filter::kHighPass, 5);
    EXPECT_EQ(Filter::kLowPass, 6);
    EXPECT_EQ(Filter::kLadder, 12);
}

TEST_F(FilterRig, InputIsDelayedTenSamplesAndClippedToFive)
{
    Voice(Filter::kLowPass, 5000.0f, 0.0f);
    // A single impulse of 7 shows both effects at once: where it comes out gives the delay, and
    // its height gives the clip.
    const std::vector<float> out = Run(1, [](int64_t i) { return i == 0 ? 7.0f : 0.0f; });
    for (int64_t k = 0; k < 10; ++k)
        EXPECT_EQ(out[k], 0.0f) << k;
    // The first output of the impulse is the leading coefficient times the clipped input, so 5 and
    // not 7. The coefficient is read after the block has ended, so it must hardly have moved since
    // sample 10.
    EXPECT_NEAR(out[10], mFilter.twoPole[0].current[0] * 5.0, 1e-5);
}

TEST_F(FilterRig, SummedInputsAreClipped)
{
    // Each input is 4, below the limit of 5, so only a clip applied after the sum can bring 8 down
    // to 5.
    SignalJack second(4.0f);
    mFilter.audio[1][0] = second.Jack();
    mControl.audioAmounts[1] = 1.0f;
    Filter::Update(mFilter, mControl, Filter::kUpdateAudioAmounts);
    Voice(Filter::kLowPass, 100.0f, 0.0f);
    // 400 blocks are 17600 samples, about 0.4 s, enough for the 100 Hz low-pass to settle on its
    // steady value.
    const std::vector<float> out = Run(400, [](int64_t) { return 4.0f; });
    EXPECT_NEAR(out.back(), 5.0f, 1e-3f); // 8 in, 5 through a low-pass at DC
}

TEST_F(FilterRig, CutoffIsClippedToItsRange)
{
    Voice(Filter::kLowPass, 50000.0f, 0.0f);
    Run(2);
    // The upper limit is 0.45 x 44100 = 19845 Hz, well below the 50000 asked for.
    EXPECT_FLOAT_EQ(mFilter.currentCutoff[0], 0.45f * 44100.0f);
    Voice(Filter::kLowPass, 5.0f, 0.0f);
    // The cutoff needs time to come down from 19845 to the floor of 30 Hz, so about 0.2 s is
    // rendered before the check.
    Run(200);
    EXPECT_NEAR(mFilter.currentCutoff[0], 30.0f, 1e-3f);
    // The ladder at k = 4 stays below 0.45 fs (1 - 4/64).
    Voice(Filter::kLadder, 50000.0f, 20.0f);
    Run(2);
    // Resonance 20 means a feedback of 4, so the limit is 19845 x 0.9375, about 18605 Hz.
    EXPECT_NEAR(mFilter.currentCutoff[0], 0.45f * 44100.0f * (1.0f - 4.0f / 64.0f), 0.5f);
}

TEST_F(FilterRig, FmBeyondThreeSaturatesBeforeTheClip)
{
    SignalJack fm(10.0f, true);
    // The first index is the FM input, the second the voice. As with the audio inputs, the amount
    // has to be sent with its own update code.
    mFilter.fmInputs[0][0] = fm.Jack();
    mControl.fmAmounts[0] = 1.0f;
    Filter::Update(mFilter, mControl, Filter::kUpdateFmAmounts);
    Voice(Filter::kLowPass, 1000.0f, 0.0f);
    Run(2);
    EXPECT_FLOAT_EQ(mFilter.currentCutoff[0], 0.45f * 44100.0f);
    // The jack stays connected, so setting a new value is enough; no Update is needed for the
    // filter to follow it.
    fm.Set(-10.0f);
    Run(300);
    EXPECT_NEAR(mFilter.currentCutoff[0], 30.0f, 1e-3f);
    fm.Set(0.0f);
    Run(300);
    // Without FM the cutoff returns to driftedCutoff, the voice's own base value, which is why it
    // is not compared with 1000 directly.
    EXPECT_NEAR(mFilter.currentCutoff[0], mFilter.driftedCutoff[0], 1.0f);
}

TEST_F(FilterRig, LadderSelfOscillatesAtFullResonance)
{
    // Resonance 20 gives the full feedback of 4, the point where a four-stage ladder starts to
    // ring by itself. With silence at the input, whatever comes out is made by the filter.
    Voice(Filter::kLadder, 1000.0f, 20.0f);
    const std::vector<float> out = Run(1000); // one second of silence in
    float tail = 0.0f;
    int crossings = 0;
    // Only the last quarter second, 11025 samples, is measured, so the build-up of the oscillation
    // does not count.
    for (size_t k = out.size() - 44100 / 4; k < out.size(); ++k) {
        // This check has to come first: std::max(tail, NaN) returns tail, so a NaN would leave the
        // peak looking normal.
        ASSERT_TRUE(std::isfinite(out[k]));
        tail = std::max(tail, std::fabs(out[k]));
        // Counts rising zero crossings, one per cycle. Over a quarter second, 250 of them times 4
        // is 1000 Hz; the tolerance accepts 213 to 287.
        crossings += out[k - 1] < 0.0f && out[k] >= 0.0f ? 1 : 0;
    }
    EXPECT_GT(tail, 0.2f);
    EXPECT_LT(tail, 10.0f);
    EXPECT_NEAR(crossings * 4.0, 1000.0, 150.0); // it rings near its cutoff
}

TEST_F(FilterRig, RunawayPeakDropsTheFeedbackAndTheOutputMemory)
{
    Voice(Filter::kLadder, 1000.0f, 15.0f);
    Run(5);
    // Forces the four stage memories to a level far beyond normal, as a runaway would, after five
    // blocks have brought the voice into ordinary running.
    std::fill(mFilter.ladder[0].y, mFilter.ladder[0].y + 4, 100.0);
    const std::vector<float> out = Run(1);
    // An exact zero shows that the stored 100s were dropped before the first sample was produced,
    // not merely damped.
    EXPECT_EQ(out[0], 0.0f);
    // k restarted from 0 at the first sample and glides back towards 3.
    EXPECT_LT(mFilter.currentResonance[0], 2.8f);
    for (float sample : out)
        EXPECT_LT(std::fabs(sample), 10.0f);
    const std::vector<float> later = Run(200);
    EXPECT_TRUE(std::all_of(later.begin(), later.end(), [](float v) { return std::isfinite(v); }));
}

TEST_F(FilterRig, OutputOutOfUseIsClearedOnce)
{
    Voice(Filter::kLowPass, 1000.0f, 0.0f);
    // Fills the block and its history with a nonzero signal, so the zeros checked below can only
    // come from clearing.
    Run(3, [](int64_t) { return 1.0f; });
    mFilter.inUse = 0;
    Filter::Process(mFilter);
    // Negative indices are the history kept in front of the block, which has to be cleared along
    // with it.
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(mFilter.output[0].samples[k], 0.0f);
    EXPECT_EQ(mFilter.clearPending, 0);
}

TEST_F(FilterRig, VoiceCountIsClampedAndShrinkResetsVoices)
{
    mControl.voiceCount = 40;
    Filter::Update(mFilter, mControl, Filter::kUpdateVoiceCount);
    EXPECT_EQ(mFilter.voiceCount, kMaxVoices);
    mControl.voiceCount = 0;
    Filter::Update(mFilter, mControl, Filter::kUpdateVoiceCount);
    // SetUp made voice 0 active, so finding it idle here shows that lowering the count reset it.
    EXPECT_EQ(mFilter.voiceState[0], kVoiceIdle);
}

TEST_F(FilterRig, SilenceClearsBuffersAndTheNextUpdateRestoresTheVoice)
{
    Voice(Filter::kLowPass, 1000.0f, 0.0f);
    Run(3, [](int64_t) { return 1.0f; });
    Filter::Silence(mFilter);
    for (int64_t k = -kHistoryLength; k < kBlockLength; ++k)
        EXPECT_EQ(mFilter.output[0].samples[k], 0.0f);
    // The same parameters are sent again on purpose: after Silence the voice needs this update
    // before it is rendered.
    Voice(Filter::kLowPass, 1000.0f, 0.0f);
    const std::vector<float> out = Run(300, [](int64_t) { return 1.0f; });
    // A low-pass lets a constant through unchanged, so an input of 1 must settle at 1 again.
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
}

TEST_F(FilterRig, ResponsesPassAndStopWhereTheyShould)
{
    // Steady-state gain of a sine well below and well above a 1 kHz cutoff.
    auto gain = [&](int64_t type, double hz) {
        // The type is set, the memory of the previous measurement is silenced, and the parameters
        // are sent again to bring the voice back. Without the Silence, one response could leak
        // into the next.
        Voice(type, 1000.0f, 0.0f);
        Filter::Silence(mFilter);
        Voice(type, 1000.0f, 0.0f);
        const std::vector<float> out =
            Run(400, [hz](int64_t i) { return static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * i / 44100.0)); });
        // The last 4410 samples are 0.1 s, or 10 periods at 100 Hz, long after the start has died
        // away. Dividing by the sine's 0.5 turns the peak into a gain; 0.5 is also far below the
        // input clip.
        return *std::max_element(out.end() - 4410, out.end()) / 0.5f;
    };
    EXPECT_NEAR(gain(Filter::kLowPass, 100.0), 1.0f, 0.05f);
    EXPECT_LT(gain(Filter::kLowPass, 10000.0), 0.05f);
    EXPECT_NEAR(gain(Filter::kHighPass, 10000.0), 1.0f, 0.05f);
    EXPECT_LT(gain(Filter::kHighPass, 100.0), 0.05f);
    EXPECT_NEAR(gain(Filter::kBandPass, 1000.0), 1.0f, 0.1f);
    EXPECT_LT(gain(Filter::kNotch, 1000.0), 0.05f);
    // The tolerance leaves room for the four stages' own loss at a tenth of the cutoff: 2 / 1.01^2
    // is about 1.96.
    EXPECT_NEAR(gain(Filter::kLadder, 100.0), 2.0f, 0.1f); // the ladder's output is doubled
    EXPECT_LT(gain(Filter::kLadder, 10000.0), 0.01f);
}

} // namespace

// Filter::Process runs the per-sample two-pole paths of voices of one type
// side by side (groups of four with AVX, else pairs), and the block-rate
// paths (static FM) in pairs; every voice must come out bit for bit as when
// its block runs alone (Filter::ProcessVoice, voice by voice): a full group,
// three left over, a ladder in between, types mixed, a voice switching type
// mid-way, FM beyond the table's ends.
TEST(FilterVoicesTogether, SoundAsEachVoiceAlone)
{
    for (const bool staticFm : {false, true}) {
        constexpr int64_t kVoices = 11;
        // Five low-passes make a group of four with one over, and the notches leave three. Once
        // voice 1 turns high-pass at block 20, four low-passes remain and the high-passes become
        // two.
        const int64_t types[kVoices] = {Filter::kLowPass, Filter::kLowPass, Filter::kLowPass, Filter::kLowPass,
            Filter::kLowPass, Filter::kNotch, Filter::kNotch, Filter::kNotch, Filter::kLadder, Filter::kBandPass,
            Filter::kHighPass};
        FilterControl control = EngineFilterControl(kVoices);
        for (const int64_t wide : {0, 1}) {
            if (wide == 1 && !__builtin_cpu_supports("avx"))
                continue;
            Filter together;
            Filter alone;
            SignalJack inputs[kVoices];
            SignalJack fm[kVoices];
            for (SignalJack& jack : fm)
                jack.Jack()->staticFlag = staticFm ? 1 : 0;
            // Both filters get the same updates in the same order and point at the same jacks, so
            // any difference in sound comes from how the voices are run.
            for (Filter* f : {&together, &alone}) {
                Filter::Init(*f, control, 3, 44100.0f);
                f->inUse = f->useCount = 1;
                control.audioAmounts[0] = 1.0f;
                control.fmAmounts[0] = 0.7f;
                Filter::Update(*f, control, Filter::kUpdateAudioAmounts);
                Filter::Update(*f, control, Filter::kUpdateFmAmounts);
                for (int64_t v = 0; v < kVoices; ++v) {
                    f->audio[0][v] = inputs[v].Jack();
                    f->fmInputs[0][v] = fm[v].Jack();
                    control.voice = v;
                    control.voiceState = kVoiceActive;
                    Filter::Update(*f, control, Filter::kUpdateVoiceState);
                    control.type = types[v];
                    // Every voice gets its own cutoff, resonance and notch ratio, so that values
                    // landing in the wrong lane change the result.
                    control.cutoff = 200.0f + 900.0f * static_cast<float>(v);
                    control.resonance = 0.5f + 0.3f * static_cast<float>(v);
                    control.notchRatio = 0.6f + 0.2f * static_cast<float>(v);
                    Filter::Update(*f, control, Filter::kUpdateVoice);
                }
            }
            together.wideLanes = wide;
            for (int64_t block = 0; block < 40; ++block) {
                if (block == 20) { // voice 1 turns high-pass
                    for (Filter* f : {&together, &alone}) {
                        control.voice = 1;
                        // Resonance and notch ratio still hold what voice 10 was given, 3.5 and
                        // 2.6, so voice 1 takes those over as well, alike in both filters.
                        control.type = Filter::kHighPass;
                        control.cutoff = 3000.0f;
                        Filter::Update(*f, control, Filter::kUpdateVoice);
                    }
                }
                for (int64_t v = 0; v < kVoices; ++v) {
                    const auto start = static_cast<float>(block * kBlockLength);
                    const auto k = static_cast<float>(v + 1);
                    inputs[v].Next([&](int64_t i) { return std::sin(0.01f * k * (start + static_cast<float>(i))); });
                    // Every third voice's FM reaches beyond the exponential table's ends.
                    const float depth = v % 3 == 0 ? 5.0f : 0.5f;
                    // With the amount of 0.7, voices 0, 3, 6 and 9 swing to 3.5, past the 3 where
                    // FM saturates, while the others stay within 0.35.
                    fm[v].Next([&](int64_t i) { return depth * std::sin(0.002f * (start + static_cast<float>(i)) + k); });
                }
                Filter::Process(together);
                for (int64_t v = 0; v < kVoices; ++v) {
                    Filter::ProcessVoice(alone, v);
                    // ProcessVoice is called directly here, so the test records that the voice was
                    // sounding, ready for the next block.
                    alone.previousState[v] = kVoiceActive;
                }
                for (int64_t v = 0; v < kVoices; ++v)
                    for (int64_t i = 0; i < kBlockLength; ++i)
                        ASSERT_EQ(together.output[v].samples[i], alone.output[v].samples[i])
                            << "static FM " << staticFm << " wide " << wide << " voice " << v << " block " << block
                            << " sample " << i;
            }
            Filter::Free(together);
            Filter::Free(alone);
        }
    }
}

// Ladder voices run four to a group, whatever their modes: a group's lanes
// mix the block-rate cutoff (no FM) with the per-sample glide (FM), or all
// take one of them, with a runaway feedback, idle voices and a voice
// retriggered mid-way, and the last group is padded. Every voice must come
// out bit for bit as when its block runs alone (a group of one) in a plain
// SSE2 pair, whether the group runs four to an AVX vector (pairs with AVX
// for what is left) or in SSE2 pairs.
TEST(FilterVoicesTogether, LadderGroupsSoundAsEachVoiceAlone)
{
    enum FmVoices { kOddVoices, kEveryVoice, kNoVoice };
    struct Case {
        int64_t voices;
        FmVoices fmVoices;
        int64_t wide;
    };
    // The counts give a lone voice, a group one short, an exact group, one voice over, and nearly
    // and completely full sets. Nine voices are enough for the cases where all lanes share one
    // mode.
    std::vector<Case> cases;
    for (const int64_t wide : {0, 1}) {
        if (wide == 1 && !__builtin_cpu_supports("avx"))
            continue;
        for (const int64_t voices : {1, 3, 4, 5, 31, 32})
            cases.push_back({voices, kOddVoices, wide});
        for (const FmVoices fmVoices : {kEveryVoice, kNoVoice})
            cases.push_back({9, fmVoices, wide});
    }
    for (const Case& c : cases) {
        const int64_t voices = c.voices;
        const auto hasFm = [&](int64_t v) { return c.fmVoices == kEveryVoice || (c.fmVoices == kOddVoices && v % 2 == 1); };
        FilterControl control = EngineFilterControl(voices);
        Filter together;
        Filter alone;
        std::vector<SignalJack> inputs(static_cast<size_t>(voices));
        std::vector<SignalJack> fm(static_cast<size_t>(voices));
        // The first rule wins: with 3 or 31 voices the last one, 2 or 30, follows the idle
        // pattern, which has it off at block 9 anyway.
        const auto state = [&](int64_t v, int64_t block) {
            if (v % 7 == 2) // idle now and then
                return block % 6 < 3 ? kVoiceActive : kVoiceIdle;
            if (v == voices - 1 && block == 9) // retriggered: one block off, then reset
                return kVoiceIdle;
            return kVoiceActive;
        };
        for (Filter* f : {&together, &alone}) {
            Filter::Init(*f, control, 3, 44100.0f);
            f->inUse = f->useCount = 1;
            control.audioAmounts[0] = 1.0f;
            control.fmAmounts[0] = 0.7f;
            Filter::Update(*f, control, Filter::kUpdateAudioAmounts);
            Filter::Update(*f, control, Filter::kUpdateFmAmounts);
            for (int64_t v = 0; v < voices; ++v) {
                const auto s = static_cast<size_t>(v);
                f->audio[0][v] = inputs[s].Jack();
                if (hasFm(v)) // the others keep the block-rate cutoff
                    f->fmInputs[0][v] = fm[s].Jack();
                control.voice = v;
                // Voices 10 and 21 are low-pass, so in the large cases the ladder voices are not
                // contiguous.
                control.type = v % 11 == 10 ? Filter::kLowPass : Filter::kLadder;
                control.cutoff = 150.0f + 700.0f * static_cast<float>(v);
                // Every fifth voice gets the full feedback of 4; the others stay between 0.4 and
                // 1.2.
                control.resonance = v % 5 == 4 ? 20.0f : 2.0f + 0.5f * static_cast<float>(v % 9);
                Filter::Update(*f, control, Filter::kUpdateVoice);
            }
        }
        together.wideLanes = c.wide;
        // The reference stays on the plain pair path in every case, whatever the width under test.
        alone.wideLanes = 0;
        for (int64_t block = 0; block < 24; ++block) {
            for (int64_t v = 0; v < voices; ++v) {
                for (Filter* f : {&together, &alone}) {
                    control.voice = v;
                    // States are sent before Process, so a change counts for this very block.
                    control.voiceState = state(v, block);
                    Filter::Update(*f, control, Filter::kUpdateVoiceState);
                }
                const auto start = static_cast<float>(block * kBlockLength);
                const auto k = static_cast<float>(v + 1);
                // Voice 0 is driven far beyond the limiter's reach.
                const float level = v == 0 ? 40.0f : 0.8f;
                inputs[static_cast<size_t>(v)].Next(
                    [&](int64_t i) { return level * std::sin(0.013f * k * (start + static_cast<float>(i))); });
                fm[static_cast<size_t>(v)].Next(
                    [&](int64_t i) { return 1.5f * std::sin(0.003f * (start + static_cast<float>(i)) + k); });
            }
            Filter::Process(together);
            for (int64_t v = 0; v < voices; ++v) {
                if (alone.voiceState[v] != kVoiceActive) {
                    // An idle voice is not rendered, but its state is still recorded; otherwise
                    // its next active block would not be treated as a fresh start.
                    alone.previousState[v] = kVoiceIdle;
                    continue;
                }
                Filter::ProcessVoice(alone, v);
                alone.previousState[v] = kVoiceActive;
            }
            for (int64_t v = 0; v < voices; ++v) {
                // The single-voice filter skipped this block for idle voices, so its buffer holds
                // nothing to compare.
                if (state(v, block) != kVoiceActive)
                    continue;
                for (int64_t i = 0; i < kBlockLength; ++i)
                    ASSERT_EQ(together.output[v].samples[i], alone.output[v].samples[i])
                        << voices << " voices, FM " << c.fmVoices << ", wide " << c.wide << ", voice " << v << " block "
                        << block << " sample " << i;
            }
        }
        Filter::Free(together);
        Filter::Free(alone);
    }
}
