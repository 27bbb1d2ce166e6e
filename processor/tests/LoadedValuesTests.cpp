// Values that arrive with a load land where they are set: a preset's delay
// echoes its first note at the preset's own times, at every rate and however
// the load came (a new instance's first values, a preset load, a state
// restore, a host's reset), while a knob moved under the music still glides,
// however many others a host's automation moves in the same block, every
// parameter included.
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

constexpr uint32_t kDelayTimeLeft = 136;
constexpr uint32_t kDelayTimeRight = 137;
constexpr uint32_t kDelayFeedbackLeft = 89;
constexpr uint32_t kDelayFeedbackRight = 90;
constexpr uint32_t kDelayMix = 91;
constexpr uint32_t kEffectsFlap = 260;
constexpr uint32_t kPresetLoading = 295;
constexpr uint32_t kMixerAmount2 = 47;
constexpr float kLeftKnob = 0.4f;  // 100 ms (both start at 200 ms)
constexpr float kRightKnob = 0.6f; // 500 ms
constexpr double kLeftMs = 100.0;
constexpr double kRightMs = 500.0;

constexpr uint32_t kLastSoundParameter = 292;
constexpr uint32_t kEveryLane = kLastSoundParameter + 1;

enum class Way { kFirstValues, kPresetLoad, kStateRestore, kHostReset, kAutomation };

// How the values arrive; for automation, how many more lanes a host plays in the same block (the
// first `lanes` parameters, each set to the value it holds) and whether the knobs come a block later.
struct Arrival {
    Way way;
    uint32_t lanes = 0;
    bool split = false;
};

std::string Name(const Arrival& a)
{
    switch (a.way) {
    case Way::kFirstValues: return "a new instance's first values";
    case Way::kPresetLoad: return "a preset load";
    case Way::kStateRestore: return "a state restore";
    case Way::kHostReset: return "values after the host's reset";
    case Way::kAutomation:
        return "knobs moved under the music with " + std::to_string(a.lanes) + " lanes automated" +
               (a.split ? ", the knobs a block later" : " in the same block");
    }
    return "?";
}

bool Glides(const Arrival& arrival)
{
    return arrival.way == Way::kAutomation;
}

// Automation however wide: a few lanes, more than a hand moves, half the parameters, every one.
std::vector<Arrival> Automations()
{
    std::vector<Arrival> automations;
    constexpr auto kHalf = static_cast<uint32_t>(OrvexProcessor::kParameterCount / 2);
    for (const uint32_t lanes : {0u, 1u, 24u, 120u, kHalf - 1, kHalf, kEveryLane})
        automations.push_back({Way::kAutomation, lanes});
    automations.push_back({Way::kAutomation, kEveryLane, true});
    return automations;
}

std::vector<Arrival> LoadsAndAutomations()
{
    std::vector<Arrival> arrivals = {{Way::kFirstValues}, {Way::kPresetLoad}, {Way::kStateRestore}, {Way::kHostReset}};
    for (const Arrival& automation : Automations())
        arrivals.push_back(automation);
    return arrivals;
}

struct Stereo {
    std::vector<float> left, right;
};

Stereo Render(PatchedProcessor& p, int blocks)
{
    Stereo out;
    for (int b = 0; b < blocks; ++b) {
        float left[kBlockLength] = {};
        float right[kBlockLength] = {};
        float* outputs[2] = {left, right};
        p->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        out.left.insert(out.left.end(), left, left + kBlockLength);
        out.right.insert(out.right.end(), right, right + kBlockLength);
    }
    return out;
}

// The delay all wet (the dry signal gone), no feedback: the output is the
// echo alone. With the flap closed the delay is out and the output is dry.
// The target takes the source's state as a host restores it.
void RestoreStateOf(PatchedProcessor& source, PatchedProcessor& target)
{
    std::vector<uint8_t> state(64 * 1024);
    uint64_t size = 0;
    EXPECT_TRUE(source->GetState(nullptr, &size));
    state.resize(size);
    EXPECT_TRUE(source->GetState(state.data(), &size));
    target->SetState(state.data(), size);
}

void SetDelay(PatchedProcessor& p, bool on)
{
    p.Set(kMixerAmount2, 1.0f);
    p.Set(kEffectsFlap, on ? 1.0f : 0.0f);
    p.Set(kDelayMix, 1.0f);
    p.Set(kDelayFeedbackLeft, 0.0f);
    p.Set(kDelayFeedbackRight, 0.0f);
    p.Set(kDelayTimeLeft, kLeftKnob);
    p.Set(kDelayTimeRight, kRightKnob);
}

// A host's automation playing that many lanes in one block: each sets its value, here the one it holds.
void AutomateLanes(PatchedProcessor& p, uint32_t lanes)
{
    for (uint32_t index = 0; index < lanes; ++index)
        p.Set(index, p.Get(index));
}

int BlocksOf(float rate, double seconds) { return static_cast<int>(std::ceil(seconds * rate / kBlockLength)); }

