// What the plug-in costs as a host loads it, with no note held: the module loaded and one instance
// set up as a DAW's instrument track (its start-up patch, the factory preset "Default" with its 8
// voices), then given a silent track's blocks of 512 frames at 44.1 kHz, one second of audio per
// iteration. scripts/voice-cost.sh runs it under callgrind (instructions inside RenderMeasured
// only), so that its figure per frame holds everything a host's process call costs: the wrapper
// (parameter and event handling, rebuffering, the output clipper) and the engine.
//   HostLoadedSilence: the time per second of audio.
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "SdkInstance.h"
#include "SdkModule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include "BuildTreePath.h"

namespace {

// The blocks of one second of audio.
constexpr int64_t kBlocksPerSecond = static_cast<int64_t>(SdkInstance::kSampleRate) / SdkInstance::kBlockFrames;

void RenderBlocks(SdkInstance& instance, int64_t blocks)
{
    for (int64_t block = 0; block < blocks; ++block)
        instance.RenderSilence();
}

// Kept out of line: the callgrind script counts the instructions under it.
__attribute__((noinline)) void RenderMeasured(SdkInstance& instance, int64_t blocks)
{
    RenderBlocks(instance, blocks);
    benchmark::ClobberMemory();
}

void HostLoadedSilence(benchmark::State& state)
{
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule module(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (module.Factory() == nullptr) {
        state.SkipWithError("the module did not load");
        return;
    }
    SdkInstance instance(*module.Factory(), &host);
    if (!instance.Started() || !instance.Activate()) {
        state.SkipWithError("the instance did not start");
        return;
    }
    RenderBlocks(instance, 2 * kBlocksPerSecond); // past the start-up fade, not counted
    for (auto _ : state)
        RenderMeasured(instance, kBlocksPerSecond);
    const double audioSeconds =
        static_cast<double>(kBlocksPerSecond * SdkInstance::kBlockFrames) / SdkInstance::kSampleRate;
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * audioSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_iteration"] = static_cast<double>(kBlocksPerSecond * SdkInstance::kBlockFrames);
}

} // namespace

BENCHMARK(HostLoadedSilence)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
