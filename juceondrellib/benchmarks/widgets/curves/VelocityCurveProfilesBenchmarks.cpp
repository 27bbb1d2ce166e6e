// Velocity-curve profiles of 32 points: a save (the file written whole) and a
// load (listing aside: the folder scan for the file, parse and conversion).
#include "TemporaryFolder.h"

#include "widgets/curves/VelocityCurveProfiles.h"

#include <benchmark/benchmark.h>

namespace {

using Ondrel::JuceOndrelLib::VelocityCurveProfiles;

VelocityCurveProfiles::Points ThirtyTwoPoints()
{
    VelocityCurveProfiles::Points points;
    for (int i = 0; i < 32; ++i)
        points.emplace_back(static_cast<float>(i) / 31.0f, static_cast<float>(i * i) / 961.0f);
    return points;
}

void BM_VelocityCurveProfiles_Save32Points(benchmark::State& state)
{
    TemporaryFolder folder;
    folder.WriteFile("vel/Factory/Any.vel", "<rootnode/>");
    const VelocityCurveProfiles profiles(folder.Path() + "/vel");
    const VelocityCurveProfiles::Points points = ThirtyTwoPoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(profiles.Save("Bench", points));
}
BENCHMARK(BM_VelocityCurveProfiles_Save32Points)->Unit(benchmark::kMillisecond);

void BM_VelocityCurveProfiles_Load32Points(benchmark::State& state)
{
    TemporaryFolder folder;
    folder.WriteFile("vel/Factory/Any.vel", "<rootnode/>");
    const VelocityCurveProfiles profiles(folder.Path() + "/vel");
    if (!profiles.Save("Bench", ThirtyTwoPoints())) {
        state.SkipWithError("the profile was not written");
        return;
    }
    size_t loaded = 0;
    for (auto _ : state)
        loaded = profiles.Load({"Bench", true}, 64).points.size();
    state.counters["points"] = static_cast<double>(loaded);
}
BENCHMARK(BM_VelocityCurveProfiles_Load32Points)->Unit(benchmark::kMillisecond);

} // namespace
