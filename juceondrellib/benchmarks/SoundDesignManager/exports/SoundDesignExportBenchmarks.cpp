// The export tab's heavier tasks: the parameter CSV of 50 presets, the in-app
// folder (archive and zip included) of a 200-preset pack, and the factory
// import of a 200-preset archive, with the time the import holds the
// message-manager lock (the message thread's longest stall).
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/exports/ParameterCsvExport.h"
#include "SoundDesignManager/exports/PresetImports.h"
#include "SoundDesignManager/validation/PresetSampleCheck.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::PresetArchiveTransfer;
using Ondrel::PresetData;

// Times the controller's export and import tasks over presets built in memory and written to a
// temporary folder or archive. The pack export and the import go through BrowserSetUp, which ties
// a manager, a browser controller and a database together. The CSV export needs only a bare
// manager and a list of file paths. Setup stays outside the timed loops, and after its loop each
// benchmark compares the controller's status text with the success message, so a failed task is
// reported as an error instead of as a fast time.
class FolderPresetManager : public Ondrel::StubPresetManager {
public:
    bool GetSlotText(const std::string&, std::string& text, int) const override
    {
        text = folder;
        return true;
    }
    std::string folder;
};

// The index goes into the name and into every float value, so presets differ both as files and in
// content. Preset 7, for instance, stores 0.001 * (10 + 7) = 0.017 for "Parameter 10". Callers use
// the name as a file name, so two presets in one folder need different indexes.
PresetData BenchPreset(int index, const std::string& bank)
{
    PresetData record;
    record.id.instrumentId = 5;
    record.id.isFactory = true;
    record.id.name = "Preset " + std::to_string(index);
    record.id.bank = bank;
    record.id.soundDesigner = "Designer";
    record.id.type = "Pad";
    record.id.subtype = "Warm Pad";
    record.id.comment = "A comment that is long enough.";
    for (int parameter = 0; parameter < 300; ++parameter)
        record.parameters["Parameter " + std::to_string(parameter)] = 0.001f * static_cast<float>(parameter + index);
    for (int text = 0; text < 20; ++text)
        record.textParameters["Text " + std::to_string(text)] = "value " + std::to_string(text);
    return record;
}

// A manager with a browser over a database in the folder.
struct BrowserSetUp {
    // The root must outlive this object, since the database, the preset tree and the export target
    // all lie below it. The benchmarks therefore declare their TemporaryFolder before the
    // BrowserSetUp.
    explicit BrowserSetUp(const std::string& root)
    {
        auto wrapper = std::make_unique<Ondrel::StubPresetParamWrapper>();
        manager.SetPresetParamWrapper(std::move(wrapper));
        auto owned = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            root + "/data/db.db3", &manager, std::vector<std::string>{"Orvex V3"});
        // Taken before the move further down, because owned no longer gives access to the
        // controller after it.
        browser = owned.get();
        browser->Initialize(false, false, false);
        // The same id as in BenchPreset and in the controllers built by the benchmarks; the three
        // have to agree for the presets to belong to the controller's instrument.
        browser->GetModel().AddInstruments({5});
        browser->SetPresetFileExtensions("orvexpreset", "orvexbackup");
        manager.SetPresetBrowserController(std::move(owned));
        manager.SetPresetRoot(root + "/data");
        // GetSlotText hands out this path for whatever slot is asked, so it has to be set before a
        // task asks for its target folder.
        manager.folder = root + "/export";
        fs::create_directories(manager.folder);
        PresetArchiveTransfer::SetPacksImagesFolder(root + "/packs");
    }
    // The images folder is set through a static function and so is not tied to this object.
    // Replacing it here keeps a path into this benchmark's folder from carrying over to the next
    // one.
    ~BrowserSetUp() { PresetArchiveTransfer::SetPacksImagesFolder(""); }
    FolderPresetManager manager;
    // Not owning: it points to the controller handed to the manager and is usable only while that
    // controller lives.
    Ondrel::JuceOndrelLib::PresetBrowserController* browser = nullptr;
};

