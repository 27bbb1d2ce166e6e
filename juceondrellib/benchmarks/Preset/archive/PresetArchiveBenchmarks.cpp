// Exporting 1,000 presets of this instrument's size into one archive, and
// importing such an archive into an empty bank: each preset read back from
// the archive, saved with its read-back check and given its database row.
// The peak resident size of the process is reported with each. Then 1,000
// presets of one name saved into a data folder of 90,000: each takes a free
// numbered name.
#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"
#include "LargePresetTable.h"

#include "PresetBenchSupport.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel;
using Ondrel::Bench::BenchFolder;
using Ondrel::Bench::InstrumentSizedRecord;

namespace {

// The smoke run shows that each runs, over a few presets.
const int kPresets = BenchmarkFigure(1000, 20);

// The number in each name keeps the presets apart, from "Preset 0" to "Preset 999", or to "Preset
// 19" in a smoke run. They are marked as user presets.
std::vector<PresetData> ThousandUserPresets()
{
    std::vector<PresetData> presets;
    presets.reserve(kPresets);
    for (int i = 0; i < kPresets; ++i) {
        presets.push_back(InstrumentSizedRecord("Preset " + std::to_string(i)));
        presets.back().id.isFactory = false;
    }
    return presets;
}

// The figure is the highest value since the process started and never falls. A benchmark that runs
// after a larger one therefore reports at least the larger one's peak, so compare figures from
// separate runs.
double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A preset manager and browser over a new, empty data folder.
void OpenEmptyDataFolder(StubPresetManager& manager, const std::string& data)
{
    // The old folder must go before the browser is made, because the browser's database lies
    // inside it. The manager takes ownership of both the wrapper and the browser.
    std::filesystem::remove_all(data);
    manager.SetPresetParamWrapper(std::make_unique<StubPresetParamWrapper>());
    manager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
        data + "/db.db3", &manager, std::vector<std::string>{"Orvex V3"}));
    manager.SetPresetRoot(data);
}

void BM_ExportThousandPresetsIntoOneArchive(benchmark::State& state)
{
    const std::string folder = BenchFolder("orvex-archive-export-bench");
    // This setting is static and so outlives the benchmark. It is set again at the end, before the
    // folder it names is deleted.
    PresetArchiveTransfer::SetPacksImagesFolder(folder + "/packs");
    const std::vector<PresetData> presets = ThousandUserPresets();
    // Every pass writes to the same path, so from the second pass on an earlier archive is already
    // there. The records are made once, outside the timing.
    for (auto _ : state) {
        if (!PresetArchiveTransfer::Export(folder + "/bench.zip", presets, nullptr).success)
            state.SkipWithError("export failed");
    }
    state.counters["archive_MB"] =
        static_cast<double>(std::filesystem::file_size(folder + "/bench.zip")) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    PresetArchiveTransfer::SetPacksImagesFolder("");
    std::filesystem::remove_all(folder);
}
// The number of passes is fixed at 3, or 1 in a smoke run, instead of being chosen by the library.
BENCHMARK(BM_ExportThousandPresetsIntoOneArchive)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(3, 1));

void BM_ImportThousandPresetsIntoAnEmptyBank(benchmark::State& state)
{
    const std::string folder = BenchFolder("orvex-archive-import-bench");
    PresetArchiveTransfer::SetPacksImagesFolder(folder + "/packs");
    const std::string archive = folder + "/bench.zip";
    // The archive is made before the loop, so only reading it is timed. If the export fails, the
    // loop runs no pass and the presets counter stays 0.
    if (!PresetArchiveTransfer::Export(archive, ThousandUserPresets(), nullptr).success)
        state.SkipWithError("export failed");
    size_t saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string data = folder + "/data";
        StubPresetManager manager;
        // Each pass starts from an empty data folder, so no preset finds its name already taken by
        // an earlier pass.
        OpenEmptyDataFolder(manager, data);
        state.ResumeTiming();

        // Import fills records with the presets it has read and saved, and AddPresetsToDataBase
        // then gives them their rows, so the two calls must stay in this order. The manager and
        // the records are destroyed at the end of the pass with the timer running, so their
        // teardown counts too.
        std::vector<PresetData> records;
        std::vector<PresetDataId> failed;
        if (!PresetArchiveTransfer::Import(manager, archive, records, failed))
            state.SkipWithError("import failed");
        PresetArchiveTransfer::AddPresetsToDataBase(manager, records, true);
        saved = records.size();
    }
    state.counters["presets"] = static_cast<double>(saved);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    PresetArchiveTransfer::SetPacksImagesFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportThousandPresetsIntoAnEmptyBank)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportThousandPresetsOfOneNameIntoNinetyThousand(benchmark::State& state)
{
    const std::string folder = BenchFolder("orvex-archive-names-bench");
    PresetArchiveTransfer::SetPacksImagesFolder(folder + "/packs");
    const int rows = BenchmarkFigure(90000, 1000);
    // Kept outside the loop because the records themselves are gone when the label is written.
    std::vector<std::string> last;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string data = folder + "/data";
        StubPresetManager manager;
        OpenEmptyDataFolder(manager, data);
        // The seed serves as the pattern for the existing rows. They are put in the bank "Big",
        // while the new presets go to "Imported".
        PresetDataId seed = InstrumentSizedRecord("Seed").id;
        seed.bank = "Big";
        seed.isFactory = false;
        if (!AddPresetRows(*manager.GetPresetBrowserController(), seed, data + "/elsewhere", rows))
            state.SkipWithError("the rows could not be made");
        // Every record is a copy with the name "Init", so all but the first are certain to meet a
        // name that is already in use. No archive takes part here: the records go straight from
        // memory to the database step.
        std::vector<PresetData> records(static_cast<size_t>(kPresets), InstrumentSizedRecord("Init"));
        for (PresetData& record : records) {
            record.id.bank = "Imported";
            record.id.isFactory = false;
        }
        state.ResumeTiming();

        PresetArchiveTransfer::AddPresetsToDataBase(manager, records, true);
        // The names are read back after the call because it renames the records in place. The
        // label then shows which numbered names the first and the last preset received.
        last = {records.front().id.name, records.back().id.name};
    }
    state.counters["rows"] = rows;
    // Without a completed pass there are no names, and calling front or back on the empty vector
    // would be undefined.
    state.SetLabel(last.empty() ? "" : last.front() + " ... " + last.back());
    PresetArchiveTransfer::SetPacksImagesFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportThousandPresetsOfOneNameIntoNinetyThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
