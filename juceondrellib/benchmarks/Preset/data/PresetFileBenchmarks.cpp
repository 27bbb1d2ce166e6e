// Saving one preset of this instrument's size (atomic write, read-back
// check, syncs) and reading the identities of 10,000 preset files, as the
// database population does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PresetBenchSupport.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetData.h"

using namespace Ondrel;
using Ondrel::Bench::BenchFolder;
using Ondrel::Bench::InstrumentSizedRecord;

namespace {

void BM_PresetWritePresetFile(benchmark::State& state)
{
    // The process id in this folder's name keeps the remove_all at the end away from the files of
    // another run going on at the same time.
    const std::string folder = BenchFolder("orvex-preset-write-bench");
    PresetData record = InstrumentSizedRecord("Write");
    // Each pass writes the same path, so from the second pass on the write replaces an existing
    // file.
    for (auto _ : state)
        benchmark::DoNotOptimize(PresetData::WritePresetFile(folder + "/Bench/Write", record));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PresetWritePresetFile)->Unit(benchmark::kMillisecond);

void BM_PresetReadPresetId10000Files(benchmark::State& state)
{
    constexpr int kFiles = 10000;
    const std::string folder = BenchFolder("orvex-preset-id-bench");
    PresetData record = InstrumentSizedRecord("Id");
    const std::string text = PresetArchive::Write(record);
    // The text was made once, so all files hold the same identity and differ only in name. The
    // temporary stream closes at the end of each statement, so no file is still open when the
    // reads start.
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder + "/" + std::to_string(i), std::ios::binary) << text;
    for (auto _ : state) {
        PresetDataId id;
        for (int i = 0; i < kFiles; ++i)
            benchmark::DoNotOptimize(PresetData::ReadPresetId(folder + "/" + std::to_string(i), id, kUpgrade));
    }
    std::filesystem::remove_all(folder);
}
// One pass already reads all 10,000 files, so the reported time is for the whole set, not for one
// file.
BENCHMARK(BM_PresetReadPresetId10000Files)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
