#include "log/CLog.h"

#include <benchmark/benchmark.h>

// A disabled log call must cost a flag test or a table lookup, never formatting.
static void BM_LogDisabledNoOutput(benchmark::State& state)
{
    CSingleton<CLog>::DestroyInstance();
    CLog* log = CSingleton<CLog>::GetInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSingleton<CLog>::GetInstance()->LogArgs("dsp", CLog::kInfo, "value ", 1.5, " at ", 12));
    benchmark::DoNotOptimize(log);
}
BENCHMARK(BM_LogDisabledNoOutput);

static void BM_LogDisabledCategory(benchmark::State& state)
{
    CSingleton<CLog>::DestroyInstance();
    CLog* log = CSingleton<CLog>::GetInstance();
    log->SetConsoleOutput(true);
    log->IsEnabled("dsp", CLog::kInfo); // added at "warning"
    for (auto _ : state)
        benchmark::DoNotOptimize(CSingleton<CLog>::GetInstance()->LogArgs("dsp", CLog::kInfo, "value ", 1.5, " at ", 12));
    CSingleton<CLog>::DestroyInstance();
}
BENCHMARK(BM_LogDisabledCategory);
