// What a voice costs: the patches with 0, 8 and 32 held notes, on six
// chords, one second of audio per iteration; the marginal cost of a voice is
// the difference between 32 and 8 notes over 24. The patches: the engine's
// initial patch, the factory preset "Default" as the bank ships it (read from
// the built preset file: what a new instance plays), the full voice (the
// initial patch with the filter's audio inputs 3 and 4 up: oscillators 1 to 3
// into the ladder) and the full patch. Two readings:
//   VoiceCostVoicesFollowNotes: the engine's voice count follows the notes
//     held (8 voices for 8 notes, 32 for 32): the figure the goal states.
//   VoiceCostThirtyTwoVoices: 32 voices allocated whatever is held (8 notes
//     leave 24 voices silent), the reading of earlier waves.
// With no note held, the first keeps the patch's own voices (the preset's 8,
// as it is loaded; 32 for the engine's patches) and the second has 32. scripts/voice-cost.sh runs these rows under
// callgrind (instructions inside RenderMeasured only) and in time. Also the
// cost of building the engine and the processor.
#include "OrvexProcessor.h"
#include "ProcessorBlocks.h"
#include "ShippedPreset.h"
#include "../tests/EnginePatches.h"

#include "BenchmarkSmokeRun.h"
#include "BuildTreePath.h"
#include "VoicesKnob.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Ondrel::Processor;
using Ondrel::Processor::Benchmarks::RenderMeasured;

namespace {

const int kIterations = BenchmarkFigure(3, 1);

std::unique_ptr<OrvexProcessor> MakeProcessor(float sampleRate)
{
    auto processor = std::make_unique<OrvexProcessor>();
    processor->Initialize(nullptr);
    processor->SetState(nullptr, 0);
    processor->SetSampleRate(&sampleRate);
    return processor;
}

// How the voices are allocated for a row's notes.
enum class Voices { FollowNotes, ThirtyTwo };

// The default patch (oscillator 1 into the filter and the VCA, LFO vibrato),
// its envelopes on the keyboard so that held notes keep their voices.
void DefaultVoice(OrvexProcessor& p, float voicesKnob)
{
    Patches::Polyphonic(p, voicesKnob);
    p.SetParameterValue(126, 1.0f);
}

// The values of the built factory preset "Default" (none in a build without the bank).
const Patches::PresetValues& ShippedDefault()
{
#ifdef ORVEX_FACTORY_DEFAULT_PRESET
    static const Patches::PresetValues values =
        Patches::ReadPresetValues(OrvexTest::BuildTreePath(ORVEX_FACTORY_DEFAULT_PRESET));
#else
    static const Patches::PresetValues values;
#endif
    return values;
}

// A patch set up with a voices knob; a negative knob keeps the patch's own
// voices. False where the patch's preset file was not read.
using Patch = bool (*)(OrvexProcessor&, float voicesKnob);

// The shipped "Default" with the given voices, or as it is loaded (its own).
bool DefaultPreset(OrvexProcessor& p, float voicesKnob)
{
    if (!Patches::ApplyPresetValues(p, ShippedDefault()))
        return false;
    if (voicesKnob >= 0.0f)
        Patches::Polyphonic(p, voicesKnob);
    return true;
}

// The engine's initial patch with the filter's audio inputs 3 and 4 (their
// normals: oscillator 2 pulse, oscillator 3 saw) at 1, beside input 2's
// oscillator 1: three oscillators into the ladder; envelopes on the keyboard.
bool FullVoice(OrvexProcessor& p, float voicesKnob)
{
    DefaultVoice(p, voicesKnob < 0.0f ? 1.0f : voicesKnob);
    p.SetParameterValue(30, 1.0f);
    p.SetParameterValue(31, 1.0f);
    return true;
}

bool DefaultPatch(OrvexProcessor& p, float voicesKnob)
{
    DefaultVoice(p, voicesKnob < 0.0f ? 1.0f : voicesKnob);
    return true;
}
bool FullPatch(OrvexProcessor& p, float voicesKnob)
{
    Patches::FullPatch(p);
    if (voicesKnob >= 0.0f)
        Patches::Polyphonic(p, voicesKnob);
    return true;
}

// The held chords: whole steps up from 36, a walk in fifths folded into notes
// 60-107 (high notes have more oscillator edges per sample) and the peers'
// chord, 32 neighbouring keys from 48 (a cluster over the middle of the
// keyboard, as comparisons of instruments hold one); then the clusters at both
// ends, neighbouring keys from 76 (up to 107) and from 24 (up to 55), and a wide
// chord of two hands, the left from 28 and the right from 84 in turn.
enum class Chord { WholeSteps, Fifths, Peers, HighCluster, LowCluster, TwoHands };

int32_t ChordNote(Chord chord, int32_t k)
{
    switch (chord) {
    case Chord::WholeSteps:
        return 36 + 2 * k;
    case Chord::Fifths:
        return 60 + (7 * k) % 48;
    case Chord::Peers:
        break;
    case Chord::HighCluster:
        return 76 + k;
    case Chord::LowCluster:
        return 24 + k;
    case Chord::TwoHands:
        return (k % 2 == 0 ? 28 : 84) + k / 2;
    }
    return 48 + k;
}

void VoiceCost(benchmark::State& state, Patch patch, float sampleRate, Chord chord, Voices voices)
{
    auto processor = MakeProcessor(sampleRate);
    const auto notes = static_cast<int32_t>(state.range(0));
    const float knob = voices == Voices::ThirtyTwo ? 1.0f : notes == 0 ? -1.0f : static_cast<float>(VoicesKnob(notes));
    if (!patch(*processor, knob)) {
        state.SkipWithError("the patch's preset file was not read");
        return;
    }
    for (int32_t k = 0; k < notes; ++k)
        processor->NoteOnOff(ChordNote(chord, k), 100);
    const auto blocks = static_cast<int64_t>(sampleRate / static_cast<float>(kBlockLength));
    RenderMeasured(*processor, blocks / 4); // past the attacks
    for (auto _ : state)
        RenderMeasured(*processor, blocks);
    const double audioSeconds = static_cast<double>(blocks) * kBlockLength / sampleRate;
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * audioSeconds, benchmark::Counter::kIsRate);
}

