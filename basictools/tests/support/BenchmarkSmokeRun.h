#pragma once

#include <cstdlib>

// CTest runs every benchmark once, briefly, only to keep it working; it sets
// ORVEX_BENCHMARK_SMOKE=1 for that. Benchmarks that fix their own duration,
// iteration count or workload (which --benchmark_min_time does not shorten)
// take the smaller figure then.
inline bool IsBenchmarkSmokeRun()
{
    const char* value = std::getenv("ORVEX_BENCHMARK_SMOKE");
    return value != nullptr && value[0] == '1';
}

// The figure of a measuring run, or the smoke run's.
template <typename T>
T BenchmarkFigure(T measuring, T smoke)
{
    return IsBenchmarkSmokeRun() ? smoke : measuring;
}
