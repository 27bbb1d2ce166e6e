// What the plug-in costs as a host loads it, with no note held: the module loaded and one instance
// set up as a DAW's instrument track (its start-up patch, the factory preset "Default" with its 8
// voices), then given a silent track's blocks of 512 frames at 44.1 kHz, one second of audio per
// iteration. scripts/voice-cost.sh runs it under callgrind (instructions inside RenderMeasured
// only), so that its figure per frame holds everything a host's process call costs: the wrapper
// (parameter and event handling, rebuffering, the output clipper) and the engine.
//   HostLoadedSilence: the time per second of audio.
//   HostLoadedSilenceThirtyTwo: the same for 32 instances, each given its silent block in turn as a
//     DAW's tracks are, so that every instance's data has been left by 31 others since its last block
//     (scripts/silence-footprint.sh counts its cache misses per instance-block).
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "SdkInstance.h"
#include "SdkModule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>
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

using Tracks = std::vector<std::unique_ptr<SdkInstance>>;

// Each block of the host's in turn for every track, as a DAW's audio thread passes them.
void RenderTrackBlocks(const Tracks& tracks, int64_t blocks)
{
    for (int64_t block = 0; block < blocks; ++block)
        for (const auto& track : tracks)
            track->RenderSilence();
}

// Kept out of line, as RenderMeasured.
__attribute__((noinline)) void RenderMeasuredTracks(const Tracks& tracks, int64_t blocks)
{
    RenderTrackBlocks(tracks, blocks);
    benchmark::ClobberMemory();
}

void SetAudioCounters(benchmark::State& state, int64_t instances)
{
    const double audioSeconds =
        static_cast<double>(kBlocksPerSecond * SdkInstance::kBlockFrames) / SdkInstance::kSampleRate;
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * audioSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_iteration"] = static_cast<double>(kBlocksPerSecond * SdkInstance::kBlockFrames);
    state.counters["instance_blocks_per_iteration"] = static_cast<double>(kBlocksPerSecond * instances);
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
    SetAudioCounters(state, 1);
}

constexpr int kTracks = 32;

void HostLoadedSilenceThirtyTwo(benchmark::State& state)
{
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule module(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (module.Factory() == nullptr) {
        state.SkipWithError("the module did not load");
        return;
    }
    Tracks tracks;
    for (int index = 0; index < kTracks; ++index) {
        tracks.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host));
        if (!tracks.back()->Started() || !tracks.back()->Activate()) {
            state.SkipWithError("an instance did not start");
            return;
        }
    }
    RenderTrackBlocks(tracks, 2 * kBlocksPerSecond); // past the start-up fade, not counted
    for (auto _ : state)
        RenderMeasuredTracks(tracks, kBlocksPerSecond);
    SetAudioCounters(state, kTracks);
}

} // namespace

BENCHMARK(HostLoadedSilence)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedSilenceThirtyTwo)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
