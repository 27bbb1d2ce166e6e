// The envelopes and the VCA on 32 voices whose signals move every sample
// (counter "xRealTime"): the per-sample loops that held notes skip.
#include "../tests/ModuleTestSupport.h"
#include "BenchmarkSmokeRun.h"
#include "modules/envelopes/EnvelopeGenerator.h"
#include "modules/mixers/Vca.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// Blocks per run: fixed, so that an instruction count divides evenly.
const int64_t kBlocks = BenchmarkFigure<int64_t>(4000, 10);

void CountRealTime(benchmark::State& state)
{
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(kBlockLength) / 44100.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// Every voice plays 30 blocks and rests 20, each from a block of its own, so
// that at any time voices attack, decay, sustain and release.
void EnvelopeVoicesThroughTheirStages(benchmark::State& state)
{
    EnvelopeControl control;
    control.voiceCount = kMaxVoices;
    control.blockLength = kBlockLength;
    control.historyLength = kHistoryLength;
    Envelope envelope;
    Envelope::Init(envelope, control, Envelope::kSetUpFromEngine, 44100.0f);
    control.attack = 10.0f;
    control.decay = 50.0f;
    control.sustainLevel = 0.5f;
    control.release = 40.0f;
    Envelope::Update(envelope, control, Envelope::kUpdateSettings);
    envelope.inUse = envelope.wasInUse = envelope.useCount = 1;
    std::vector<SignalJack> gates(kMaxVoices);
    for (int64_t v = 0; v < kMaxVoices; ++v)
        envelope.gate[v] = gates[static_cast<size_t>(v)].Jack();
    int64_t block = 0;
    for (auto _ : state) {
        for (int64_t v = 0; v < kMaxVoices; ++v)
            gates[static_cast<size_t>(v)].Set((block + 3 * v) % 50 < 30 ? 1.0f : 0.0f);
        Envelope::Process(envelope);
        benchmark::DoNotOptimize(envelope.output[0].samples[0]);
        ++block;
    }
    CountRealTime(state);
    Envelope::Free(envelope);
}

// Every voice's exponential gain follows an input that moves every sample
// (blocks of a slow sine, computed before the timing), or, with the
// argument 1, one held at a level of its own (its glide at rest).
void VcaVoices(benchmark::State& state)
{
    const bool held = state.range(0) == 1;
    constexpr int64_t kWaveBlocks = 64;
    std::vector<float> wave(static_cast<size_t>(kWaveBlocks * kBlockLength));
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.8f + 0.2f * std::sin(6.2831853f * static_cast<float>(i) / static_cast<float>(wave.size()));
    Vca vca;
    Vca::Init(vca, kMaxVoices, kBlockLength, kHistoryLength, 44100.0f);
    vca.inUse = 1;
    vca.audio1Amount = 1.0f;
    vca.am2Amount = 1.0f;
    SignalJack audio;
    std::vector<SignalJack> gains(kMaxVoices);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        vca.voiceState[v] = kVoiceActive;
        vca.audio1[v] = audio.Jack();
        vca.am2[v] = gains[static_cast<size_t>(v)].Jack();
    }
    audio.Next([&](int64_t i) { return static_cast<float>(i % 11) / 5.0f - 1.0f; });
    int64_t block = 0;
    for (int64_t v = 0; v < kMaxVoices && held; ++v)
        gains[static_cast<size_t>(v)].Set(0.5f + 0.01f * static_cast<float>(v));
    for (auto _ : state) {
        for (int64_t v = 0; v < kMaxVoices && !held; ++v) {
            JackRecord* jack = gains[static_cast<size_t>(v)].Jack();
            jack->ShiftHistory();
            const float* from = wave.data() + (block + v) % kWaveBlocks * kBlockLength;
            std::copy(from, from + kBlockLength, jack->samples);
        }
        ++block;
        Vca::Process(vca);
        benchmark::DoNotOptimize(vca.output[0].samples[0]);
    }
    CountRealTime(state);
    Vca::Free(vca);
}

} // namespace

BENCHMARK(EnvelopeVoicesThroughTheirStages)->Iterations(kBlocks);
BENCHMARK(VcaVoices)->ArgName("held")->Arg(0)->Arg(1)->Iterations(kBlocks);
