// The browser's upkeep of 10,000 presets of the plug-in's instrument in 40
// banks: one panel edit that moves a preset to another bank (file written),
// the clean-up of missing presets (none, or 1,000 missing), the clean-up of
// unreferenced rows, one idle timer tick, the population's snapshot of every
// instrument's rows, the rename of a user bank of 250 presets, and the
// deletion of a user bank of 3,000 presets with their files.
#include "PresetFolderFill.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetPopulation;

// With the one user bank this makes 40 banks: 40 times 250 is 10,000 presets, or 40 times 5 is 200
// in the smoke run.
constexpr int kFactoryBanks = 39;
// The smoke run shows that each runs, over banks of a few presets.
const int kPresetsPerBank = BenchmarkFigure(250, 5);
const std::string kUserBank = "Big";

// 39 factory banks and one user bank of 250 presets, populated once.
class MaintenanceData {
public:
    MaintenanceData()
    {
        // All files are written before the population runs, because it fills the database from
        // what it finds on disk.
        PresetFolderFill::WriteBanks(mFolder.Path(), kFactoryBanks, kPresetsPerBank);
        PresetData record = PresetFolderFill::UserRecord(kUserBank);
        const std::string folder = UserFolder(kUserBank);
        fs::create_directories(folder);
        for (int preset = 0; preset < kPresetsPerBank; ++preset) {
            // One record is reused and only its name changes. The file is named after the preset,
            // so "User 0" can be found by path later on.
            record.id.name = "User " + std::to_string(preset);
            PresetData::WritePresetFile(folder + "/" + record.id.name, record);
        }
        // This model lives only as long as the constructor. Benchmarks open the finished database
        // file again through their own model or controller.
        PresetBrowserModel model(DatabasePath());
        model.EnsureSchema();
        // The schema and the instrument are put in before the population runs, so its presets have
        // tables and an instrument to belong to.
        model.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        PresetPopulation(model, Settings(), mStop).Run();
    }
    std::string DatabasePath() const { return mFolder.Path() + "/db.db3"; }
    std::string UserFolder(const std::string& bank) const { return mFolder.Path() + "/Orvex V3/User/" + bank; }
    PresetPopulation::Settings Settings() const
    {
        PresetPopulation::Settings settings;
        settings.dataRoot = mFolder.Path();
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        return settings;
    }
    // All populations made here share this flag. None of the benchmarks sets it, so it stays false
    // and no run is asked to stop.
    std::atomic<bool>& Stop() { return mStop; }

private:
    TemporaryFolder mFolder;
    std::atomic<bool> mStop{false};
};

MaintenanceData& Data()
{
    // Built on first use and shared by all benchmarks here, files and database alike. A benchmark
    // that moves or renames something must therefore put it back, because others look for the bank
    // and its presets under their first names.
    static MaintenanceData data;
    return data;
}

std::unique_ptr<PresetBrowserController> MakeBrowser()
{
    // Each caller gets its own controller on the shared database file. There is no preset manager,
    // so the pointer is null.
    auto browser = std::make_unique<PresetBrowserController>(Data().DatabasePath(), nullptr,
                                                             std::vector<std::string>{"Orvex V3"});
    browser->Initialize(false, false, false);
    return browser;
}

void BM_UpdatePresetFileFromInfoWithBankMove(benchmark::State& state)
{
    const auto browser = MakeBrowser();
    PresetBrowserModel& model = browser->GetModel();
    const std::string banks[] = {kUserBank, "Moved"};
    // The key is looked up once, by the path in the first bank, and then used in every pass. This
    // relies on the preset keeping its key when its file moves to the other bank.
    const std::string key =
        model.GetPresetKeyFromPath(Ondrel::NormalizePresetPath(Data().UserFolder(kUserBank) + "/User 0", true));
    // `next` is the index of the bank to move to. Starting at 1, the passes go to "Moved", back to
    // "Big", to "Moved" again and so on, so each one is a real move.
    int next = 1;
    for (auto _ : state) {
        Ondrel::JuceOndrelLib::SelectedPresetsInfo info;
        info.packName = banks[next];
        // The bank is looked up, or added if it is new, inside the timed loop, so its cost belongs
        // to the edit.
        info.packKey = std::to_string(model.GetOrAddPack(info.packName, false));
        benchmark::DoNotOptimize(browser->UpdatePresetFileFromInfo(info, key, false));
        next = 1 - next;
    }
    // `next` is 0 after an odd number of passes. After three, for example, the preset has gone to
    // "Moved", "Big" and "Moved", and one more move is due; after four it is already home and
    // `next` is 1.
    if (next == 0) { // back in its own bank for the other benchmarks
        Ondrel::JuceOndrelLib::SelectedPresetsInfo info;
        info.packName = kUserBank;
        info.packKey = std::to_string(model.GetOrAddPack(kUserBank, false));
        browser->UpdatePresetFileFromInfo(info, key, false);
    }
}
BENCHMARK(BM_UpdatePresetFileFromInfoWithBankMove)->Unit(benchmark::kMillisecond);

void BM_RemoveMissingPresetsNothingMissing(benchmark::State& state)
{
    PresetBrowserModel model(Data().DatabasePath());
    PresetPopulation population(model, Data().Settings(), Data().Stop());
    // Nothing is removed as long as every row has its file, so each pass measures the same full
    // check of the database against the disk.
    for (auto _ : state)
        population.RemoveMissingPresets();
}
BENCHMARK(BM_RemoveMissingPresetsNothingMissing)->Unit(benchmark::kMillisecond);

