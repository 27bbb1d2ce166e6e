// The preset database on a real file in a temporary folder.
#include "PresetDatabaseLoad.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <memory>

namespace {

// The smoke run shows that each runs, over a scan of a few presets (each step of 33 is a commit).
const int kScanned = BenchmarkFigure(10000, 100);

using PresetDatabaseLoad::Database;
using PresetDatabaseLoad::PresetBrowserModel;

// The folder comes before the model so that the path exists when the database is opened, and so
// that the database is closed before the folder is removed.
struct FreshDatabase {
    FreshDatabase() : model(std::make_unique<PresetBrowserModel>(folder.Path() + "/db.db3")) { model->EnsureSchema(); }
    TemporaryFolder folder;
    std::unique_ptr<PresetBrowserModel> model;
};

// A database holding a scan of 10,000 presets, built once.
FreshDatabase& ScannedDatabase()
{
    static const std::unique_ptr<FreshDatabase> database = [] {
        auto fresh = std::make_unique<FreshDatabase>();
        // Inserts the presets from number 0 on in steps of 33. For 10,000 presets that makes 304
        // steps: 303 full ones cover 9,999 and the last holds a single preset.
        PresetDatabaseLoad::InsertScan(*fresh->model, "/scan", 0, kScanned, 33);
        return fresh;
    }();
    return *database;
}

void BM_Insert10000PresetsInStepsOf33(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshDatabase database;
        state.ResumeTiming();
        PresetDatabaseLoad::InsertScan(*database.model, "/scan", 0, kScanned, 33);
        state.PauseTiming();
        // Closes the database while the timer is paused, so the closing is not counted as insert
        // time.
        database.model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert10000PresetsInStepsOf33)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SingleSaveWithCharacteristicsCommitted(benchmark::State& state)
{
    FreshDatabase database;
    int number = 0;
    for (auto _ : state) {
        PresetDatabaseLoad::SaveOne(*database.model, "/saves/Saved " + std::to_string(number) + ".preset", number);
        // A new number gives a new path, so each pass adds a preset instead of updating one, and
        // the database grows as the benchmark runs.
        ++number;
    }
}
BENCHMARK(BM_SingleSaveWithCharacteristicsCommitted)->Unit(benchmark::kMillisecond);

// The writer lock is held from BEGIN IMMEDIATE to COMMIT: one step of a scan.
void BM_WriterLockHeldByOneStepOf33(benchmark::State& state)
{
    FreshDatabase database;
    // The reference rows are added first because the lookup is loaded from them. Both are done
    // once, so the timed transaction holds only the inserts of the presets.
    PresetDatabaseLoad::AddReferenceRows(*database.model);
    auto lookup = PresetDatabaseLoad::LoadCharacteristics(*database.model);
    Database& db = database.model->GetDatabase();
    int number = 0;
    for (auto _ : state) {
        db.BeginTransaction();
        // `number` runs on across passes: the first step inserts 0 to 32, the second 33 to 65. No
        // path comes twice, so every step is made of new presets.
        for (int i = 0; i < 33; ++i, ++number)
            PresetDatabaseLoad::InsertScannedPreset(*database.model, "/step/" + std::to_string(number), number, lookup);
        db.CommitTransaction();
    }
}
BENCHMARK(BM_WriterLockHeldByOneStepOf33)->Unit(benchmark::kMillisecond);

void BM_PresetKeyFromPathOf10000(benchmark::State& state)
{
    Database& db = ScannedDatabase().model->GetDatabase();
    int number = 0;
    for (auto _ : state) {
        std::string key;
        // The path is bound as a value and must be spelt as the scan stored it. The remainder by
        // kScanned keeps it within the stored presets in the short smoke run too.
        db.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?",
                   {"/scan/Preset " + std::to_string(number++ % kScanned) + ".preset"}, Database::RowToText, &key);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_PresetKeyFromPathOf10000)->Unit(benchmark::kMicrosecond);

void BM_GetStatusOf10000(benchmark::State& state)
{
    PresetBrowserModel& model = *ScannedDatabase().model;
    // Written once before the loop, so that each GetStatus has an entry to find.
    model.SetStatus("DBUpdate", "0");
    for (auto _ : state) {
        std::string value;
        uint64_t timestamp = 0;
        model.GetStatus("DBUpdate", value, timestamp);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetStatusOf10000)->Unit(benchmark::kMicrosecond);

} // namespace
