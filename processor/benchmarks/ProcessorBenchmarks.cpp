// The processor as a host drives it: every parameter automated every block,
// a state load with its re-application, and a full 32-voice patch.
#include "OrvexProcessor.h"
#include "../tests/EnginePatches.h"
#include "ParameterTable.h"

#include "BenchmarkSmokeRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Ondrel::Processor;

namespace {

constexpr double kBlockSeconds = static_cast<double>(kBlockLength) / 44100.0;

std::unique_ptr<OrvexProcessor> MakeProcessor()
{
    auto processor = std::make_unique<OrvexProcessor>();
    processor->Initialize(nullptr);
    processor->SetState(nullptr, 0);
    return processor;
}

void RenderBlock(OrvexProcessor& processor)
{
    float left[kBlockLength];
    float right[kBlockLength];
    float* outputs[2] = {left, right};
    processor.ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
}

// Every block, all 298 parameters receive a new value (knobs move a little;
// cables and switches are re-sent as they are), then one block renders.
void AutomateAllParameters(benchmark::State& state)
{
    auto processor = MakeProcessor();
    std::vector<float> base(ParameterTable::kCount);
    for (uint32_t i = 0; i < ParameterTable::kCount; ++i)
        processor->GetParameterValue(i, &base[i]);
    base[295] = 0.0f; // preset loading stays off
    processor->NoteOnOff(60, 100);
    int64_t block = 0;
    for (auto _ : state) {
        const float wobble = 0.01f * std::sin(0.01f * static_cast<float>(block++));
        for (uint32_t i = 0; i < ParameterTable::kCount; ++i) {
            const bool knob = ParameterTable::InputJack(i) < 0 && base[i] > 0.05f && base[i] < 0.95f;
            processor->SetParameterValue(i, knob ? base[i] + wobble : base[i]);
        }
        RenderBlock(*processor);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate);
}

// A whole state loaded: defaults, the blob, every parameter re-applied.
void SetStateAndReapply(benchmark::State& state)
{
    auto processor = MakeProcessor();
    processor->SetParameterValue(253, 0.0f);
    processor->SetParameterValue(254, 1.0f);
    std::vector<uint8_t> blob(5288);
    uint64_t size = blob.size();
    processor->GetState(blob.data(), &size);
    for (auto _ : state) {
        processor->SetState(blob.data(), blob.size());
        benchmark::ClobberMemory();
    }
    state.counters["loads_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Holds 32 notes and renders `seconds` of audio per iteration.
void PlayChord(benchmark::State& state, OrvexProcessor& processor, double seconds)
{
    RenderBlock(processor);
    for (int32_t k = 0; k < 32; ++k)
        processor.NoteOnOff(36 + 2 * k, 100);
    const auto blocks = static_cast<int64_t>(seconds / kBlockSeconds);
    for (auto _ : state)
        for (int64_t b = 0; b < blocks; ++b)
            RenderBlock(processor);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(blocks) * kBlockSeconds,
        benchmark::Counter::kIsRate);
}

void FullPatch32Voices60Seconds(benchmark::State& state)
{
    auto processor = MakeProcessor();
    Patches::FullPatch(*processor);
    PlayChord(state, *processor, BenchmarkFigure(60.0, 0.25));
}

// The patch above plus every other module: 10 s of audio.
void EveryModulePatched32Voices(benchmark::State& state)
{
    auto processor = MakeProcessor();
    Patches::EveryModule(*processor);
    PlayChord(state, *processor, BenchmarkFigure(10.0, 0.25));
}

} // namespace

BENCHMARK(AutomateAllParameters);
BENCHMARK(SetStateAndReapply);
BENCHMARK(FullPatch32Voices60Seconds)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(EveryModulePatched32Voices)->Unit(benchmark::kSecond)->Iterations(1);