void BM_ExportParamsToCsv50Presets(benchmark::State& state)
{
    TemporaryFolder folder;
    FolderPresetManager manager;
    SoundDesignerModeController controller(manager, 5);
    std::vector<std::string> paths;
    for (int each = 0; each < 50; ++each) {
        PresetData record = BenchPreset(each, "Bench");
        // The path is the folder plus the preset name without an extension, for example "Preset
        // 12".
        paths.push_back(folder.Path() + "/" + record.id.name);
        PresetData::WritePresetFile(paths.back(), record);
    }
    // The argument, 0 or 1, becomes the exporter's bool option. Every iteration writes to the same
    // out.csv, so only the first one starts without that file.
    for (auto _ : state)
        ParameterCsvExport(controller, state.range(0) != 0).Export(paths, folder.Path() + "/out.csv");
    // Read once after the loop, so it shows the outcome of the last iteration.
    if (controller.GetStatus().first != "Export done")
        state.SkipWithError(controller.GetStatus().first.c_str());
}
// Registers two separate runs, one for each value of the option.
BENCHMARK(BM_ExportParamsToCsv50Presets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExportPackToInAppFormat200Presets(benchmark::State& state)
{
    TemporaryFolder folder;
    BrowserSetUp setUp(folder.Path());
    for (int each = 0; each < 200; ++each) {
        PresetData record = BenchPreset(each, "Bench");
        // The path follows the preset root given in BrowserSetUp, then the instrument name passed
        // to the browser, then the bank. Preset 0 lands in data/Orvex V3/Factory/Bench/Preset 0.
        const std::string path = folder.Path() + "/data/Orvex V3/Factory/Bench/" + record.id.name;
        fs::create_directories(fs::path(path).parent_path());
        PresetData::WritePresetFile(path, record);
        // Comes after the file is written, so the database row refers to a file that exists.
        setUp.browser->UpdatePresetInDatabase(record.id, path, 1, true);
    }
    SoundDesignerModeController controller(setUp.manager, 5);
    // Has to equal the bank of the records above, as the pack is chosen by this name.
    controller.mSelectedPack = "Bench";
    for (auto _ : state) {
        // Each export starts without the folder of the one before, and the removal is kept out of
        // the measured time. In the first iteration there is nothing to remove, which remove_all
        // accepts.
        state.PauseTiming();
        fs::remove_all(setUp.manager.folder + "/Bench_InApp");
        state.ResumeTiming();
        controller.ExportPackToInAppFormat();
    }
    if (controller.GetStatus().first != "Successfully exported Bench to InApp") {
        std::string why = controller.GetStatus().first;
        // Adds the first message of each error kind to the status, so that the benchmark's own
        // output tells why the export failed. front() relies on a listed kind having at least one
        // entry.
        for (const auto& [kind, entries] : controller.ErrorResults().Entries())
            why += " / kind " + std::to_string(kind) + ": " + entries.front().message;
        state.SkipWithError(why.c_str());
    }
}
// A fixed count keeps the library from choosing its own number of iterations for such a long task.
BENCHMARK(BM_ExportPackToInAppFormat200Presets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportAsFactory200Presets(benchmark::State& state)
{
    TemporaryFolder folder;
    BrowserSetUp setUp(folder.Path());
    std::vector<PresetData> presets;
    for (int each = 0; each < 200; ++each)
        presets.push_back(BenchPreset(each, "Archive"));
    const std::string archive = folder.Path() + "/archive.zip";
    // Written once before the loop; each iteration reads this same archive twice, in the full
    // import and in the separately timed step.
    PresetArchiveTransfer::Export(archive, presets, {});
    SoundDesignerModeController controller(setUp.manager, 5);
    controller.mImportFilePath = archive;
    // Differs from the "Archive" bank stored in the presets, so the import is given a bank name of
    // its own.
    controller.mImportBankName = "Vintage Factory";
    // No development data: the check has nothing to do, as in an installed plug-in.
    const PresetSampleCheck check("/nonexistent", "/nonexistent");
    double longestLockedMs = 0.0;
    for (auto _ : state) {
        PresetImports(controller, check).ImportAsFactory();
        // The step below repeats part of the import just measured. With the benchmark's timer
        // paused it does not count towards the reported time, which is why it needs a clock of its
        // own.
        state.PauseTiming();
        // The locked step alone: the archive read and its presets' database rows.
        std::vector<PresetData> records;
        // New vectors for each iteration, so records of an earlier read are not added to the
        // database again.
        std::vector<Ondrel::PresetDataId> failed;
        const auto start = std::chrono::steady_clock::now();
        PresetArchiveTransfer::Import(setUp.manager, archive, records, failed);
        PresetArchiveTransfer::AddPresetsToDataBase(setUp.manager, records, true);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Keeps the maximum instead of a mean: with steps of 40, 55 and 42 ms the counter shows
        // 55, since one long stall is what a user would notice.
        longestLockedMs = std::max(longestLockedMs, ms);
        state.ResumeTiming();
    }
    state.counters["locked_ms"] = longestLockedMs;
    if (controller.GetStatus().first != "Successfully imported as Factory")
        state.SkipWithError(controller.GetStatus().first.c_str());
}
BENCHMARK(BM_ImportAsFactory200Presets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
