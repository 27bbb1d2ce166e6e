// 32 oscillator voices of one waveform, as multiples of real time
// (counter "xRealTime": seconds of audio rendered per second).
#include "../tests/ModuleTestSupport.h"
#include "modules/oscillators/Oscillator.h"

#include <benchmark/benchmark.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

void OscillatorVoices(benchmark::State& state)
{
    const auto kind = static_cast<int64_t>(state.range(0));
    const auto rate = static_cast<int64_t>(state.range(1));
    OscillatorRig rig(rate);
    // The voice count is applied before the voices are opened and played.
    rig.Control().voiceCount = kMaxVoices;
    Oscillator::Update(rig.Osc(), rig.Control(), Oscillator::kUpdateVoiceCount);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        rig.Open(kind, v);
        // Spreads the pitches so that the voices do not run in step: voice 0 plays 55, voice 8 has
        // the same multiple but plays 59.4, and voice 31 reaches 576.4.
        rig.Play(55.0f * static_cast<float>(1 + v % 8) * (1.0f + 0.01f * static_cast<float>(v)), 0.3f, v);
    }
    for (auto _ : state) {
        Oscillator::Process(rig.Osc());
        benchmark::DoNotOptimize(rig.Osc().readPosition);
    }
    // One iteration is one block of all voices. A block lasts less time at a higher rate, so equal
    // work per block at 96000 gives about 0.46 of the figure at 44100.
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(kBlockLength) / static_cast<double>(rate) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

} // namespace

// Every waveform runs at every rate, nine runs in all.
BENCHMARK(OscillatorVoices)
    ->ArgNames({"kind", "rate"})
    ->ArgsProduct({{Oscillator::kSaw, Oscillator::kPulse, Oscillator::kTriangle}, {44100, 48000, 96000}});
