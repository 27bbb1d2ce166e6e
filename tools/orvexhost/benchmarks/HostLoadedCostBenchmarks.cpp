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
//   HostLoadedVoicesFollowNotes/chord:C/notes:N and HostLoadedThirtyTwoVoices/chord:C/notes:N: the
//     Default a new instance plays with N keys of a chord held, its voices set by the host: to N (the
//     voice count following the notes, the figure the goal states) or to 32 whatever is held.
//     ORVEX_AB_MODULE_A may name another build's module to measure instead.
//   HostSilentBlocks/rate:R/kind:K: instructions (under callgrind) and time of one instance's silent
//     blocks of 512 frames at each rate the engine runs at (R: 44.1, 48, 88.2, 96 kHz), the side-chain
//     passed as zeros and the block taken as a host gives it: K 0 with a system-exclusive message in
//     each block, which keeps every block on the whole audio path; 1 flagged silent; 2 unflagged (as
//     JUCE-based hosts and Qtractor pass silence). Windows of 20 s of blocks (see the silence rows).
//     scripts/voice-cost.sh prints each kind's cost per block and the resting kinds' share of the
//     whole path's. ORVEX_AB_MODULE_A may name another build's module to measure instead.
// The silence goal's rows: 1 or 32 instances of the plug-in and as many of the bare instrument
// (tools/baresynth: zeros and the silence flags while no voice sounds; it has no input bus), each set
// up as a DAW's track at 44.1 or 48 kHz, given each host block of 512 frames in turn, the
// plug-in's side-chain bus passed as zeros flagged silent (side_chain:1, as most DAWs pass an empty
// one) or unflagged (side_chain:2, as JUCE-based hosts and Qtractor do). A resting instance puts work
// off and does it some blocks later in one go: a window holds all of it but for what the last such
// run left owed at its end, under 0.5 % of a window of 20 s.
//   SilenceInstructions/bare:B/instances:N/rate:R/side_chain:S: the instructions (under callgrind,
//     inside RenderMeasuredSilence only) of 20 s of silent blocks per iteration for the plug-in's
//     instances (bare:0) or the bare instrument's (bare:1); scripts/voice-cost.sh prints them per
//     instance-block and the plug-in's as a multiple of the bare instrument's.
//   SilenceCpuVsBare/instances:N/rate:R/side_chain:S: the same in real time, both modules in this
//     process, on one core (the first this process may run on: start it under taskset to choose
//     which): rounds of 2 s of silent blocks for the instances of one module, then the other's (which
//     goes first alternates); the CPU time of the host thread over the blocks' process calls.
//     Counters: each module's microseconds per host block (N calls) over all its rounds, their ratio
//     (vs_bare), and the median, lowest and highest of the rounds' ratios.
//   SilenceTimeVsJx10/instances:N/rate:R/side_chain:S: the silence goal's figure, in time, beside the
//     SDK's mda JX10 (ORVEX_JX10_BUNDLE: the path of its bundle, mda-vst3.vst3; the row is skipped when it
//     is not given): N instances of each set up at R with blocks of 512, 1 s of blocks to instance 0 of
//     each, 6 s without process calls, 2 s of silent blocks to every instance unmeasured, then rounds
//     of silent process calls back to back (1,000 blocks over 32 instances, 20,000 at one) on one
//     core, the plug-in's and the JX10's rounds in turn; the host thread's CPU time per call.
//     Counters: microseconds per call of each, their ratio over all rounds (vs_jx10) and the median,
//     lowest and highest of the rounds' ratios (the goal reads the median).
// ORVEX_AB_MODULE_A may name another build's module to measure for the plug-in in both.
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "SdkInstance.h"
#include "VoicesKnob.h"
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
#include <filesystem>
#include <memory>
#include <string>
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

const char* ModulePath(const char* variable);

