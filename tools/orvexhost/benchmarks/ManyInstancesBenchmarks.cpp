// What instances of the plug-in cost a host that keeps many of them, as a plain VST 3 host loads them
// (no JUCE in the host): in a fresh process, one instance created and initialised and left idle;
// then set up as a DAW puts it on a track (bus arrangements, processing set-up, buses on, active,
// processing) and left with no process calls; then given the blocks of a silent track in real time
// (512 frames at 44.1 kHz, from a thread of the host's; measured after a first second of them, which
// sends the first values and makes the output tables once); then 31 more, set up the same, idle and
// silent. The counters give the initialize times, the process's resident and private memory and
// threads after the first and per further instance, the share of a core the whole process spends
// (every thread) and how often the plug-in's threads wake (per thread from /proc, the host's own
// threads left out). The host's own figure, the silent track's thread with no instance to call, is
// measured first in the same process: any instrument's silence costs at least that. The bare instrument
// (tools/baresynth: eight sine voices, zeros and silence flags while none sounds) plays the same silent
// track, one instance and 32, in fresh processes of its own before and after the plug-in's (the mean of
// the two counts): the "_vs_bare" counters give the plug-in's silence as a multiple of what an
// instrument that does the least pays on this machine.
// The memory goal's figures are the host process's settled resident memory (VmRSS once every
// instance has played long enough for each of its statistics queues to go round: 48 s of blocks):
// settled_rss_mib with the 32 instances, and further_instance_settled_rss_mib, what each of the 31
// further ones adds to it over the first's alone, settled the same way (the counters in MiB, 2^20
// bytes). Beside them further_instance_private_mib, the private memory each further instance adds
// before any has settled.
//   ThirtyTwoInstancesSettledRss: the figures, printed (nothing is asserted here). ORVEX_AB_MODULE_A
//     may name another build's module to measure instead of this build's.
// Reading them: the console prints a counter under 0.01 with a metric prefix (9.97m is 0.00997 % of a
// core, 324u is 0.000324 %), and with repetitions the "_cv" row gives each counter's spread in percent
// (one_active_core_pct=10.55% there is no core share); --benchmark_format=csv or json prints plain numbers.
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "FreshProcess.h"
#include "SdkInstance.h"
#include "SdkModule.h"
#include "TaskWakeups.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

namespace {

using Clock = MeasureClock;

// Kilobytes of a /proc/self/smaps_rollup or status field.
double ProcField(const char* file, const std::string& field)
{
    std::ifstream in(file);
    std::string line;
    double total = 0.0;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) {
            std::istringstream values(line.substr(field.size()));
            double kb = 0.0;
            values >> kb;
            total += kb;
        }
    return total;
}

struct Footprint {
    double rssMb = 0.0;
    double privateMb = 0.0;
    int threads = 0;
};

Footprint Measure()
{
    Footprint footprint;
    footprint.rssMb = ProcField("/proc/self/status", "VmRSS:") / 1024.0;
    footprint.privateMb = (ProcField("/proc/self/smaps_rollup", "Private_Clean:") +
                           ProcField("/proc/self/smaps_rollup", "Private_Dirty:")) /
                          1024.0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++footprint.threads;
    return footprint;
}

constexpr const char* kHostAudioThread = "host audio";

struct Idle {
    double coreShare = 0.0; // percent of one core, every thread of the process
    double wakeupsPerSecond = 0.0;
};

// Measures while work() runs (it returns after the window); the wake-ups leave out the caller and the
// host's audio thread.
template <typename Work>
Idle MeasureWhile(Work&& work)
{
    const double cpu = ProcessCpuSeconds();
    const auto wakeups = OtherTasksWakeups();
    const Clock::time_point start = Clock::now();
    work();
    const double elapsed = SecondsSince(start);
    const long long woken = WakeupsBetween(wakeups, OtherTasksWakeups(), {kHostAudioThread});
    return {100.0 * (ProcessCpuSeconds() - cpu) / elapsed, static_cast<double>(woken) / elapsed};
}

Idle StayIdle(double seconds)
{
    return MeasureWhile([&] { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); });
}

// A silent track's blocks for every instance, at the pace of real time, from a host thread.
Idle RenderSilence(std::vector<std::unique_ptr<SdkInstance>>& instances, double seconds)
{
    return MeasureWhile([&] {
        std::thread audio([&] {
            pthread_setname_np(pthread_self(), kHostAudioThread);
            const auto period = std::chrono::duration<double>(SdkInstance::kBlockFrames / SdkInstance::kSampleRate);
            const Clock::time_point start = Clock::now();
            const auto blocks = static_cast<long>(seconds / period.count());
            for (long block = 0; block < blocks; ++block) {
                for (const auto& instance : instances)
                    instance->RenderSilence();
                std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * (block + 1)));
            }
        });
        audio.join();
    });
}

constexpr int kInstances = 32;

