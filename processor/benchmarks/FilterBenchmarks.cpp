// The ladder filter on 32 voices with audio-rate FM (counter "xRealTime").
#include "../tests/ModuleTestSupport.h"
#include "modules/filters/Filter.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

void LadderWithAudioFm(benchmark::State& state)
{
    const auto type = static_cast<int64_t>(state.range(0));
    FilterControl control = EngineFilterControl(kMaxVoices);
    Filter filter;
    Filter::Init(filter, control, 3, 44100.0f);
    filter.inUse = 1;
    // Update is told by its last argument which change to apply, so the values must be in control
    // before the call.
    control.audioAmounts[0] = 1.0f;
    control.fmAmounts[0] = 0.1f;
    Filter::Update(filter, control, Filter::kUpdateAudioAmounts);
    Filter::Update(filter, control, Filter::kUpdateFmAmounts);
    SignalJack audio, fm;
    // All voices are wired to the same two jacks, so one refill per block feeds every voice.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        filter.audio[0][v] = audio.Jack();
        filter.fmInputs[0][v] = fm.Jack();
        control.voice = v;
        control.voiceState = kVoiceActive;
        Filter::Update(filter, control, Filter::kUpdateVoiceState);
    }
    int64_t n = 0;
    for (auto _ : state) {
        // A sawtooth of 100 samples per period, from -1.0 to 0.98, or 441 Hz at 44.1 kHz. Adding n
        // carries the phase over from block to block; without it each block would restart the
        // wave.
        audio.Next([&](int64_t i) { return static_cast<float>(((n + i) % 100) / 50.0 - 1.0); });
        fm.Next([&](int64_t i) { return static_cast<float>(std::sin(0.03 * static_cast<double>(n + i))); });
        n += kBlockLength;
        // Each voice gets its own cutoff, from 400 for the first to 1950 for the 32nd. The updates
        // lie inside the timed loop, so the figure includes their cost as well as Process.
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            control.voice = v;
            control.type = type;
            control.cutoff = 400.0f + 50.0f * static_cast<float>(v);
            control.resonance = 12.0f;
            Filter::Update(filter, control, Filter::kUpdateVoice);
        }
        Filter::Process(filter);
        benchmark::DoNotOptimize(filter.output[0].samples[0]);
    }
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(kBlockLength) / 44100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Filter::Free(filter);
}

} // namespace

BENCHMARK(LadderWithAudioFm)->ArgName("type")->Arg(Filter::kLadder)->Arg(Filter::kLowPass);
