/*
 * Measures how many blocks per second a SynthEngine renders at 44.1 kHz, with the reference tone
 * off and on. Both benchmarks share RenderBlocks, which sets the engine up before the timed loop,
 * so their difference is the cost of the tone.
 */
#include "SynthEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Ondrel::Processor;

namespace {

// Renders blocks and reports blocks per second.
void RenderBlocks(benchmark::State& state, bool referenceTone)
{
    auto engine = std::make_unique<SynthEngine>();
    EngineEvent event;
    engine->Construct(event);
    // One event object serves all the set-up calls, so each field is filled in before the
    // HandleEvent that needs it.
    event.mSampleRate = 44100.0f;
    engine->HandleEvent(event, SampleRate);
    event.mSelector = referenceTone ? 1 : 0;
    engine->HandleEvent(event, ReferenceTone);
    float left[kBlockLength];
    float right[kBlockLength];
    for (auto _ : state) {
        engine->Render(nullptr, nullptr, left, right);
        // Keeps the compiler from dropping a render whose samples nobody reads.
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
    state.counters["blocks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void EmptyEngine(benchmark::State& state)
{
    RenderBlocks(state, false);
}

void ReferenceTone440(benchmark::State& state)
{
    RenderBlocks(state, true);
}

} // namespace

BENCHMARK(EmptyEngine);
BENCHMARK(ReferenceTone440);
