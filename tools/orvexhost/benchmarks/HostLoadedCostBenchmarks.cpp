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
//   HostSilentBlocks/rate:R/kind:K: instructions (under callgrind) and time of one instance's silent
//     blocks of 512 frames at each rate the engine runs at (R: 44.1, 48, 88.2, 96 kHz), the side-chain
//     passed as zeros and the block taken as a host gives it: K 0 with a system-exclusive message in
//     each block, which keeps every block on the whole audio path; 1 flagged silent; 2 unflagged (as
//     JUCE-based hosts and Qtractor pass silence). scripts/voice-cost.sh prints each kind's cost per
//     block and the resting kinds' share of the whole path's. ORVEX_AB_MODULE_A may name another
//     build's module to measure instead.
//   ThirtyTwoSilentVsBare/side_chain:0|1|2: 32 instances of the plug-in against 32 of the bare
//     instrument (tools/baresynth), all in this process, on one core (the first this process may
//     run on: start it under taskset to choose which). Rounds of one second of silent blocks in real
//     time for the 32 of one module, then the 32 of the other (which goes first alternates); per
//     round the CPU time of the host thread over the blocks' process calls, per host block. With
//     side_chain:1 each block also passes the plug-in's side-chain bus, zeros flagged silent, as a
//     DAW passes an empty one; with side_chain:2 the same zeros unflagged. Counters: the medians over the rounds of the plug-in's and the bare
//     instrument's microseconds per host block (32 calls each) and of their ratio (vs_bare), and
//     the ratio's lowest and highest round.
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "SdkInstance.h"
#include "SdkModule.h"
#include "../HostEventList.h"
#include "../HostParameterChanges.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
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

// The module loaded and one instance of it set up as a DAW's track at a rate.
class LoadedInstance {
public:
    explicit LoadedInstance(const char* modulePath, double rate = SdkInstance::kSampleRate) : mModule(modulePath)
    {
        if (mModule.Factory() == nullptr)
            return;
        mInstance = std::make_unique<SdkInstance>(*mModule.Factory(), &mHost);
        mStarted = mInstance->Started() && mInstance->Activate(rate);
    }
    // False, the benchmark skipped with the reason, where the module did not load or the instance did
    // not start.
    bool Ready(benchmark::State& state) const
    {
        if (mInstance == nullptr)
            state.SkipWithError("the module did not load");
        else if (!mStarted)
            state.SkipWithError("the instance did not start");
        return mStarted;
    }
    SdkInstance& Instance() { return *mInstance; }

private:
    NamedHostApplication mHost{u"Host Cost Benchmark"};
    SdkModule mModule;
    std::unique_ptr<SdkInstance> mInstance;
    bool mStarted = false;
};

