// 32 ring-modulator voices, normal and high quality, as multiples of real
// time (counter "xRealTime": seconds of audio rendered per second).
#include "../tests/ModuleTestSupport.h"
#include "modules/mixers/RingModulator.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

void RingModulatorVoices(benchmark::State& state)
{
    const int64_t highQuality = state.range(0);
    const auto rate = static_cast<float>(state.range(1));
    RingModulator ring;
    RingModulator::Init(ring, ModuleSetUp{kMaxVoices, kBlockLength, kHistoryLength}, rate);
    ring.highQuality = highQuality;
    ring.amount1 = ring.amount2 = 1.0f;
    ring.frame.inUse = 1;
    SignalJack in1, in2;
    int64_t n = 0;
    // Both inputs are filled once, before the timing, so the loop measures the modulator alone and
    // each iteration works on the same samples. The two sines differ in frequency.
    in1.Next([&](int64_t k) { return std::sin(0.31f * static_cast<float>(k)); });
    in2.Next([&](int64_t k) { return std::sin(0.17f * static_cast<float>(k + n)); });
    // The voices share the two inputs but keep their own state and output. Each must be marked
    // active before the loop.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        ring.input1[v] = in1.Jack();
        ring.input2[v] = in2.Jack();
        ring.frame.voiceState[v] = kVoiceActive;
    }
    for (auto _ : state) {
        // One iteration renders one block for every voice, which the counter takes as a single
        // block of audio time, not 32.
        for (int64_t v = 0; v < kMaxVoices; ++v)
            RingModulator::ProcessVoice(ring, v);
        benchmark::DoNotOptimize(ring.output[kMaxVoices - 1].samples[0]);
    }
    RingModulator::Free(ring);
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(kBlockLength) / static_cast<double>(rate) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

} // namespace

// Both qualities run at both rates, four runs in all, so the cost of high quality can be read at
// each rate.
BENCHMARK(RingModulatorVoices)->ArgNames({"hq", "rate"})->ArgsProduct({{0, 1}, {44100, 96000}});