// Both readings of a patch on a chord.
void VoiceCostVoicesFollowNotes(benchmark::State& state, Patch patch, float sampleRate, Chord chord)
{
    VoiceCost(state, patch, sampleRate, chord, Voices::FollowNotes);
}
void VoiceCostThirtyTwoVoices(benchmark::State& state, Patch patch, float sampleRate, Chord chord)
{
    VoiceCost(state, patch, sampleRate, chord, Voices::ThirtyTwo);
}

void ConstructEngine(benchmark::State& state)
{
    for (auto _ : state) {
        auto engine = std::make_unique<SynthEngine>();
        EngineEvent event;
        engine->Construct(event);
        event.mSampleRate = 44100.0f;
        engine->HandleEvent(event, SampleRate);
        benchmark::DoNotOptimize(engine.get());
    }
}

void InitializeProcessor(benchmark::State& state)
{
    for (auto _ : state) {
        auto processor = MakeProcessor(44100.0f);
        benchmark::DoNotOptimize(processor.get());
    }
}

} // namespace

// The rows of one patch on one chord in both readings.
#define VOICE_COST_ROWS(name, patch, rate, chord, ...)                                                        \
    BENCHMARK_CAPTURE(VoiceCostVoicesFollowNotes, name, patch, rate, chord)                                   \
        __VA_ARGS__->Arg(8)->Arg(32)->ArgName("notes")->Iterations(kIterations)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(VoiceCostThirtyTwoVoices, name, patch, rate, chord)                                     \
        __VA_ARGS__->Arg(8)->Arg(32)->ArgName("notes")->Iterations(kIterations)->Unit(benchmark::kMillisecond)

VOICE_COST_ROWS(DefaultPatch, DefaultPatch, 44100.0f, Chord::WholeSteps, ->Arg(0));
VOICE_COST_ROWS(DefaultPreset, DefaultPreset, 44100.0f, Chord::WholeSteps, ->Arg(0));
VOICE_COST_ROWS(DefaultPresetFifths, DefaultPreset, 44100.0f, Chord::Fifths, );
VOICE_COST_ROWS(DefaultPresetPeers, DefaultPreset, 44100.0f, Chord::Peers, );
VOICE_COST_ROWS(DefaultPresetHighCluster, DefaultPreset, 44100.0f, Chord::HighCluster, );
VOICE_COST_ROWS(DefaultPresetLowCluster, DefaultPreset, 44100.0f, Chord::LowCluster, );
VOICE_COST_ROWS(DefaultPresetTwoHands, DefaultPreset, 44100.0f, Chord::TwoHands, );
VOICE_COST_ROWS(FullVoice, FullVoice, 44100.0f, Chord::WholeSteps, ->Arg(0));
VOICE_COST_ROWS(FullVoiceFifths, FullVoice, 44100.0f, Chord::Fifths, );
VOICE_COST_ROWS(FullVoicePeers, FullVoice, 44100.0f, Chord::Peers, );
VOICE_COST_ROWS(FullVoiceHighCluster, FullVoice, 44100.0f, Chord::HighCluster, );
VOICE_COST_ROWS(FullVoiceLowCluster, FullVoice, 44100.0f, Chord::LowCluster, );
VOICE_COST_ROWS(FullVoiceTwoHands, FullVoice, 44100.0f, Chord::TwoHands, );
VOICE_COST_ROWS(FullPatch, FullPatch, 44100.0f, Chord::WholeSteps, );
BENCHMARK_CAPTURE(VoiceCostVoicesFollowNotes, FullPatch96k, FullPatch, 96000.0f, Chord::WholeSteps)
    ->Arg(32)->ArgName("notes")->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstructEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(InitializeProcessor)->Unit(benchmark::kMillisecond);
