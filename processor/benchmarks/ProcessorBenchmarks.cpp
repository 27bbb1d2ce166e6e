// The processor as a host drives it: every parameter automated every block,
// a state load with its re-application, and a full 32-voice patch.
#include "OrvexProcessor.h"
#include "ParameterTable.h"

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

// 32 voices held through three oscillators, noise, filter with FM, both
// envelopes, VCA, LFO vibrato, a voltage processor on a pulse width, the
// running sequencer on the filter and the reverb: 60 s of audio.
void FullPatch32Voices60Seconds(benchmark::State& state)
{
    auto processor = MakeProcessor();
    const auto set = [&](uint32_t index, float value) { processor->SetParameterValue(index, value); };
    const auto source = [](int64_t s) { return static_cast<float>(s + 2) / 64.0f; };
    set(253, 0.0f); // polyphonic
    set(254, 1.0f); // 32 voices
    set(126, 1.0f); // keyboard triggers the envelopes
    for (uint32_t amount : {29u, 30u, 31u, 32u})
        set(amount, 0.8f); // the filter's audio inputs (their normals: oscillators and noise)
    set(55, 0.5f);         // noise level
    set(33, 0.5f);         // filter FM from the keyboard pitch
    set(34, 0.3f);         // filter FM from the ADSR
    set(11, 0.2f);         // oscillator 2 FM from the keyboard
    set(14, 0.2f);         // oscillator 2 FM from oscillator 1's pulse (audio rate)
    set(83, 0.5f);         // vibrato from the LFO
    set(223, source(39));  // LFO sine into voltage processor 1
    set(23, 0.5f);
    set(192, source(31)); // voltage processor 1-2 onto oscillator 3's pulse width
    set(35, 0.3f);
    set(200, source(52)); // sequencer row A into filter FM 3
    set(108, 0.8f);
    set(168, 1.0f); // sequencer on
    set(168, 0.0f);
    set(49, 0.5f); // reverb
    set(50, 0.5f);
    RenderBlock(*processor);
    for (int32_t k = 0; k < 32; ++k)
        processor->NoteOnOff(36 + 2 * k, 100);

    constexpr int64_t kBlocks = static_cast<int64_t>(60.0 / kBlockSeconds);
    for (auto _ : state)
        for (int64_t b = 0; b < kBlocks; ++b)
            RenderBlock(*processor);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(kBlocks) * kBlockSeconds,
        benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(AutomateAllParameters);
BENCHMARK(SetStateAndReapply);
BENCHMARK(FullPatch32Voices60Seconds)->Unit(benchmark::kSecond)->Iterations(1);