struct Figures {
    double baseRssMb = 0.0;
    int baseThreads = 0;
    double firstInitializeMs = 0.0;
    double furtherInitializeMs = 0.0; // mean over the further instances
    double furtherInitializeMaxMs = 0.0;
    int furtherInitializeOver15Ms = 0;
    Footprint first;
    Footprint firstSettled; // the first alone, once its queues have gone round
    Footprint all;
    Footprint steady; // once every instance's queues have gone round
    Idle hostFloor;     // the same silent track with no instance: what the host's own thread costs
    Idle oneIdle;       // initialised only
    Idle oneActive;     // set up as a track, no process calls
    Idle oneSilence;    // a silent track in real time
    Idle allActive;
    Idle allSilence;
    int ok = 0;
};

// The host's side of a process: its application context, a module and the instances on its tracks
// (gone in that order backwards).
struct HostTracks {
    explicit HostTracks(const char* modulePath) : module(modulePath) {}
    NamedHostApplication host{u"Instances Benchmark"};
    SdkModule module;
    std::vector<std::unique_ptr<SdkInstance>> instances;
};

Figures RunInFreshProcess(double idleSeconds, double steadySeconds)
{
    Figures figures;
    const Footprint base = Measure();
    figures.baseRssMb = base.rssMb;
    figures.baseThreads = base.threads;
    // Another build's module where ORVEX_AB_MODULE_A names one, to set figures side by side.
    const char* other = std::getenv("ORVEX_AB_MODULE_A");
    HostTracks tracks(other != nullptr && other[0] != '\0' ? other : OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (tracks.module.Factory() == nullptr)
        return figures;
    auto& [host, module, instances] = tracks;
    figures.hostFloor = RenderSilence(instances, idleSeconds);
    Clock::time_point start = Clock::now();
    instances.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host));
    figures.firstInitializeMs = 1000.0 * SecondsSince(start);
    if (!instances.back()->Started())
        return figures;
    figures.oneIdle = StayIdle(idleSeconds);
    if (!instances.back()->Activate())
        return figures;
    StayIdle(idleSeconds); // what the set-up left to do
    figures.oneActive = StayIdle(idleSeconds);
    RenderSilence(instances, idleSeconds / 5.0); // the start of processing: first values out, output tables made
    figures.oneSilence = RenderSilence(instances, idleSeconds);
    figures.first = Measure();
    RenderSilence(instances, steadySeconds - 1.2 * idleSeconds);
    figures.firstSettled = Measure();
    double further = 0.0;
    for (int index = 1; index < kInstances; ++index) {
        start = Clock::now();
        instances.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host));
        const double ms = 1000.0 * SecondsSince(start);
        if (!instances.back()->Started() || !instances.back()->Activate())
            return figures;
        further += ms;
        figures.furtherInitializeMaxMs = std::max(figures.furtherInitializeMaxMs, ms);
        figures.furtherInitializeOver15Ms += ms > 15.0 ? 1 : 0;
    }
    figures.furtherInitializeMs = further / (kInstances - 1);
    StayIdle(idleSeconds);
    figures.allActive = StayIdle(idleSeconds);
    RenderSilence(instances, idleSeconds / 5.0);
    figures.allSilence = RenderSilence(instances, idleSeconds);
    figures.all = Measure();
    // Memory in steady state: a ring's pages are resident only once its records have gone round it,
    // and each instance's statistics queue holds 4,096 blocks' records.
    RenderSilence(instances, steadySeconds - 1.2 * idleSeconds);
    figures.steady = Measure();
    figures.ok = 1;
    return figures;
}

// The bare instrument's silence, set up and played as the plug-in's is.
struct BareFigures {
    Idle hostFloor;
    Idle oneSilence;
    Idle allSilence;
    int ok = 0;
};

Idle Mean(const Idle& a, const Idle& b)
{
    return {(a.coreShare + b.coreShare) / 2.0, (a.wakeupsPerSecond + b.wakeupsPerSecond) / 2.0};
}

BareFigures RunBareInFreshProcess(double idleSeconds)
{
    BareFigures figures;
    HostTracks tracks(OrvexTest::BuildTreePath(ORVEX_BARESYNTH_PATH));
    if (tracks.module.Factory() == nullptr)
        return figures;
    auto& [host, module, instances] = tracks;
    figures.hostFloor = RenderSilence(instances, idleSeconds);
    const auto addInstances = [&](int count) {
        for (int index = 0; index < count; ++index) {
            instances.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host, SdkInstance::kBareSynthClass));
            if (!instances.back()->Started() || !instances.back()->Activate())
                return false;
        }
        return true;
    };
    if (!addInstances(1))
        return figures;
    RenderSilence(instances, idleSeconds / 5.0);
    figures.oneSilence = RenderSilence(instances, idleSeconds);
    if (!addInstances(kInstances - 1))
        return figures;
    RenderSilence(instances, idleSeconds / 5.0);
    figures.allSilence = RenderSilence(instances, idleSeconds);
    figures.ok = 1;
    return figures;
}

