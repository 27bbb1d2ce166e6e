// The spectrum analysis of one frame (window, transform, bin magnitudes, point
// mapping, smoothing, dB) at the default size, over 1000 display columns; the
// curve geometry of 1000 points in each display mode; one frame's analysis
// and geometry together; the EQ spectrum's computed EQ curve of 1000 columns.
#include "widgets/spectra/EQResponseCurves.h"
#include "widgets/spectra/SpectrumAnalysis.h"
#include "widgets/spectra/SpectrumCurveGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::SpectrumAnalysis;
using Ondrel::JuceOndrelLib::SpectrumCurveGeometry;
namespace EQResponseCurves = Ondrel::JuceOndrelLib::EQResponseCurves;

// An analysis of 1000 points at 44.1 kHz, fed two frames of a tone so that its values are a spectrum.
struct AnalysedTone {
    explicit AnalysedTone(size_t fftSize) : analysis(1)
    {
        analysis.SetSettings({.windowSizeSamples = fftSize});
        analysis.SetDisplayPointCount(1000);
        analysis.Configure(44100.0f);
        hop.resize(analysis.GetHop());
        for (size_t i = 0; i < hop.size(); ++i)
            hop[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) +
                0.1f * std::sin(1.3f * static_cast<float>(i * i % 977));
        analysis.Feed(0, hop.data(), hop.size());
        analysis.Feed(0, hop.data(), hop.size());
    }
    SpectrumAnalysis analysis;
    std::vector<float> hop;
};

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

// range(0): the display mode (0 curve, 1 gradient, 2 plain curve, 3 curve gradient, 4 outlined).
void BM_SpectrumBuildCurveGeometry(benchmark::State& state)
{
    AnalysedTone tone(16384);
    SpectrumCurveGeometry geometry;
    geometry.Reserve(1000);
    SpectrumCurveGeometry::Style style{static_cast<int>(state.range(0)), 300.0f, 4.0f, true, true, 4.0f};
    for (auto _ : state) {
        SpectrumCurveGeometry::DbRange range{-160.0f, 0.0f, false};
        geometry.Build(tone.analysis.GetDbValues(0), style, range);
        benchmark::DoNotOptimize(geometry.GetLineStrip().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpectrumBuildCurveGeometry)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// One frame's analysis and its curve's path (the outlined mode builds every part).
void BM_SpectrumFrameAnalysisAndPath(benchmark::State& state)
{
    AnalysedTone tone(16384);
    SpectrumCurveGeometry geometry;
    geometry.Reserve(1000);
    const SpectrumCurveGeometry::Style style{SpectrumCurveGeometry::PlainCurveOutlined, 300.0f, 4.0f, true, false, 4.0f};
    for (auto _ : state) {
        tone.analysis.Feed(0, tone.hop.data(), tone.hop.size());
        SpectrumCurveGeometry::DbRange range{-160.0f, 0.0f, false};
        geometry.Build(tone.analysis.GetDbValues(0), style, range);
        benchmark::DoNotOptimize(geometry.GetFillPolygon().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpectrumFrameAnalysisAndPath)->Unit(benchmark::kMillisecond);

void BM_EqSpectrumComputeEqCurve(benchmark::State& state)
{
    AnalysedTone tone(16384);
    const EQResponseCurves::EqBands bands{80.0f, 6.0f, 1.0f, 1200.0f, -4.0f, 2.0f, 9000.0f, 3.0f, 0.5f};
    std::vector<float> out;
    out.reserve(1000);
    for (auto _ : state) {
        EQResponseCurves::ComputeEq(bands, tone.analysis.GetBandEdges(), 1000, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EqSpectrumComputeEqCurve)->Unit(benchmark::kMicrosecond);

} // namespace