void HostLoadedSilence(benchmark::State& state)
{
    LoadedInstance loaded(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (!loaded.Ready(state))
        return;
    SdkInstance& instance = loaded.Instance();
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

// The plug-in as a host loads it (the factory preset "Default" it starts with), its voices set to 32
// by the host, `notes` keys of a chord held: one second of audio per iteration, as HostLoadedSilence.
// scripts/voice-cost.sh runs it under callgrind: (32 notes - 8 notes) / 24 is what a voice of the
// Default a new instance plays costs, wrapper included. Chords: 0 whole steps from 36, 1 fifths
// folded into 60-107, 2 the peers' 32 neighbouring keys from 48.
void HostLoadedVoices(benchmark::State& state)
{
    LoadedInstance loaded(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (!loaded.Ready(state))
        return;
    SdkInstance& instance = loaded.Instance();
    const Steinberg::Vst::ParamID voices = instance.FindParameter(u"Voices");
    if (voices == Steinberg::Vst::kNoParamId) {
        state.SkipWithError("no voices parameter");
        return;
    }
    RenderBlocks(instance, kBlocksPerSecond); // past the start-up
    HostParameterChanges changes;
    changes.Add(voices, 0, 1.0);
    instance.RenderBlock(nullptr, &changes);
    RenderBlocks(instance, kBlocksPerSecond / 10);
    HostEventList events;
    const auto chord = state.range(0);
    for (int32_t k = 0; k < state.range(1); ++k) {
        Steinberg::Vst::Event event{};
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        const int32_t key = chord == 0 ? 36 + 2 * k : chord == 1 ? 60 + (7 * k) % 48 : 48 + k;
        event.noteOn = {0, static_cast<Steinberg::int16>(key), 0.0f, 100.0f / 127.0f, 0, -1};
        events.addEvent(event);
    }
    instance.RenderBlock(&events, nullptr);
    RenderBlocks(instance, kBlocksPerSecond / 4); // past the attacks
    for (auto _ : state)
        RenderMeasured(instance, kBlocksPerSecond);
    SetAudioCounters(state, 1);
}

constexpr double kEngineRates[] = {44100.0, 48000.0, 88200.0, 96000.0};

void SilentBlocks(SdkInstance& instance, int64_t blocks, int kind, Steinberg::Vst::IEventList* events)
{
    for (int64_t block = 0; block < blocks; ++block)
        instance.RenderSilence(true, kind == 1 ? 3 : 0, kind == 0 ? events : nullptr);
}

// Kept out of line, as RenderMeasured.
__attribute__((noinline)) void RenderMeasuredSilentBlocks(SdkInstance& instance, int64_t blocks, int kind,
                                                          Steinberg::Vst::IEventList* events)
{
    SilentBlocks(instance, blocks, kind, events);
    benchmark::ClobberMemory();
}

const char* ModulePath(const char* variable);

void HostSilentBlocks(benchmark::State& state)
{
    const double rate = kEngineRates[state.range(0)];
    const auto kind = static_cast<int>(state.range(1));
    // Another build's module where ORVEX_AB_MODULE_A names one, to set figures side by side.
    LoadedInstance loaded(ModulePath("ORVEX_AB_MODULE_A"), rate);
    if (!loaded.Ready(state))
        return;
    SdkInstance& instance = loaded.Instance();
    // A message the plug-in ignores, which brings every block something: the whole path.
    static Steinberg::uint8 sysex[] = {0xF0, 0x7D, 0x01, 0xF7};
    HostEventList events;
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kDataEvent;
    event.data = {sizeof sysex, Steinberg::Vst::DataEvent::kMidiSysEx, sysex};
    events.addEvent(event);
    const auto blocksPerSecond = static_cast<int64_t>(rate) / SdkInstance::kBlockFrames;
    SilentBlocks(instance, 2 * blocksPerSecond, kind, &events); // past the start-up, not counted
    for (auto _ : state)
        RenderMeasuredSilentBlocks(instance, blocksPerSecond, kind, &events);
    state.counters["blocks_per_iteration"] = static_cast<double>(blocksPerSecond);
    state.counters["us_per_block"] = benchmark::Counter(static_cast<double>(state.iterations() * blocksPerSecond),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

// Pins the calling thread to the first core this process may run on; false when it cannot.
bool PinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    return false;
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Blocks in real time for every track, from the calling thread; the CPU time it spent in the
// tracks' process calls, in microseconds per host block.
double MicrosecondsPerBlock(const Tracks& tracks, int64_t blocks, int sideChain)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(SdkInstance::kBlockFrames / SdkInstance::kSampleRate);
    const Clock::time_point start = Clock::now();
    double seconds = 0.0;
    for (int64_t block = 0; block < blocks; ++block) {
        const double before = ThreadCpuSeconds();
        for (const auto& track : tracks)
            track->RenderSilence(sideChain != 0, sideChain == 1 ? 3 : 0);
        seconds += ThreadCpuSeconds() - before;
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * (block + 1)));
    }
    return blocks > 0 ? 1e6 * seconds / static_cast<double>(blocks) : 0.0;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void ThirtyTwoSilentVsBare(benchmark::State& state)
{
    const auto sideChain = static_cast<int>(state.range(0));
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule plugin(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    const SdkModule bare(OrvexTest::BuildTreePath(ORVEX_BARESYNTH_PATH));
    if (plugin.Factory() == nullptr || bare.Factory() == nullptr) {
        state.SkipWithError("a module did not load");
        return;
    }
    Tracks tracks[2]; // the plug-in's, the bare instrument's
    for (int module = 0; module < 2; ++module) {
        for (int index = 0; index < kTracks; ++index) {
            tracks[module].push_back(std::make_unique<SdkInstance>(*(module == 0 ? plugin : bare).Factory(), &host,
                module == 0 ? SdkInstance::kInstrumentClass : SdkInstance::kBareSynthClass));
            if (!tracks[module].back()->Started() || !tracks[module].back()->Activate()) {
                state.SkipWithError("an instance did not start");
                return;
            }
        }
    }
    const int rounds = BenchmarkFigure(21, 1);
    const int64_t blocks = static_cast<int64_t>(BenchmarkFigure(1.0, 0.05) * static_cast<double>(kBlocksPerSecond));
    std::vector<double> times[2];
    std::vector<double> ratios;
    bool pinned = false;
    for (auto _ : state) {
        std::thread audio([&] {
            pinned = PinToOneCore();
            for (int module = 0; module < 2; ++module)
                MicrosecondsPerBlock(tracks[module], 2 * kBlocksPerSecond, sideChain); // past the start-up fade
            for (int round = 0; round < rounds; ++round) {
                double us[2] = {0.0, 0.0};
                for (int turn = 0; turn < 2; ++turn) {
                    const int module = (round + turn) % 2;
                    us[module] = MicrosecondsPerBlock(tracks[module], blocks, sideChain);
                    times[module].push_back(us[module]);
                }
                ratios.push_back(us[1] > 0.0 ? us[0] / us[1] : 0.0);
            }
        });
        audio.join();
    }
    if (!pinned) {
        state.SkipWithError("the host thread could not be pinned to one core");
        return;
    }
    state.counters["orvex_us_per_block"] = Median(times[0]);
    state.counters["bare_us_per_block"] = Median(times[1]);
    state.counters["vs_bare"] = Median(ratios);
    state.counters["vs_bare_lowest"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["vs_bare_highest"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
}

} // namespace

BENCHMARK(HostLoadedSilence)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedVoices)->ArgNames({"chord", "notes"})->ArgsProduct({{0, 1, 2}, {8, 32}})
    ->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostSilentBlocks)->ArgNames({"rate", "kind"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedSilenceThirtyTwo)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceRealTimeAB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyTwoSilentVsBare)->ArgName("side_chain")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