bool RunInChild(Figures& figures, double idleSeconds, double steadySeconds)
{
    return MeasureInFreshProcess(figures, [&] { return RunInFreshProcess(idleSeconds, steadySeconds); }) &&
           figures.ok == 1;
}

bool RunBareInChild(BareFigures& figures, double idleSeconds)
{
    return MeasureInFreshProcess(figures, [&] { return RunBareInFreshProcess(idleSeconds); }) && figures.ok == 1;
}

double Multiple(double share, double bareShare)
{
    return bareShare > 0.0 ? share / bareShare : 0.0;
}

// Registered first: it forks before any benchmark of this process has loaded the module.
void ThirtyTwoInstancesSettledRss(benchmark::State& state)
{
    for (auto _ : state) {
        // The bare instrument before and after the plug-in, its figures the mean of the two: a machine
        // that grows busier or quieter during the run moves both sides alike.
        const double idleSeconds = BenchmarkFigure(5.0, 0.2);
        BareFigures before;
        BareFigures after;
        Figures figures;
        if (!RunBareInChild(before, idleSeconds)) {
            state.SkipWithError("the bare instrument did not start in a child process");
            return;
        }
        // 4,096 blocks of 512 frames at 44.1 kHz: 47.6 s.
        if (!RunInChild(figures, idleSeconds, BenchmarkFigure(48.0, 0.3))) {
            state.SkipWithError("the instances did not start in a child process");
            return;
        }
        if (!RunBareInChild(after, idleSeconds)) {
            state.SkipWithError("the bare instrument did not start in a child process");
            return;
        }
        const BareFigures bare{Mean(before.hostFloor, after.hostFloor), Mean(before.oneSilence, after.oneSilence),
                               Mean(before.allSilence, after.allSilence), 1};
        state.SetIterationTime(figures.firstInitializeMs / 1000.0);
        state.counters["first_initialize_ms"] = figures.firstInitializeMs;
        state.counters["further_initialize_ms"] = figures.furtherInitializeMs;
        state.counters["further_initialize_max_ms"] = figures.furtherInitializeMaxMs;
        state.counters["first_rss_mb"] = figures.first.rssMb - figures.baseRssMb;
        state.counters["first_threads"] = figures.first.threads - figures.baseThreads;
        state.counters["further_instance_private_mib"] =
            (figures.all.privateMb - figures.first.privateMb) / (kInstances - 1);
        state.counters["further_threads"] =
            static_cast<double>(figures.all.threads - figures.first.threads) / (kInstances - 1);
        state.counters["all_rss_mb"] = figures.all.rssMb;
        state.counters["settled_rss_mib"] = figures.steady.rssMb;
        state.counters["further_instance_settled_rss_mib"] =
            (figures.steady.rssMb - figures.firstSettled.rssMb) / (kInstances - 1);
        state.counters["first_settled_rss_mib"] = figures.firstSettled.rssMb;
        state.counters["all_threads"] = figures.all.threads;
        state.counters["further_initialize_over_15ms"] = figures.furtherInitializeOver15Ms;
        state.counters["host_floor_silence_core_pct"] = figures.hostFloor.coreShare;
        state.counters["one_idle_core_pct"] = figures.oneIdle.coreShare;
        state.counters["one_idle_wakeups_s"] = figures.oneIdle.wakeupsPerSecond;
        state.counters["one_active_core_pct"] = figures.oneActive.coreShare;
        state.counters["one_active_wakeups_s"] = figures.oneActive.wakeupsPerSecond;
        state.counters["one_silence_core_pct"] = figures.oneSilence.coreShare;
        state.counters["one_silence_wakeups_s"] = figures.oneSilence.wakeupsPerSecond;
        state.counters["all_active_core_pct"] = figures.allActive.coreShare;
        state.counters["all_active_wakeups_s"] = figures.allActive.wakeupsPerSecond;
        state.counters["all_silence_core_pct"] = figures.allSilence.coreShare;
        state.counters["all_silence_wakeups_s"] = figures.allSilence.wakeupsPerSecond;
        state.counters["bare_host_floor_silence_core_pct"] = bare.hostFloor.coreShare;
        state.counters["bare_one_silence_core_pct"] = bare.oneSilence.coreShare;
        state.counters["bare_all_silence_core_pct"] = bare.allSilence.coreShare;
        state.counters["one_silence_vs_bare"] = Multiple(figures.oneSilence.coreShare, bare.oneSilence.coreShare);
        state.counters["all_silence_vs_bare"] = Multiple(figures.allSilence.coreShare, bare.allSilence.coreShare);
    }
}

} // namespace

BENCHMARK(ThirtyTwoInstancesSettledRss)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
