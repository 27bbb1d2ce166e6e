// Saving one preset of this instrument's size (atomic write, read-back
// check, syncs) and reading the identities of 10,000 preset files, as the
// database population does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Preset/PresetArchive.h"
#include "Preset/PresetData.h"

using namespace Ondrel;

namespace {

// About the size of this instrument's preset: its ~270 float parameters, its
// data parameters and the macro mapping entries.
PresetData InstrumentSizedRecord(const std::string& name)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Bench";
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.subtype = "Evolving Pad";
    record.id.tags = {"Warm", "Dark"};
    for (int i = 0; i < 270; ++i)
        record.parameters["AMOUNT_PARAMETER_" + std::to_string(i)] = static_cast<float>(i % 97) / 97.0F;
    record.textParameters["__STATE__RESERVED__MIDICONFIG"] = std::string(2048, 'm');
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 36; ++k)
            record.textParameters["Macro" + std::to_string(j) + "_Mapped" + std::to_string(k)] = std::string(4, '\x01');
    return record;
}

// One folder per process: several checkouts may run the benchmarks at once.
std::string BenchFolder(const char* name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

void BM_PresetWritePresetFile(benchmark::State& state)
{
    const std::string folder = BenchFolder("orvex-preset-write-bench");
    PresetData record = InstrumentSizedRecord("Write");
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
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder + "/" + std::to_string(i), std::ios::binary) << text;
    for (auto _ : state) {
        PresetDataId id;
        for (int i = 0; i < kFiles; ++i)
            benchmark::DoNotOptimize(PresetData::ReadPresetId(folder + "/" + std::to_string(i), id, kUpgrade));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PresetReadPresetId10000Files)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
