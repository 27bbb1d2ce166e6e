// One host automation point of a macro with 16 destinations through the
// processor host's parameter set-up (reached through the block set-up, whose
// other steps are a few assignments for a block without audio inputs): the
// mapping manager evaluates every destination from its published snapshot.
#include "../tests/MacroEvaluationHost.h"

#include "log/CLog.h"

#include <benchmark/benchmark.h>

namespace {

using namespace MacroEvaluationTesting;

void MacroAutomationPointThroughSetUpParams(benchmark::State& state)
{
    constexpr std::size_t kDestinations = 16;
    MacroEvaluationHost host(kDestinations, kDestinations);
    CSingleton<CLog>::DestroyInstance(); // logging off
    for (std::size_t n = 0; n < kDestinations; ++n)
        host.Map(n, host.mEngine[n]);
    host.mMapping.PublishEvaluationSnapshot();
    FakeHostBlock block(256);
    block.changes.mQueues.emplace_back(static_cast<Steinberg::Vst::ParamID>(host.mMacro1),
                                       std::vector<std::pair<Steinberg::int32, double>>{{40, 0.5}});
    for (auto _ : state) {
        block.changes.mQueues[0].mPoints[0].second = block.changes.mQueues[0].mPoints[0].second > 0.5 ? 0.25 : 0.75;
        host.Block(block);
        benchmark::DoNotOptimize(host.Data().mParameterChanges.mCount);
    }
    if (host.Data().mParameterChanges.mCount != kDestinations)
        state.SkipWithError("the macro did not reach its 16 destinations");
}
BENCHMARK(MacroAutomationPointThroughSetUpParams)->Unit(benchmark::kMicrosecond);

} // namespace
