// The store controller's refreshes over 500 store packs in 20 genres, one of
// them with 200 local presets.
#include "StoreTablesBenchSupport.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "files/Resources.h"
#include "SoundStore/ISoundStorePage.h"
#include "SoundStore/SoundStoreController.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Fills a temporary store database, connects a SoundStoreController to a page that only keeps its
// rows, and times two refreshes through the controller's public calls. StoreBench does the whole
// setup in its constructor: resources folder, controller, tables, then the page. Each benchmark
// builds its own StoreBench, so selections and search texts do not carry over from one to the
// other.
constexpr int kPacks = 500;
constexpr int kGenres = 20;
constexpr int kSubgenresPerGenre = 3;
constexpr int kPackPresets = 200;
// The catalogue's id in the signed 32-bit type used for a preset's instrumentId.
constexpr int32_t kOwnId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);

// A shown page that keeps the rows it is given.
class BenchPage : public ISoundStorePage {
public:
    void EmitStoreInitializing(int) override {}
    void EmitShowPromos(int) override {}
    void EmitShowCollection(int) override {}
    void EmitCollectionTitle(const std::string&) override {}
    void EmitOpenStore() override {}
    void SetNoResults(bool, const std::string&) override {}
    void ShowPackPage() override {}
    void SelectFirstPreset() override {}
    void UpdateNewPacksCounts() override {}
    void OnHoveredRowChanged(int) override {}
    // The page reports itself as visible and as having a result list, so the controller is not
    // told that there is nothing to update.
    bool IsPageShowing() const override { return true; }
    DeclarativeUI::SmartComponent* FindPageComponent(const std::string&) override { return nullptr; }
    bool HasStoreResultList() const override { return true; }
    // The rows are kept so that a benchmark can check how many the controller delivered.
    void SetStoreRows(std::vector<StoreResultListRow> newRows) override { rows = std::move(newRows); }
    int GetStoreRowCount() const override { return static_cast<int>(rows.size()); }
    // Returns a default row whatever the index; only the count reflects the stored rows.
    StoreResultListRow GetStoreRow(int) const override { return {}; }
    int GetCurrentStoreRow() const override { return -1; }
    void FocusStoreRow(int) override {}
    std::vector<StoreResultListRow> rows;
};

struct StoreBench {
    StoreBench()
    {
        // Set before the controller is created, so that it finds the temporary folder from the
        // start.
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(folder.Path());
        store = std::make_unique<SoundStoreController>(folder.Path() + "/db.db3", nullptr,
                                                       std::vector<std::string>{"Orvex V3"});
        store->Initialize(false, false, false);
        PresetBrowserModel& model = store->GetModel();
        Database& database = model.GetDatabase();
        // Store tables and presets are written in one transaction, which avoids a commit for each
        // of the inserts.
        database.BeginTransaction();
        model.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        OrvexBench::FillStoreTables(database, kPacks, kGenres, kSubgenresPerGenre);
        for (int index = 0; index < kPackPresets; ++index) {
            Ondrel::PresetDataId preset;
            preset.name = "Preset " + std::to_string(index);
            preset.bank = "Pack 0";
            preset.isFactory = true;
            preset.instrumentId = kOwnId;
            preset.type = "Bass";
            // The remainder gives nine names, "Designer 0" to "Designer 8". With 200 presets the
            // first two get 23 each and the others 22.
            preset.soundDesigner = "Designer " + std::to_string(index % 9);
            // The returned key is needed at once to link the new preset to its product id.
            const int key = model.AddOrUpdatePreset(preset, "/presets/Pack 0/" + preset.name, 1700000000);
            model.SetPresetProductIds(std::to_string(key), {0});
        }
        database.CommitTransaction();
        // The page is connected and the store opened only after the commit, so whatever these
        // calls read is the complete data.
        store->SetViewsBound(true);
        store->SetSoundStore(&page);
        store->SetStoreOpened(true);
    }
    // The controller was given a pointer to page, so it goes first, while the page, the folder and
    // JUCE are still alive.
    ~StoreBench() { store.reset(); }

    // Declared first, so JUCE is initialised before the other members and shut down after them.
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder folder;
    BenchPage page;
    std::unique_ptr<SoundStoreController> store;
};

// A list refresh with a search text and one genre selected: the pack map, the
// three pack lists, the genre and subgenre lists, the signals.
void BM_RefreshStoreLists(benchmark::State& state)
{
    StoreBench bench;
    // Selection and search text are set once before the loop, so each timed refresh does the same
    // work.
    bench.store->GetGenresController().SetSelectedNames({"Genre 3"});
    bench.store->SetStoreSearchText("pack 1");
    for (auto _ : state) {
        bench.store->RefreshStoreLists(false);
        benchmark::DoNotOptimize(bench.store->GetAllPacksController().GetItems().size());
    }
}
BENCHMARK(BM_RefreshStoreLists)->Unit(benchmark::kMillisecond);

// The preset list of a pack of 200 presets.
void BM_RefreshPackPresets(benchmark::State& state)
{
    StoreBench bench;
    // The selection is expected to fill the page's rows. A count other than 200 marks the run as
    // failed, and the timed loop is then not entered, so a refresh of an empty list cannot pass as
    // a fast one.
    bench.store->GetAllPacksController().SetSelectedNames({"Pack 0"}, true);
    if (bench.page.rows.size() != static_cast<size_t>(kPackPresets))
        state.SkipWithError("the pack's presets are not listed");
    for (auto _ : state) {
        bench.store->RefreshPackPresets();
        benchmark::DoNotOptimize(bench.page.rows.size());
    }
}
BENCHMARK(BM_RefreshPackPresets)->Unit(benchmark::kMillisecond);

} // namespace
