// Population of 10,000 generated preset files in 40 banks into an empty
// database, then the same population with nothing changed.
#include "PresetFolderFill.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetPopulation.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace {

using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetPopulation;

constexpr int kBanks = 40;
constexpr int kPresetsPerBank = 250;

// The generated files, written once for every benchmark of this file.
const TemporaryFolder& PresetFiles()
{
    // A function-local static: the first benchmark to ask pays for writing the files, before its
    // timed loop, and the folder lives until the program ends.
    static const auto folder = [] {
        auto made = std::make_unique<TemporaryFolder>();
        PresetFolderFill::WriteBanks(made->Path(), kBanks, kPresetsPerBank);
        return made;
    }();
    return *folder;
}

void Populate(const std::string& root)
{
    // Each call opens the database anew, so opening it and ensuring the schema are part of the
    // measured time.
    PresetBrowserModel model(root + "/db.db3");
    model.EnsureSchema();
    PresetPopulation::Settings settings;
    settings.dataRoot = root;
    settings.ownInstrumentName = "Orvex V3";
    settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
    // Never set, so the run is not cut short.
    std::atomic<bool> stop{false};
    PresetPopulation(model, settings, stop).Run();
}

void BM_PopulationOfTenThousandNewFiles(benchmark::State& state)
{
    const std::string root = PresetFiles().Path();
    for (auto _ : state) {
        state.PauseTiming();
        // The write-ahead log and shared-memory files go with the database, as SQLite keeps them
        // beside it and they belong to the old one. Removing a file that does not exist is no
        // error.
        for (const char* file : {"/db.db3", "/db.db3-wal", "/db.db3-shm"})
            std::filesystem::remove(root + file);
        state.ResumeTiming();
        Populate(root);
    }
}
BENCHMARK(BM_PopulationOfTenThousandNewFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PopulationWithNothingChanged(benchmark::State& state)
{
    const std::string root = PresetFiles().Path();
    // An untimed pass fills the database, so the timed one finds nothing new whichever benchmark
    // ran before.
    Populate(root);
    for (auto _ : state)
        Populate(root);
}
BENCHMARK(BM_PopulationWithNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
