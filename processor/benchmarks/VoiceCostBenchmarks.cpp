// What a voice costs: the patches with 0, 8 and 32 held notes, on three
// chords, one second of audio per iteration; the marginal cost of a voice is
// the difference between 32 and 8 notes over 24. The patches: the engine's
// initial patch, the factory preset "Default" as the bank ships it (read from
// the built preset file: what a new instance plays), the full voice (the
// initial patch with the filter's audio inputs 3 and 4 up: oscillators 1 to 3
// into the ladder) and the full patch. scripts/voice-cost.sh runs these rows
// under callgrind (instructions inside RenderMeasured only) and in time. Also
// the cost of building the engine and the processor.
#include "OrvexProcessor.h"
#include "ShippedPreset.h"
#include "../tests/EnginePatches.h"

#include "BenchmarkSmokeRun.h"
#include "BuildTreePath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Ondrel::Processor;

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

// Kept out of line: the callgrind script counts the instructions under it.
__attribute__((noinline)) void RenderMeasured(OrvexProcessor& processor, int64_t blocks)
{
    float left[kBlockLength];
    float right[kBlockLength];
    float* outputs[2] = {left, right};
    for (int64_t b = 0; b < blocks; ++b) {
        processor.ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}

// The default patch (oscillator 1 into the filter and the VCA, LFO vibrato),
// its envelopes on the keyboard so that held notes keep their voices.
void DefaultVoice(OrvexProcessor& p)
{
    Patches::Polyphonic(p, 1.0f);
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

// The shipped "Default" with room for 32 voices, and as it is loaded (its own
// voices), for its cost with no note held. False where the file was not read.
bool DefaultPreset(OrvexProcessor& p)
{
    if (!Patches::ApplyPresetValues(p, ShippedDefault()))
        return false;
    Patches::Polyphonic(p, 1.0f);
    return true;
}
bool DefaultPresetAsLoaded(OrvexProcessor& p) { return Patches::ApplyPresetValues(p, ShippedDefault()); }

// The engine's initial patch with the filter's audio inputs 3 and 4 (their
// normals: oscillator 2 pulse, oscillator 3 saw) at 1, beside input 2's
// oscillator 1: three oscillators into the ladder; envelopes on the keyboard.
bool FullVoice(OrvexProcessor& p)
{
    DefaultVoice(p);
    p.SetParameterValue(30, 1.0f);
    p.SetParameterValue(31, 1.0f);
    return true;
}

bool DefaultPatch(OrvexProcessor& p)
{
    DefaultVoice(p);
    return true;
}
bool FullPatch(OrvexProcessor& p)
{
    Patches::FullPatch(p);
    return true;
}

// The held chords: whole steps up from 36, a walk in fifths folded into notes
// 60-107 (high notes have more oscillator edges per sample) and the peers'
// chord, 32 neighbouring keys from 48 (a cluster over the middle of the
// keyboard, as comparisons of instruments hold one).
enum class Chord { WholeSteps, Fifths, Peers };

int32_t ChordNote(Chord chord, int32_t k)
{
    switch (chord) {
    case Chord::WholeSteps:
        return 36 + 2 * k;
    case Chord::Fifths:
        return 60 + (7 * k) % 48;
    case Chord::Peers:
        break;
    }
    return 48 + k;
}

void VoiceCost(benchmark::State& state, bool (*patch)(OrvexProcessor&), float sampleRate, Chord chord)
{
    auto processor = MakeProcessor(sampleRate);
    if (!patch(*processor)) {
        state.SkipWithError("the patch's preset file was not read");
        return;
    }
    const auto notes = static_cast<int32_t>(state.range(0));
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

BENCHMARK_CAPTURE(VoiceCost, DefaultPatch, DefaultPatch, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPreset, DefaultPreset, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPresetFifths, DefaultPreset, 44100.0f, Chord::Fifths)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPresetPeers, DefaultPreset, 44100.0f, Chord::Peers)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPresetAsLoaded, DefaultPresetAsLoaded, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullVoice, FullVoice, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullVoiceFifths, FullVoice, 44100.0f, Chord::Fifths)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullVoicePeers, FullVoice, 44100.0f, Chord::Peers)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullPatch, FullPatch, 44100.0f, Chord::WholeSteps)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullPatch96k, FullPatch, 96000.0f, Chord::WholeSteps)
    ->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstructEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(InitializeProcessor)->Unit(benchmark::kMillisecond);
