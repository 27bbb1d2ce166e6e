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
//   SilenceRealTimeAB: two builds of the module compared in one process, where the machine's noise is
//     the same for both: 16 instances of ORVEX_AB_MODULE_A and 16 of ORVEX_AB_MODULE_B (each the path of
//     a module binary; this build's module where unset; ORVEX_AB_CLASS_A and _B name another class of
//     it, such as "BareSynthInstrum" of tools/baresynth's module), alternating, given silent blocks in real time
//     from a host thread; each instance's process call is timed on its own (the first of each block left
//     out, it pays for the wake). Counters: microseconds per instance-block for A, for B, and B - A.
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "SdkInstance.h"
#include "SdkModule.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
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

const char* ModulePath(const char* variable)
{
    const char* path = std::getenv(variable);
    return path != nullptr && path[0] != '\0' ? path : OrvexTest::BuildTreePath(ORVEX_MODULE_PATH);
}

const char* ClassOf(const char* variable)
{
    const char* id = std::getenv(variable);
    return id != nullptr && id[0] != '\0' ? id : SdkInstance::kInstrumentClass;
}

// Microseconds spent in the process calls of the instances of each module, per instance-block.
struct ModuleTimes {
    double seconds[2] = {0.0, 0.0};
    int64_t calls[2] = {0, 0};
    double Microseconds(int module) const { return calls[module] > 0 ? 1e6 * seconds[module] / calls[module] : 0.0; }
};

// Blocks in real time from a host thread; the order of the tracks turns by one each block, so that no
// instance is always first or always after the same one. Track i belongs to module i % 2.
ModuleTimes RenderTimedInRealTime(const Tracks& tracks, int64_t blocks, int64_t settleBlocks)
{
    using Clock = std::chrono::steady_clock;
    ModuleTimes times;
    std::thread audio([&] {
        const auto period = std::chrono::duration<double>(SdkInstance::kBlockFrames / SdkInstance::kSampleRate);
        const Clock::time_point start = Clock::now();
        const auto count = static_cast<int64_t>(tracks.size());
        for (int64_t block = 0; block < blocks; ++block) {
            for (int64_t turn = 0; turn < count; ++turn) {
                const int64_t index = (turn + block) % count;
                const Clock::time_point before = Clock::now();
                tracks[static_cast<size_t>(index)]->RenderSilence();
                const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
                if (block >= settleBlocks && turn > 0) {
                    times.seconds[index % 2] += seconds;
                    ++times.calls[index % 2];
                }
            }
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * (block + 1)));
        }
    });
    audio.join();
    return times;
}

void SilenceRealTimeAB(benchmark::State& state)
{
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule moduleA(ModulePath("ORVEX_AB_MODULE_A"));
    const SdkModule moduleB(ModulePath("ORVEX_AB_MODULE_B"));
    if (moduleA.Factory() == nullptr || moduleB.Factory() == nullptr) {
        state.SkipWithError("a module did not load");
        return;
    }
    Tracks tracks;
    for (int index = 0; index < kTracks; ++index) {
        const bool a = index % 2 == 0;
        tracks.push_back(std::make_unique<SdkInstance>(*(a ? moduleA : moduleB).Factory(), &host,
                                                       ClassOf(a ? "ORVEX_AB_CLASS_A" : "ORVEX_AB_CLASS_B")));
        if (!tracks.back()->Started() || !tracks.back()->Activate()) {
            state.SkipWithError("an instance did not start");
            return;
        }
    }
    RenderTrackBlocks(tracks, 2 * kBlocksPerSecond); // past the start-up fade, not counted
    const int64_t blocks = BenchmarkFigure<int64_t>(10, 1) * kBlocksPerSecond;
    ModuleTimes times;
    for (auto _ : state)
        times = RenderTimedInRealTime(tracks, blocks, blocks / 10);
    state.counters["a_us"] = times.Microseconds(0);
    state.counters["b_us"] = times.Microseconds(1);
    state.counters["b_minus_a_us"] = times.Microseconds(1) - times.Microseconds(0);
}

} // namespace

BENCHMARK(HostLoadedSilence)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedSilenceThirtyTwo)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceRealTimeAB)->Iterations(1)->Unit(benchmark::kMillisecond);
