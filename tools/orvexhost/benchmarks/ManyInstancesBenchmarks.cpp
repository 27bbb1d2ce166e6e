// What instances of the plug-in cost a host that keeps many of them, as a plain VST 3 host loads them
// (no JUCE in the host): in a fresh process, one instance created and initialised, left idle (no
// editor, no audio calls), then 31 more, left idle too. The counters give the initialize times, the
// process's resident and private memory and threads after the first and per further instance, the
// share of a core the idle process spends and how often its threads wake.
//   ThirtyTwoIdleInstances: the figures, printed (nothing is asserted here).
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "FreshProcess.h"
#include "SdkInstance.h"
#include "SdkModule.h"
#include "TaskRuns.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// Times the threads of this process other than the caller were put on a CPU, summed.
long OtherThreadsRuns()
{
    long runs = 0;
    for (const auto& [id, task] : OtherTasksRuns())
        runs += static_cast<long>(task.runs);
    return runs;
}

struct Idle {
    double coreShare = 0.0; // percent of one core
    double wakeupsPerSecond = 0.0;
};

Idle StayIdle(double seconds)
{
    const double cpu = ProcessCpuSeconds();
    const long runs = OtherThreadsRuns();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double elapsed = SecondsSince(start);
    return {100.0 * (ProcessCpuSeconds() - cpu) / elapsed,
            static_cast<double>(OtherThreadsRuns() - runs) / elapsed};
}

constexpr int kInstances = 32;

struct Figures {
    double baseRssMb = 0.0;
    int baseThreads = 0;
    double firstInitializeMs = 0.0;
    double furtherInitializeMs = 0.0; // mean over the further instances
    double furtherInitializeMaxMs = 0.0;
    Footprint first;
    Footprint all;
    Idle oneIdle;
    Idle allIdle;
    int ok = 0;
};

Figures RunInFreshProcess(double idleSeconds)
{
    Figures figures;
    const Footprint base = Measure();
    figures.baseRssMb = base.rssMb;
    figures.baseThreads = base.threads;
    NamedHostApplication host(u"Instances Benchmark");
    SdkModule module(ORVEX_MODULE_PATH);
    if (module.Factory() == nullptr)
        return figures;
    std::vector<std::unique_ptr<SdkInstance>> instances;
    Clock::time_point start = Clock::now();
    instances.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host));
    figures.firstInitializeMs = 1000.0 * SecondsSince(start);
    if (!instances.back()->Started())
        return figures;
    figures.oneIdle = StayIdle(idleSeconds);
    figures.first = Measure();
    double further = 0.0;
    for (int index = 1; index < kInstances; ++index) {
        start = Clock::now();
        instances.push_back(std::make_unique<SdkInstance>(*module.Factory(), &host));
        const double ms = 1000.0 * SecondsSince(start);
        if (!instances.back()->Started())
            return figures;
        further += ms;
        figures.furtherInitializeMaxMs = std::max(figures.furtherInitializeMaxMs, ms);
    }
    figures.furtherInitializeMs = further / (kInstances - 1);
    figures.allIdle = StayIdle(idleSeconds);
    figures.all = Measure();
    figures.ok = 1;
    return figures;
}

bool RunInChild(Figures& figures, double idleSeconds)
{
    return MeasureInFreshProcess(figures, [&] { return RunInFreshProcess(idleSeconds); }) && figures.ok == 1;
}

// Registered first: it forks before any benchmark of this process has loaded the module.
void ThirtyTwoIdleInstances(benchmark::State& state)
{
    for (auto _ : state) {
        Figures figures;
        if (!RunInChild(figures, BenchmarkFigure(5.0, 0.2))) {
            state.SkipWithError("the instances did not start in a child process");
            return;
        }
        state.SetIterationTime(figures.firstInitializeMs / 1000.0);
        state.counters["first_initialize_ms"] = figures.firstInitializeMs;
        state.counters["further_initialize_ms"] = figures.furtherInitializeMs;
        state.counters["further_initialize_max_ms"] = figures.furtherInitializeMaxMs;
        state.counters["first_rss_mb"] = figures.first.rssMb - figures.baseRssMb;
        state.counters["first_threads"] = figures.first.threads - figures.baseThreads;
        state.counters["further_private_mb"] =
            (figures.all.privateMb - figures.first.privateMb) / (kInstances - 1);
        state.counters["further_threads"] =
            static_cast<double>(figures.all.threads - figures.first.threads) / (kInstances - 1);
        state.counters["all_rss_mb"] = figures.all.rssMb;
        state.counters["all_threads"] = figures.all.threads;
        state.counters["one_idle_core_pct"] = figures.oneIdle.coreShare;
        state.counters["one_idle_wakeups_s"] = figures.oneIdle.wakeupsPerSecond;
        state.counters["all_idle_core_pct"] = figures.allIdle.coreShare;
        state.counters["all_idle_wakeups_s"] = figures.allIdle.wakeupsPerSecond;
    }
}

} // namespace

BENCHMARK(ThirtyTwoIdleInstances)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
