// Loading a slot of 8 macros of 16 mapping indices each (eight-point envelopes and every
// display parameter), and the current-slot switch after a preset load of one part.
#include "LoadedMappingSlot.h"

#include <benchmark/benchmark.h>

namespace {

using namespace MappingBenchmarking;

void LoadCurrentSlotOfEightMacrosOfSixteenIndices(benchmark::State& state)
{
    LoadedSlot slot;
    for (auto _ : state) {
        slot.mManager.LoadCurrentSlot(4, false, false, false, 0);
        benchmark::DoNotOptimize(slot.mManager.mValues.data());
    }
    state.counters["indices"] = kMacros * kIndices;
    // Every stored destination became a live, listened one.
    state.counters["listened"] = static_cast<double>(slot.mManager.GetSlot(0).mListenedDestinationIds.size());
}
BENCHMARK(LoadCurrentSlotOfEightMacrosOfSixteenIndices)->Unit(benchmark::kMillisecond);

void SetCurrentSlotAfterASinglePartPresetLoad(benchmark::State& state)
{
    LoadedSlot slot;
    for (auto _ : state) {
        slot.mManager.ResetForPresetLoad();
        slot.mManager.SetCurrentSlot(0);
        benchmark::DoNotOptimize(slot.mManager.mValues.data());
    }
    state.counters["indices"] = kMacros * kIndices;
}
BENCHMARK(SetCurrentSlotAfterASinglePartPresetLoad)->Unit(benchmark::kMillisecond);

} // namespace
