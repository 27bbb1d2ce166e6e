// How long the plug-in takes to start, as the test host starts it: load the
// module (dlopen, ModuleEntry, GetPluginFactory), create the instrument's
// component and call initialize with a host context.
//   FirstInitializeInProcess: a fresh process each iteration (forked before
//     the module is loaded), timing module load, create and initialize apart;
//     the iteration time is create + initialize on the clock, the counters add
//     the process's CPU time for it (all its threads), which a loaded machine
//     does not inflate, and its minor page faults (each first touch of a page
//     costs a kernel entry; on some virtual machines tens of microseconds).
//   InitializeInstance: the module already loaded; create + initialize of one
//     more instance (terminate and release are not timed).
#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"
#include "FreshProcess.h"
#include "SdkInstance.h"
#include "SdkModule.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include "BuildTreePath.h"

using namespace Steinberg;

namespace {

using Clock = MeasureClock;

long ProcessMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct StartTimes {
    double load = 0.0;       // dlopen, ModuleEntry, GetPluginFactory
    double initialize = 0.0; // createInstance + initialize
    double initializeCpu = 0.0;
    long initializeFaults = 0;
    int ok = 0;
};

// Runs in a forked child that has not loaded the module yet.
StartTimes StartOnce()
{
    StartTimes times;
    NamedHostApplication host(u"Start Benchmark");
    const Clock::time_point start = Clock::now();
    SdkModule module(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    times.load = SecondsSince(start);
    if (module.Factory() == nullptr)
        return times;
    const Clock::time_point created = Clock::now();
    const double cpu = ProcessCpuSeconds();
    const long faults = ProcessMinorFaults();
    SdkInstance component(*module.Factory(), &host);
    times.initialize = SecondsSince(created);
    times.initializeCpu = ProcessCpuSeconds() - cpu;
    times.initializeFaults = ProcessMinorFaults() - faults;
    times.ok = component.Started() ? 1 : 0;
    return times;
}

bool StartInChild(StartTimes& times)
{
    return MeasureInFreshProcess(times, [&] { return StartOnce(); }) && times.ok == 1;
}

// Registered first: it must fork before any benchmark of this process has loaded the module.
void FirstInitializeInProcess(benchmark::State& state)
{
    double load = 0.0;
    double initialize = 0.0;
    double initializeCpu = 0.0;
    double initializeFaults = 0.0;
    for (auto _ : state) {
        StartTimes times;
        if (!StartInChild(times)) {
            state.SkipWithError("the module did not start in a child process");
            return;
        }
        load += times.load;
        initialize += times.initialize;
        initializeCpu += times.initializeCpu;
        initializeFaults += static_cast<double>(times.initializeFaults);
        state.SetIterationTime(times.initialize);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000.0 * load / n;
    state.counters["initialize_ms"] = 1000.0 * initialize / n;
    state.counters["initialize_cpu_ms"] = 1000.0 * initializeCpu / n;
    state.counters["initialize_faults"] = initializeFaults / n;
}

void InitializeInstance(benchmark::State& state)
{
    const SdkModule module(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    if (module.Factory() == nullptr) {
        state.SkipWithError("the module did not load");
        return;
    }
    NamedHostApplication host(u"Start Benchmark");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto component = std::make_unique<SdkInstance>(*module.Factory(), &host);
        state.SetIterationTime(SecondsSince(start));
        if (!component->Started()) {
            state.SkipWithError("initialize failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(FirstInitializeInProcess)
    ->Iterations(BenchmarkFigure(10, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(InitializeInstance)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
