// The spectrum analysis of one frame (window, transform, bin magnitudes, point
// mapping, smoothing, dB) at the default size, over 1000 display columns.
#include "widgets/displays/SpectrumAnalysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::SpectrumAnalysis;

void BM_SpectrumAnalyseOneFrame(benchmark::State& state)
{
    SpectrumAnalysis analysis(1);
    analysis.SetSettings({.windowSizeSamples = static_cast<size_t>(state.range(0))});
    analysis.SetDisplayPointCount(static_cast<size_t>(state.range(1)));
    analysis.Configure(44100.0f);
    // One hop of a sine with some noise-like overtone: each feed completes exactly one frame.
    std::vector<float> hop(analysis.GetHop());
    for (size_t i = 0; i < hop.size(); ++i)
        hop[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) + 0.1f * std::sin(1.3f * static_cast<float>(i * i % 977));
    analysis.Feed(0, hop.data(), hop.size());
    analysis.Feed(0, hop.data(), hop.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis.Feed(0, hop.data(), hop.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpectrumAnalyseOneFrame)->Args({16384, 1000})->Unit(benchmark::kMillisecond);

} // namespace