// One key struck on the first block after the values arrived; what sounds.
Stereo Play(const Arrival& arrival, float rate, bool delayOn)
{
    PatchedProcessor p;
    p->SetSampleRate(&rate);
    if (arrival.way != Way::kFirstValues) {
        // The instance has run a while with the delay at its start, its mix silent (the default
        // patch sounds without a key), so its lines hold nothing the load's echo could meet.
        p.Set(kEffectsFlap, 1.0f);
        p.Set(kDelayMix, 0.5f);
        p.Set(kMixerAmount2, 0.0f);
        Render(p, BlocksOf(rate, 0.5));
    }
    switch (arrival.way) {
    case Way::kFirstValues:
        SetDelay(p, delayOn);
        break;
    case Way::kAutomation:
        AutomateLanes(p, arrival.lanes);
        if (arrival.split)
            Render(p, 1);
        SetDelay(p, delayOn);
        break;
    case Way::kPresetLoad:
        p.Set(kPresetLoading, 1.0f);
        SetDelay(p, delayOn);
        p.Set(kPresetLoading, 0.0f);
        break;
    case Way::kStateRestore: {
        PatchedProcessor source;
        SetDelay(source, delayOn);
        RestoreStateOf(source, p);
        break;
    }
    case Way::kHostReset:
        p->Reset();
        SetDelay(p, delayOn);
        break;
    }
    p.NoteOn(60, 127);
    Stereo out = Render(p, BlocksOf(rate, 0.9));
    p.NoteOff(60);
    return out;
}

size_t FirstSound(const std::vector<float>& x)
{
    const auto it = std::find_if(x.begin(), x.end(), [](float s) { return s != 0.0f; });
    return static_cast<size_t>(it - x.begin());
}

// How far the echo strays from the dry note moved by `ms` (plain reads: the
// echo of sample n sounds at n + trunc(ms x fs / 1000) + 1), against the dry
// note's peak; 0 for an echo that is the note itself from its first sample.
double EchoStray(const std::vector<float>& echo, const std::vector<float>& dry, double ms, float rate, double scale)
{
    const auto lag = static_cast<size_t>(std::trunc(ms * rate / 1000.0)) + 1;
    const size_t onset = FirstSound(dry);
    const size_t length = static_cast<size_t>(0.3 * rate);
    double peak = 0.0;
    double stray = 0.0;
    for (size_t n = 0; n < std::min(onset + lag + length, echo.size()); ++n) {
        const double heard = echo[n];
        const double expected = n >= lag ? scale * dry[n - lag] : 0.0;
        peak = std::max(peak, std::fabs(expected));
        stray = std::max(stray, std::fabs(heard - expected));
    }
    return peak > 0.0 ? stray / peak : 1.0;
}

TEST(LoadedValues, TheDelayEchoesTheFirstNoteAtItsOwnTimesHoweverItsValuesArrived)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        for (const Arrival& arrival : LoadsAndAutomations()) {
            const Stereo echo = Play(arrival, rate, true);
            const Stereo dry = Play(arrival, rate, false);
            ASSERT_LT(FirstSound(dry.left), dry.left.size()) << Name(arrival) << " at " << rate;
            // All wet, the delay plays its input at full level; the dry note is panned to the centre.
            const double left = EchoStray(echo.left, dry.left, kLeftMs, rate, 2.0);
            const double right = EchoStray(echo.right, dry.right, kRightMs, rate, 2.0);
            if (Glides(arrival)) {
                // The times glide from where they stood: the echo bends and comes late.
                EXPECT_GT(left, 0.1) << Name(arrival) << " at " << rate;
                EXPECT_GT(right, 0.1) << Name(arrival) << " at " << rate;
            } else {
                EXPECT_LT(left, 1e-5) << Name(arrival) << " at " << rate << ": left echo";
                EXPECT_LT(right, 1e-5) << Name(arrival) << " at " << rate << ": right echo";
            }
        }
    }
}

constexpr uint32_t kMasterVolume = 116;

// The instance sounds (the default patch's own tone, its mixer up) when a preset arrives that plays
// it at another master volume; a key struck at once. What sounds from the load on.
std::vector<float> PlayAtVolume(const Arrival& arrival, float rate, float volume)
{
    PatchedProcessor p;
    p->SetSampleRate(&rate);
    p.Set(kMixerAmount2, 1.0f);
    p.Set(kMasterVolume, 0.3f);
    Render(p, BlocksOf(rate, 0.3));
    switch (arrival.way) {
    case Way::kPresetLoad:
        p.Set(kPresetLoading, 1.0f);
        p.Set(kMasterVolume, volume);
        p.Set(kPresetLoading, 0.0f);
        break;
    case Way::kAutomation:
        AutomateLanes(p, arrival.lanes);
        if (arrival.split)
            Render(p, 1);
        p.Set(kMasterVolume, volume);
        break;
    default:
        p.Set(kMasterVolume, volume);
        break;
    }
    p.NoteOn(60, 127);
    return Render(p, BlocksOf(rate, 0.1)).left;
}