// The plug-in as a host loads it (the factory preset "Default" it starts with), its voices set by the
// host to `voices`, `notes` keys of a chord held: one second of audio per iteration, as
// HostLoadedSilence. scripts/voice-cost.sh runs it under callgrind: (32 notes - 8 notes) / 24 is what
// a voice of the Default a new instance plays costs, wrapper included. Chords: 0 whole steps from 36,
// 1 fifths folded into 60-107, 2 the peers' 32 neighbouring keys from 48.
void HostLoadedVoices(benchmark::State& state, int64_t voicesCount)
{
    LoadedInstance loaded(ModulePath("ORVEX_AB_MODULE_A"));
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
    changes.Add(voices, 0, VoicesKnob(voicesCount));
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

// The voice count following the notes: 8 voices for 8 notes, 32 for 32.
void HostLoadedVoicesFollowNotes(benchmark::State& state)
{
    HostLoadedVoices(state, state.range(1));
}

// 32 voices whatever is held (8 notes leave 24 voices silent).
void HostLoadedThirtyTwoVoices(benchmark::State& state)
{
    HostLoadedVoices(state, 32);
}

constexpr double kEngineRates[] = {44100.0, 48000.0, 88200.0, 96000.0};

// The seconds of silent blocks in a silence row's window.
const double kSilenceSeconds = BenchmarkFigure(20.0, 0.1);

int64_t SilenceWindowBlocks(double rate)
{
    return std::max<int64_t>(1, static_cast<int64_t>(kSilenceSeconds * rate) / SdkInstance::kBlockFrames);
}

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
    const int64_t window = SilenceWindowBlocks(rate);
    SilentBlocks(instance, 2 * blocksPerSecond, kind, &events); // past the start-up, not counted
    for (auto _ : state)
        RenderMeasuredSilentBlocks(instance, window, kind, &events);
    state.counters["blocks_per_iteration"] = static_cast<double>(window);
    state.counters["us_per_block"] = benchmark::Counter(static_cast<double>(state.iterations() * window),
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

// One host block for every track: its side-chain zeros flagged silent (1) or not (2).
void SilentTrackBlocks(const Tracks& tracks, int64_t blocks, int sideChain)
{
    for (int64_t block = 0; block < blocks; ++block)
        for (const auto& track : tracks)
            track->RenderSilence(true, sideChain == 1 ? 3 : 0);
}

// Kept out of line, as RenderMeasured: the callgrind script counts the instructions under it.
__attribute__((noinline)) void RenderMeasuredSilence(const Tracks& tracks, int64_t blocks, int sideChain)
{
    SilentTrackBlocks(tracks, blocks, sideChain);
    benchmark::ClobberMemory();
}

// `count` instances of the plug-in (bare false) or of the bare instrument, set up as a DAW's tracks at
// `rate`; empty where one did not start.
Tracks SetUpTracks(const SdkModule& module, Steinberg::FUnknown* host, bool bare, int64_t count, double rate)
{
    Tracks tracks;
    for (int64_t index = 0; index < count; ++index) {
        tracks.push_back(std::make_unique<SdkInstance>(*module.Factory(), host,
            bare ? SdkInstance::kBareSynthClass : SdkInstance::kInstrumentClass));
        if (!tracks.back()->Started() || !tracks.back()->Activate(rate))
            return {};
    }
    return tracks;
}

void SilenceInstructions(benchmark::State& state)
{
    const bool bare = state.range(0) != 0;
    const double rate = static_cast<double>(state.range(2));
    const auto sideChain = static_cast<int>(state.range(3));
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule module(bare ? OrvexTest::BuildTreePath(ORVEX_BARESYNTH_PATH) : ModulePath("ORVEX_AB_MODULE_A"));
    if (module.Factory() == nullptr) {
        state.SkipWithError("the module did not load");
        return;
    }
    const Tracks tracks = SetUpTracks(module, &host, bare, state.range(1), rate);
    if (tracks.empty()) {
        state.SkipWithError("an instance did not start");
        return;
    }
    const int64_t window = SilenceWindowBlocks(rate);
    SilentTrackBlocks(tracks, 2 * static_cast<int64_t>(rate) / SdkInstance::kBlockFrames, sideChain); // the start-up
    for (auto _ : state)
        RenderMeasuredSilence(tracks, window, sideChain);
    const double instanceBlocks = static_cast<double>(window) * static_cast<double>(tracks.size());
    state.counters["instance_blocks_per_iteration"] = instanceBlocks;
    state.counters["us_per_instance_block"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * instanceBlocks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Blocks in real time at `rate` for every track, from the calling thread: the CPU seconds it spent in
// the tracks' process calls.
double CpuSecondsOfBlocks(const Tracks& tracks, int64_t blocks, double rate, int sideChain)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(SdkInstance::kBlockFrames / rate);
    const Clock::time_point start = Clock::now();
    double seconds = 0.0;
    for (int64_t block = 0; block < blocks; ++block) {
        const double before = ThreadCpuSeconds();
        for (const auto& track : tracks)
            track->RenderSilence(true, sideChain == 1 ? 3 : 0);
        seconds += ThreadCpuSeconds() - before;
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * (block + 1)));
    }
    return seconds;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void SilenceCpuVsBare(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const double rate = static_cast<double>(state.range(1));
    const auto sideChain = static_cast<int>(state.range(2));
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule plugin(ModulePath("ORVEX_AB_MODULE_A"));
    const SdkModule bare(OrvexTest::BuildTreePath(ORVEX_BARESYNTH_PATH));
    if (plugin.Factory() == nullptr || bare.Factory() == nullptr) {
        state.SkipWithError("a module did not load");
        return;
    }
    const Tracks tracks[2] = {SetUpTracks(plugin, &host, false, count, rate), SetUpTracks(bare, &host, true, count, rate)};
    if (tracks[0].empty() || tracks[1].empty()) {
        state.SkipWithError("an instance did not start");
        return;
    }
    const int rounds = BenchmarkFigure(11, 1);
    const int64_t blocks = std::max<int64_t>(1, static_cast<int64_t>(BenchmarkFigure(2.0, 0.05) * rate) / SdkInstance::kBlockFrames);
    const int64_t settle = static_cast<int64_t>(BenchmarkFigure(2.0, 0.05) * rate) / SdkInstance::kBlockFrames;
    double seconds[2] = {0.0, 0.0};
    std::vector<double> ratios;
    bool pinned = false;
    for (auto _ : state) {
        std::thread audio([&] {
            pinned = PinToOneCore();
            for (int module = 0; module < 2; ++module)
                CpuSecondsOfBlocks(tracks[module], settle, rate, sideChain); // past the start-up fade
            for (int round = 0; round < rounds; ++round) {
                double roundSeconds[2] = {0.0, 0.0};
                for (int turn = 0; turn < 2; ++turn) {
                    const int module = (round + turn) % 2;
                    roundSeconds[module] = CpuSecondsOfBlocks(tracks[module], blocks, rate, sideChain);
                    seconds[module] += roundSeconds[module];
                }
                ratios.push_back(roundSeconds[1] > 0.0 ? roundSeconds[0] / roundSeconds[1] : 0.0);
            }
        });
        audio.join();
    }
    if (!pinned) {
        state.SkipWithError("the host thread could not be pinned to one core");
        return;
    }
    const double hostBlocks = static_cast<double>(rounds) * static_cast<double>(blocks) * static_cast<double>(state.iterations());
    state.counters["orvex_us_per_block"] = 1e6 * seconds[0] / hostBlocks;
    state.counters["bare_us_per_block"] = 1e6 * seconds[1] / hostBlocks;
    state.counters["vs_bare"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
    state.counters["vs_bare_median"] = Median(ratios);
    state.counters["vs_bare_lowest"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["vs_bare_highest"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
}

// The JX10's class in the SDK's mda bundle, as its 16 bytes.
constexpr char kJx10ClassHex[] = "5653544D44416A6D6461206A78313000";

std::string Jx10ClassId()
{
    std::string id;
    for (size_t i = 0; i + 1 < sizeof kJx10ClassHex; i += 2)
        id.push_back(static_cast<char>(std::stoi(std::string(kJx10ClassHex + i, 2), nullptr, 16)));
    return id;
}

// The module file of a bundle (its x86_64-linux folder's .so), or the path itself when it names a file.
std::string BundleModule(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path) / "Contents" / "x86_64-linux";
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".so")
                return entry.path().string();
    }
    return path;
}

// `calls` silent blocks to each track back to back: the host thread's CPU seconds per process call.
double CpuSecondsPerCall(const Tracks& tracks, int64_t blocks, int sideChain)
{
    const double before = ThreadCpuSeconds();
    for (int64_t block = 0; block < blocks; ++block)
        for (const auto& track : tracks)
            track->RenderSilence(true, sideChain == 1 ? 3 : 0);
    return (ThreadCpuSeconds() - before) / static_cast<double>(blocks * static_cast<int64_t>(tracks.size()));
}

void SilenceTimeVsJx10(benchmark::State& state)
{
    const char* bundle = std::getenv("ORVEX_JX10_BUNDLE");
    if (bundle == nullptr || bundle[0] == '\0') {
        state.SkipWithError("ORVEX_JX10_BUNDLE not given: no JX10 to measure beside");
        return;
    }
    const int64_t count = state.range(0);
    const double rate = static_cast<double>(state.range(1));
    const auto sideChain = static_cast<int>(state.range(2));
    NamedHostApplication host(u"Host Cost Benchmark");
    const SdkModule plugin(ModulePath("ORVEX_AB_MODULE_A"));
    const SdkModule peer(BundleModule(bundle).c_str());
    if (plugin.Factory() == nullptr || peer.Factory() == nullptr) {
        state.SkipWithError("a module did not load");
        return;
    }
    const std::string peerClass = Jx10ClassId();
    Tracks tracks[2];
    for (int module = 0; module < 2; ++module) {
        for (int64_t index = 0; index < count; ++index) {
            tracks[module].push_back(std::make_unique<SdkInstance>(*(module == 0 ? plugin : peer).Factory(), &host,
                                                                   module == 0 ? SdkInstance::kInstrumentClass : peerClass.c_str()));
            if (!tracks[module].back()->Started() || !tracks[module].back()->Activate(rate)) {
                state.SkipWithError("an instance did not start");
                return;
            }
        }
    }
    const auto blocksOf = [rate](double seconds) {
        return std::max<int64_t>(1, static_cast<int64_t>(seconds * rate) / SdkInstance::kBlockFrames);
    };
    const int rounds = BenchmarkFigure(7, 1);
    const int64_t blocks = count == 1 ? BenchmarkFigure<int64_t>(20000, 20) : BenchmarkFigure<int64_t>(1000, 2);
    double seconds[2] = {0.0, 0.0};
    std::vector<double> ratios;
    bool pinned = false;
    for (auto _ : state) {
        std::thread audio([&] {
            pinned = PinToOneCore();
            for (int module = 0; module < 2; ++module)
                for (int64_t block = 0; block < blocksOf(BenchmarkFigure(1.0, 0.05)); ++block)
                    tracks[module].front()->RenderSilence(true, sideChain == 1 ? 3 : 0);
            // An idle stretch as a DAW's stopped tracks have, before the silent blocks.
            std::this_thread::sleep_for(std::chrono::duration<double>(BenchmarkFigure(6.0, 0.05)));
            for (int module = 0; module < 2; ++module)
                CpuSecondsPerCall(tracks[module], blocksOf(BenchmarkFigure(2.0, 0.05)), sideChain);
            for (int round = 0; round < rounds; ++round) {
                double perCall[2] = {0.0, 0.0};
                for (int turn = 0; turn < 2; ++turn) {
                    const int module = (round + turn) % 2;
                    perCall[module] = CpuSecondsPerCall(tracks[module], blocks, sideChain);
                    seconds[module] += perCall[module];
                }
                ratios.push_back(perCall[1] > 0.0 ? perCall[0] / perCall[1] : 0.0);
            }
        });
        audio.join();
    }
    if (!pinned) {
        state.SkipWithError("the host thread could not be pinned to one core");
        return;
    }
    const double measured = static_cast<double>(rounds) * static_cast<double>(state.iterations());
    state.counters["orvex_us_per_call"] = 1e6 * seconds[0] / measured;
    state.counters["jx10_us_per_call"] = 1e6 * seconds[1] / measured;
    state.counters["vs_jx10"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
    state.counters["vs_jx10_median"] = Median(ratios);
    state.counters["vs_jx10_lowest"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["vs_jx10_highest"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
}

} // namespace

BENCHMARK(HostLoadedSilence)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedVoicesFollowNotes)->ArgNames({"chord", "notes"})->ArgsProduct({{0, 1, 2}, {8, 32}})
    ->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedThirtyTwoVoices)->ArgNames({"chord", "notes"})->ArgsProduct({{0, 1, 2}, {8, 32}})
    ->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostSilentBlocks)->ArgNames({"rate", "kind"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(HostLoadedSilenceThirtyTwo)->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceRealTimeAB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceInstructions)->ArgNames({"bare", "instances", "rate", "side_chain"})
    ->ArgsProduct({{0, 1}, {1, 32}, {44100, 48000}, {1, 2}})->Iterations(BenchmarkFigure(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceCpuVsBare)->ArgNames({"instances", "rate", "side_chain"})
    ->ArgsProduct({{1, 32}, {44100, 48000}, {1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SilenceTimeVsJx10)->ArgNames({"instances", "rate", "side_chain"})
    ->ArgsProduct({{1, 32}, {44100, 48000}, {1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);
