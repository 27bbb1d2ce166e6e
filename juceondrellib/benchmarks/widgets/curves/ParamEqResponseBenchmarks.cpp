// The first-generation EQ's response path on a plot 600 pixels wide with the
// four bands on and boosted or cut (smoothed, one response per column).
#include "widgets/curves/ParamEqResponse.h"

#include <benchmark/benchmark.h>

namespace {

using Ondrel::JuceOndrelLib::ParamEqResponse;

void BM_ParamEqResponse_Path600PixelsFourBands(benchmark::State& state)
{
    ParamEqResponse eq;
    eq.mWidth = 600;
    eq.mHeight = 200;
    eq.mBandOn = {1, 1, 1, 1};
    eq.mBandFrequency = {0.1f, 0.4f, 0.6f, 0.9f};
    eq.mBandGain = {0.7f, 0.3f, 0.8f, 0.2f};
    eq.mBandQ = {0.4f, 0.6f};
    eq.UpdateCoefficients();
    for (auto _ : state) {
        eq.UpdateResponsePath();
        benchmark::DoNotOptimize(eq.mResponsePath.getBounds());
    }
}
BENCHMARK(BM_ParamEqResponse_Path600PixelsFourBands)->Unit(benchmark::kMillisecond);

} // namespace