// The level a preset sets is its own from the load's first block: two loads that differ only in
// their master volume give outputs in one ratio from the first sample on; a knob moved under the
// music glides there.
TEST(LoadedValues, TheMasterVolumeIsThePresetsFromTheFirstBlockHoweverItArrived)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        std::vector<Arrival> arrivals = Automations();
        arrivals.insert(arrivals.begin(), Arrival{Way::kPresetLoad});
        for (const Arrival& arrival : arrivals) {
            const std::vector<float> loud = PlayAtVolume(arrival, rate, 0.8f);
            const std::vector<float> soft = PlayAtVolume(arrival, rate, 0.5f);
            ASSERT_EQ(loud.size(), soft.size());
            // The ratio the two volumes settle at, then how far from it the outputs ever were.
            const size_t settled = loud.size() - kBlockLength;
            double sumLoud = 0.0;
            double sumSoft = 0.0;
            for (size_t n = settled; n < loud.size(); ++n) {
                sumLoud += std::fabs(loud[n]);
                sumSoft += std::fabs(soft[n]);
            }
            ASSERT_GT(sumSoft, 0.0) << Name(arrival) << " at " << rate;
            const double ratio = sumLoud / sumSoft;
            double peak = 0.0;
            double stray = 0.0;
            for (size_t n = 0; n < loud.size(); ++n) {
                peak = std::max(peak, std::fabs(static_cast<double>(loud[n])));
                stray = std::max(stray, std::fabs(loud[n] - ratio * soft[n]));
            }
            if (Glides(arrival))
                EXPECT_GT(stray / peak, 0.05) << Name(arrival) << " at " << rate;
            else
                EXPECT_LT(stray / peak, 1e-4) << Name(arrival) << " at " << rate;
        }
    }
}

constexpr uint32_t kPortamentoTime = 112;
constexpr uint32_t kPortamentoOn = 174;

// The factory Default, a key played and let go, then the Default with its portamento on (the
// slowest glide) arriving, and key 60 struck: where its voice's pitch starts, in semitones.
float FirstKeyPitchAfter(const Arrival& arrival, float rate)
{
    PatchedProcessor p;
    p->SetSampleRate(&rate);
    Patches::DefaultPreset(*p);
    p.Render(BlocksOf(rate, 0.3)); // keys 0.2 s apart or more: each is the next one's previous key
    p.NoteOn(48);
    p.Render(BlocksOf(rate, 0.2));
    p.NoteOff(48);
    p.Render(BlocksOf(rate, 0.2));
    const auto portamento = [](PatchedProcessor& target) {
        target.Set(kPortamentoOn, 1.0f);
        target.Set(kPortamentoTime, 1.0f);
    };
    switch (arrival.way) {
    case Way::kPresetLoad:
        p.Set(kPresetLoading, 1.0f);
        portamento(p);
        p.Set(kPresetLoading, 0.0f);
        break;
    case Way::kStateRestore: {
        PatchedProcessor source;
        Patches::DefaultPreset(*source);
        portamento(source);
        RestoreStateOf(source, p);
        break;
    }
    case Way::kAutomation: // the switch turned on under the music
        AutomateLanes(p, arrival.lanes);
        if (arrival.split)
            p.Render(1);
        portamento(p);
        break;
    default:
        portamento(p);
        break;
    }
    p.NoteOn(60);
    p.Render(2);
    const SynthEngine::Voices& voices = p.Engine().GetVoices();
    const int64_t voice = std::find(std::begin(voices.note), std::end(voices.note), 60) - std::begin(voices.note);
    EXPECT_LT(voice, kMaxVoices) << Name(arrival);
    return voice < kMaxVoices ? voices.glidePitch[voice] : -1.0f;
}

// The first key after a load starts on its own pitch, as the first key of a new instance does: the
// portamento a preset turns on does not glide from a key played under the patch before. Turned on
// under the music, it glides from the key before.
TEST(LoadedValues, TheFirstKeyAfterALoadDoesNotGlideFromAKeyPlayedBefore)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        std::vector<Arrival> arrivals = Automations();
        arrivals.insert(arrivals.begin(), {Arrival{Way::kPresetLoad}, Arrival{Way::kStateRestore}});
        for (const Arrival& arrival : arrivals) {
            const float pitch = FirstKeyPitchAfter(arrival, rate);
            if (Glides(arrival)) {
                EXPECT_GT(pitch, 48.0f) << Name(arrival) << " at " << rate;
                EXPECT_LT(pitch, 59.0f) << Name(arrival) << " at " << rate;
            } else {
                EXPECT_FLOAT_EQ(pitch, 60.0f) << Name(arrival) << " at " << rate;
            }
        }
    }
}

} // namespace
} // namespace Ondrel::Processor::Testing