void BM_RemoveMissingPresetsThousandMissing(benchmark::State& state)
{
    PresetBrowserModel model(Data().DatabasePath());
    PresetPopulation population(model, Data().Settings(), Data().Stop());
    Ondrel::PresetDataId gone;
    // No file is ever written for this bank. Its rows point to paths that do not exist, which is
    // what makes them missing presets.
    gone.bank = "Gone";
    gone.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    gone.type = "Bass";
    gone.subtype = "Sub";
    for (auto _ : state) {
        state.PauseTiming();
        // The clean-up removes the rows, so each pass has to add them again. They share one
        // transaction, and it is committed before the timer resumes, so neither the inserts nor
        // the commit is counted.
        model.GetDatabase().BeginTransaction();
        for (int preset = 0; preset < 1000; ++preset) {
            gone.name = "Gone " + std::to_string(preset);
            model.AddOrUpdatePreset(gone, Data().UserFolder("Gone") + "/" + gone.name, 1);
        }
        model.GetDatabase().CommitTransaction();
        state.ResumeTiming();
        population.RemoveMissingPresets();
    }
}
BENCHMARK(BM_RemoveMissingPresetsThousandMissing)->Unit(benchmark::kMillisecond);

void BM_RemoveOrphanEntries(benchmark::State& state)
{
    // Unreferenced rows left by earlier benchmarks can go in the first pass. Nothing is added
    // between passes, so the later ones measure a search that finds nothing new.
    const auto browser = MakeBrowser();
    for (auto _ : state)
        browser->RemoveOrphanEntries(true);
}
BENCHMARK(BM_RemoveOrphanEntries)->Unit(benchmark::kMillisecond);

void BM_IdleTimerTick(benchmark::State& state)
{
    const auto browser = MakeBrowser();
    // The start-up is finished before the loop, so the ticks show the idle state. The callback is
    // called directly and needs no running timer.
    browser->FinishInitialization();
    for (auto _ : state)
        browser->timerCallback(0);
}
BENCHMARK(BM_IdleTimerTick)->Unit(benchmark::kMicrosecond);

void BM_FillSnapshotOfEveryInstrument(benchmark::State& state)
{
    PresetBrowserModel model(Data().DatabasePath());
    PresetPopulation population(model, Data().Settings(), Data().Stop());
    for (auto _ : state) {
        // A new snapshot for each pass, so every fill starts from an empty one. Its destruction
        // falls inside the timed loop too.
        PresetPopulation::Snapshot snapshot;
        population.FillSnapshot(snapshot, PresetPopulation::kEveryInstrument);
        benchmark::DoNotOptimize(snapshot.size());
    }
}
BENCHMARK(BM_FillSnapshotOfEveryInstrument)->Unit(benchmark::kMillisecond);

void BM_RenameBankOf250Presets(benchmark::State& state)
{
    const auto browser = MakeBrowser();
    const std::string names[] = {kUserBank, "Renamed"};
    int next = 1;
    for (auto _ : state) {
        // The first name is where the bank is now, the second where it goes. With `next` at 1 this
        // renames "Big" to "Renamed", and with 0 it renames it back, so the old name exists in
        // every pass.
        benchmark::DoNotOptimize(browser->RenameBank(names[1 - next], names[next]));
        next = 1 - next;
    }
    // After an odd number of passes the bank is still called "Renamed". It gets its old name back
    // because the other benchmarks find their presets under "Big".
    if (next == 0)
        browser->RenameBank(names[1], names[0]);
}
BENCHMARK(BM_RenameBankOf250Presets)->Unit(benchmark::kMillisecond);

void BM_DeleteBankOf3000Presets(benchmark::State& state)
{
    // The smoke run shows that it runs, over a few presets.
    const int kPresets = BenchmarkFigure(3000, 20);
    const auto browser = MakeBrowser();
    const std::string bank = "Doomed";
    PresetData record = PresetFolderFill::UserRecord(bank);
    const std::string folder = Data().UserFolder(bank);
    for (auto _ : state) {
        // The bank written again, not timed: the files and their rows.
        state.PauseTiming();
        // Made again in each pass, since the bank was deleted in the pass before; the call does no
        // harm if the folder is still there.
        fs::create_directories(folder);
        auto& database = browser->GetModel().GetDatabase();
        // One transaction for all rows keeps the set-up short. It is committed before the timer
        // resumes, so DeleteBank starts with the rows stored and no transaction of the set-up
        // open.
        database.BeginTransaction();
        for (int preset = 0; preset < kPresets; ++preset) {
            record.id.name = "Doomed " + std::to_string(preset);
            const std::string path = folder + "/" + record.id.name;
            PresetData::WritePresetFile(path, record);
            browser->UpdatePresetInDatabase(record.id, path, 0, false);
        }
        database.CommitTransaction();
        state.ResumeTiming();
        benchmark::DoNotOptimize(browser->DeleteBank(bank));
    }
    state.counters["presets"] = kPresets;
}
// The number of passes is fixed because each one first writes 3,000 files outside the measured
// time. Left to choose, the library would look at the timed part only and could repeat that set-up
// many times.
BENCHMARK(BM_DeleteBankOf3000Presets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(3, 1));

} // namespace
