// What a voice costs: four patches with 0, 8 and 32 held notes (the full
// voice on a second, high chord too), one second of audio per iteration; the
// marginal cost of a voice is the difference between 32 and 8 notes over 24. scripts/voice-cost.sh runs these rows under
// callgrind (instructions inside RenderMeasured only) and in time. Also the
// cost of building the engine and the processor.
#include "OrvexProcessor.h"
#include "../tests/EnginePatches.h"

#include "BenchmarkSmokeRun.h"

#include <benchmark/benchmark.h>

#include <memory>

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

// The factory preset "Default" with room for 32 voices, and as it is loaded
// (8 voices), for its cost with no note held.
void DefaultPreset(OrvexProcessor& p) { Patches::DefaultPreset(p, 1.0f); }
void DefaultPresetAsLoaded(OrvexProcessor& p) { Patches::DefaultPreset(p); }

void FullVoice(OrvexProcessor& p)
{
    Patches::Polyphonic(p, 1.0f);
    Patches::FullVoice(p);
}

// The held chords: whole steps up from 36, and a walk in fifths folded into
// notes 60-107 (high notes have more oscillator edges per sample).
enum class Chord { WholeSteps, Fifths };

int32_t ChordNote(Chord chord, int32_t k) { return chord == Chord::WholeSteps ? 36 + 2 * k : 60 + (7 * k) % 48; }

void VoiceCost(benchmark::State& state, void (*patch)(OrvexProcessor&), float sampleRate, Chord chord)
{
    auto processor = MakeProcessor(sampleRate);
    patch(*processor);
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

BENCHMARK_CAPTURE(VoiceCost, DefaultPatch, DefaultVoice, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPreset, DefaultPreset, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, DefaultPresetAsLoaded, DefaultPresetAsLoaded, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullVoice, FullVoice, 44100.0f, Chord::WholeSteps)
    ->Arg(0)->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullVoiceFifths, FullVoice, 44100.0f, Chord::Fifths)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullPatch, Patches::FullPatch, 44100.0f, Chord::WholeSteps)
    ->Arg(8)->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VoiceCost, FullPatch96k, Patches::FullPatch, 96000.0f, Chord::WholeSteps)
    ->Arg(32)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstructEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(InitializeProcessor)->Unit(benchmark::kMillisecond);
