#include "mapping/PotardMappingFactory.h"
#include "mapping/TablePotardMapping.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Ondrel::MappingTools;

constexpr unsigned kValues = 1 << 20;

std::vector<float> Positions()
{
    std::vector<float> positions(kValues);
    for (unsigned i = 0; i < kValues; ++i)
        positions[i] = static_cast<float>(i) / static_cast<float>(kValues - 1);
    return positions;
}

std::unique_ptr<IPotardMapping> MakeCurve(int which)
{
    switch (which) {
    case 0: return std::make_unique<ExponentialPotardMapping>(3.0f);
    case 1: return std::make_unique<PolynomialPotardMapping>(2.5f);
    case 2: return std::make_unique<BipolarExpPotardMapping>(3.0f);
    case 3: return std::make_unique<BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.3f);
    case 4: return std::make_unique<HarmonicMapping>(4.0f);
    default: return std::make_unique<TablePotardMapping>(std::vector<float>{0, 1, 3, 7, 15, 40, 100});
    }
}

const char* CurveName(int which)
{
    static const char* names[] = {"Exp(3)", "X(2.5)", "BipolarExp(3)", "BipolarVariableCenterInvPow(2,0.3)",
                                  "Harmonic(4)", "Table(7)"};
    return names[which];
}

// Map through the interface, one value at a time (what callers without the
// block form pay).
void BM_ScalarMap(benchmark::State& state)
{
    const std::unique_ptr<IPotardMapping> curve = MakeCurve(static_cast<int>(state.range(0)));
    const IPotardMapping& mapping = *curve;
    const std::vector<float> positions = Positions();
    std::vector<float> values(kValues);
    for (auto _ : state) {
        for (unsigned i = 0; i < kValues; ++i)
            values[i] = mapping.Map(positions[i]);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValues);
    state.SetLabel(CurveName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ScalarMap)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The block form, with its largest deviation from Map over the same values.
void BM_MapBlock(benchmark::State& state)
{
    const std::unique_ptr<IPotardMapping> curve = MakeCurve(static_cast<int>(state.range(0)));
    const std::vector<float> positions = Positions();
    std::vector<float> values(positions);
    curve->MapBlock(values.data(), kValues);
    double worstRelative = 0.0;
    for (unsigned i = 0; i < kValues; ++i) {
        const double expected = curve->Map(positions[i]);
        const double error = std::fabs(values[i] - expected) / std::max(1.0, std::fabs(expected));
        worstRelative = std::max(worstRelative, error);
    }
    if (worstRelative > 4e-6) {
        state.SkipWithError("block form deviates from Map");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        values = positions;
        state.ResumeTiming();
        curve->MapBlock(values.data(), kValues);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValues);
    state.counters["max_rel_error"] = worstRelative;
    state.SetLabel(CurveName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MapBlock)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
