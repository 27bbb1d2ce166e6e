// Catalogue look-ups: a full name by id, an id by full name (a linear scan that
// builds the full names it compares: the last entry and an unknown text are its
// worst cases), and a position in a flat list of 50 ids.
#include "Catalogue/InstrumentCatalogue.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Ondrel::InstrumentCatalogue;

void BM_GetFullName(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true));
}
BENCHMARK(BM_GetFullName);

void BM_GetIdFromFullNameOfTheLastEntry(benchmark::State& state)
{
    const std::string last = InstrumentCatalogue::GetFullName(InstrumentCatalogue::kEntryCount - 1, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(InstrumentCatalogue::GetIdFromFullName(last));
}
BENCHMARK(BM_GetIdFromFullNameOfTheLastEntry);

void BM_GetIdFromFullNameOfAnUnknownText(benchmark::State& state)
{
    const std::string unknown = "No Such Instrument V9";
    for (auto _ : state)
        benchmark::DoNotOptimize(InstrumentCatalogue::GetIdFromFullName(unknown));
}
BENCHMARK(BM_GetIdFromFullNameOfAnUnknownText);

void BM_GetFlatVariationOverFiftyIds(benchmark::State& state)
{
    std::vector<std::string> ids;
    for (uint32_t id = 1; id <= 50; ++id)
        ids.push_back(std::to_string(id * 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(InstrumentCatalogue::GetFlatVariation(ids, 100, 0));
}
BENCHMARK(BM_GetFlatVariationOverFiftyIds);

} // namespace
