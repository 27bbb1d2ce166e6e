// The browser's queries on a database of 10,000 presets of the plug-in's
// instrument (40 banks, 10 types, four characteristics each, 50 designers), each through
// Database::execute with the result rows decoded by AppendResultRow.
#include "PresetDatabaseBenchSupport.h"
#include "PresetListQuery.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::SqlStatement;

using namespace OrvexBench::BrowserDatabaseContent;

// The folder is declared before the model because the model opens its database file there. In the
// reverse order of destruction the model goes first, so the database is closed before its folder
// is removed.
struct BrowserDatabase {
    BrowserDatabase() : model(std::make_unique<PresetBrowserModel>(folder.Path() + "/db.db3")) { model->EnsureSchema(); }
    TemporaryFolder folder;
    std::unique_ptr<PresetBrowserModel> model;
};

// The static local is filled on the first call, and later calls return the same model. Callers
// fetch it before their timed loop, so the fill is not counted. Since the model is shared, its
// result rows are those of whichever query ran last.
PresetBrowserModel& PopulatedModel()
{
    static const std::unique_ptr<BrowserDatabase> database = [] {
        auto fresh = std::make_unique<BrowserDatabase>();
        Populate(*fresh->model);
        return fresh;
    }();
    return *database->model;
}

// Shared body of the result list benchmarks that go to the model directly. Each pass composes the
// statement, runs it and leaves the rows in the model. With `typedRows` false the rows are read
// through the text handler instead.
void RunList(benchmark::State& state, const PresetBrowserModel::ListSettings& settings,
             const PresetListQuery::Filters& filters = {}, bool typedRows = true)
{
    PresetBrowserModel& model = PopulatedModel();
    for (auto _ : state) {
        // Composed each time, as the browser does on every refresh.
        PresetListQuery::Run(model, PresetListQuery::Compose(settings, filters), typedRows);
        benchmark::DoNotOptimize(model.ResultRows().data());
    }
    // Read after the loop, so it is the row count of the last pass. It also shows whether a filter
    // matched what was expected: a misspelt name would give a fast time and a count of 0.
    state.counters["rows"] = static_cast<double>(model.ResultRows().size());
}

void BM_Populate10000PresetsWithBrowserIndexes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an empty database. Creating it, with its folder and schema, happens
        // while the timer is paused.
        auto database = std::make_unique<BrowserDatabase>();
        state.ResumeTiming();
        Populate(*database->model);
        state.PauseTiming();
        // Destroyed here, while the timer is paused. Left to the end of the scope, closing the
        // database and removing the folder would run after ResumeTiming and count as part of the
        // fill.
        database.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Populate10000PresetsWithBrowserIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ResultListFullOf10000(benchmark::State& state)
{
    RunList(state, {});
}
BENCHMARK(BM_ResultListFullOf10000)->Unit(benchmark::kMillisecond);

// The same rows through the text row handler: what the typed rows save.
void BM_ResultListFullOf10000ReadAsTexts(benchmark::State& state)
{
    RunList(state, {}, {}, false);
}
BENCHMARK(BM_ResultListFullOf10000ReadAsTexts)->Unit(benchmark::kMillisecond);

void BM_ResultListSearchOf10000(benchmark::State& state)
{
    // The same search text as in BM_FilterPresetListSearchOf10000, so the cost of the query can be
    // compared with that of the controller's whole refilter.
    RunList(state, {"preset 77"});
}
BENCHMARK(BM_ResultListSearchOf10000)->Unit(benchmark::kMillisecond);

void BM_ResultListOneBankOf10000(benchmark::State& state)
{
    PresetListQuery::Filters bank;
    // A bank is matched by name and factory flag together. Bank 7 has an odd number and is
    // therefore a user bank, so the flag must be false; with true the list would be empty. With
    // 10,000 presets dealt over 40 banks, 250 rows match.
    bank.conditions.push_back(SqlStatement("(p.name = ? AND p.factory = ?)", {"Bank 7", false}));
    RunList(state, {}, bank);
}
BENCHMARK(BM_ResultListOneBankOf10000)->Unit(benchmark::kMillisecond);

void BM_ResultListOneTypeOf10000(benchmark::State& state)
{
    PresetListQuery::Filters type;
    // TypeName is the naming function of the shared database content, so the bound value is spelt
    // as the rows have it.
    type.conditions.push_back(SqlStatement("(t.name = ?)", {TypeName(3)}));
    RunList(state, {}, type);
}
BENCHMARK(BM_ResultListOneTypeOf10000)->Unit(benchmark::kMillisecond);

void BM_ResultListTwoCharacteristicsOf10000(benchmark::State& state)
{
    // The same two names as in BM_FilterPresetListTwoCharacteristicsOf10000, here turned into
    // conditions by PresetListQuery and not by the controller.
    RunList(state, {}, PresetListQuery::Characteristics({"Mood 1", "Timbre 2"}));
}
BENCHMARK(BM_ResultListTwoCharacteristicsOf10000)->Unit(benchmark::kMillisecond);

void BM_PresetKeyByPathOf10000(benchmark::State& state)
{
    PresetBrowserModel& model = PopulatedModel();
    int number = 0;
    for (auto _ : state) {
        // The remainder wraps the counter back to the first preset, so however many passes run,
        // the path is one of the kPresets known ones. Consecutive passes ask for different paths.
        // Building the path string is part of the measured time.
        std::string key = model.GetPresetKeyFromPath(PresetPath(number++ % kPresets));
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_PresetKeyByPathOf10000)->Unit(benchmark::kMicrosecond);

void BM_PresetFilePathByIdentityOf10000(benchmark::State& state)
{
    PresetBrowserModel& model = PopulatedModel();
    int number = 0;
    Ondrel::PresetDataId identity;
    identity.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    for (auto _ : state) {
        const int preset = number++ % kPresets;
        // The identity must follow the rule the rows were filled by, or the lookup would measure a
        // miss. With 40 banks, preset 47 is in bank 47 % 40 = 7, a user bank because 7 is odd;
        // preset 48 is in bank 8, a factory bank.
        identity.name = "Preset " + std::to_string(preset);
        identity.bank = "Bank " + std::to_string(preset % kBanks);
        identity.isFactory = preset % kBanks % 2 == 0;
        std::string path = model.GetPresetFilePath(identity, true);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_PresetFilePathByIdentityOf10000)->Unit(benchmark::kMicrosecond);

void BM_LoadLookupTablesOf10000(benchmark::State& state)
{
    PresetBrowserModel& model = PopulatedModel();
    // One object serves all passes, so from the second pass on the tables are loaded into an
    // object that has been filled before.
    PresetBrowserModel::LookupTables tables;
    for (auto _ : state)
        model.LoadLookupTables(tables);
}
BENCHMARK(BM_LoadLookupTablesOf10000)->Unit(benchmark::kMicrosecond);

// The browser controller's whole rebuild of the result list, rows decoded
// into the model, on the same 10,000 presets.
class CountingPresetManager : public Ondrel::IPresetManager {
public:
    CountingPresetManager() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo&) override
    {
        // Counts the request and reports success without opening a preset file, so a benchmark
        // that asks for a load does not measure the loading itself.
        ++requests;
        return true;
    }
    int requests = 0;
};

// The controller receives the manager's address and a path in the folder, so both are declared
// before it: they exist when it is built and outlive it when the struct is destroyed.
struct BrowserOf10000 {
    BrowserOf10000()
        : browser(std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
              folder.Path() + "/db.db3", &manager, std::vector<std::string>{"Orvex V3"}))
    {
        browser->Initialize(false, false, false);
        // The schema must be in place before Populate adds rows.
        browser->GetModel().EnsureSchema();
        Populate(browser->GetModel());
    }
    TemporaryFolder folder;
    CountingPresetManager manager;
    std::unique_ptr<Ondrel::JuceOndrelLib::PresetBrowserController> browser;
};

// One populated controller is shared by the benchmarks below, built on first use. Whatever a
// benchmark changes on it stays changed for the next one, which is why they get it through
// BrowserWith.
Ondrel::JuceOndrelLib::PresetBrowserController& PopulatedBrowser()
{
    static const std::unique_ptr<BrowserOf10000> browser = std::make_unique<BrowserOf10000>();
    return *browser->browser;
}

using BrowserSetting = std::function<void(Ondrel::JuceOndrelLib::PresetBrowserController&)>;

// The populated browser with no filter but what `set` chooses.
Ondrel::JuceOndrelLib::PresetBrowserController& BrowserWith(const BrowserSetting& set)
{
    auto& browser = PopulatedBrowser();
    // Settings, shuffle and filters may be left over from the benchmark before, so all three are
    // reset first. `set` has to run after the resets, since ClearAllFilters would drop the names
    // it selects.
    browser.GetModel().Settings() = {};
    browser.SetShuffle(false);
    browser.ClearAllFilters(true);
    set(browser);
    return browser;
}

// Shared body of the refilter benchmarks. The choice is made once, before the loop, so each pass
// times filterPresetList alone with the same filters. The counter gives the rows of the last pass.
void RunFilter(benchmark::State& state, const BrowserSetting& set)
{
    auto& browser = BrowserWith(set);
    for (auto _ : state)
        browser.filterPresetList(true, false);
    state.counters["rows"] = static_cast<double>(browser.GetModel().ResultRows().size());
}

void BM_FilterPresetListFullOf10000(benchmark::State& state)
{
    RunFilter(state, [](auto&) {});
}
BENCHMARK(BM_FilterPresetListFullOf10000)->Unit(benchmark::kMillisecond);

void BM_FilterPresetListSearchOf10000(benchmark::State& state)
{
    RunFilter(state, [](auto& browser) { browser.GetModel().Settings().searchText = "preset 77"; });
}
BENCHMARK(BM_FilterPresetListSearchOf10000)->Unit(benchmark::kMillisecond);

void BM_FilterPresetListOneBankOf10000(benchmark::State& state)
{
    // The bank is chosen by name alone here, whereas the condition in BM_ResultListOneBankOf10000
    // also gives the factory flag.
    RunFilter(state, [](auto& browser) { browser.GetPacksController().SetSelectedNames({"Bank 7"}); });
}
BENCHMARK(BM_FilterPresetListOneBankOf10000)->Unit(benchmark::kMillisecond);

void BM_FilterPresetListOneTypeOf10000(benchmark::State& state)
{
    RunFilter(state, [](auto& browser) { browser.GetTypesController().SetSelectedNames({TypeName(3)}); });
}
BENCHMARK(BM_FilterPresetListOneTypeOf10000)->Unit(benchmark::kMillisecond);

void BM_FilterPresetListTwoCharacteristicsOf10000(benchmark::State& state)
{
    RunFilter(state, [](auto& browser) {
        browser.GetCharacteristicsController().SetSelectedNames({"Mood 1", "Timbre 2"});
    });
}
BENCHMARK(BM_FilterPresetListTwoCharacteristicsOf10000)->Unit(benchmark::kMillisecond);

void BM_FilterPresetListShuffledOf10000(benchmark::State& state)
{
    // Shuffle stays on in the shared browser after this benchmark; the next call of BrowserWith
    // turns it off.
    RunFilter(state, [](auto& browser) { browser.SetShuffle(true); });
}
BENCHMARK(BM_FilterPresetListShuffledOf10000)->Unit(benchmark::kMillisecond);

// An encoder step and the load request of the selected row (the request only).
void BM_MoveAndRequestLoadOf10000(benchmark::State& state)
{
    auto& browser = BrowserWith([](auto&) {});
    // The list must hold rows before the selection can move through it. Filling it once here keeps
    // the query out of the timed loop.
    browser.filterPresetList(true, false);
    for (auto _ : state) {
        // The selection is not reset, so each pass steps on from the row reached by the last one
        // and asks for that row's preset.
        browser.MovePresetSelection({1, 0.0f});
        browser.LoadSelectedPreset();
    }
}
BENCHMARK(BM_MoveAndRequestLoadOf10000)->Unit(benchmark::kMicrosecond);

// Every filter category's item list read again (eight queries), without the
// refilter that follows when the database changed.
void BM_UpdateFilterItemListsOf10000(benchmark::State& state)
{
    auto& browser = BrowserWith([](auto&) {});
    // Done before the loop so that the work of finishing the start-up is not counted with the list
    // updates.
    browser.FinishInitialization();
    for (auto _ : state)
        browser.UpdateSmartFilledControllers(0);
    state.counters["banks"] = static_cast<double>(browser.GetPacksController().GetItems().size());
}
BENCHMARK(BM_UpdateFilterItemListsOf10000)->Unit(benchmark::kMillisecond);

// The names still matching one chosen bank in every open filter panel (one
// query per panel), as after each refilter while the panels are open.
void BM_UpdateMatchingNamesOfSixPanelsOf10000(benchmark::State& state)
{
    auto& browser = BrowserWith([](auto& chosen) { chosen.GetPacksController().SetSelectedNames({"Bank 7"}); });
    // The list is a named variable because two loops use it: its array of pointers lives as long
    // as it does. The pointers refer to controllers of the shared browser and own nothing.
    const std::initializer_list<Ondrel::JuceOndrelLib::SmartFilledController*> panels = {
        &browser.GetPacksController(),       &browser.GetTypesController(),   &browser.GetCharacteristicsController(),
        &browser.GetVariationsController(), &browser.GetArtistsController(), &browser.GetDesignersController()};
    browser.filterPresetList(true, false);
    // The panels are opened after the refilter and before the timed loop, since matching names are
    // read for open panels only.
    for (auto* category : panels)
        category->SetPanelShown(true);
    for (auto _ : state)
        browser.UpdateSmartFilledMatchingNames();
    state.counters["types"] = static_cast<double>(browser.GetTypesController().GetMatchingNames().size());
    // The browser is shared and BrowserWith does not close panels. Left open, they would add their
    // queries to the refilters of later benchmarks.
    for (auto* category : panels)
        category->SetPanelShown(false);
}
BENCHMARK(BM_UpdateMatchingNamesOfSixPanelsOf10000)->Unit(benchmark::kMillisecond);

// The clauses of the result list with a name chosen in every category (the
// categories look their names' keys up), as composed on every refilter.
void BM_BuildFilterClausesEveryCategorySelectedOf10000(benchmark::State& state)
{
    auto& browser = BrowserWith([](auto& chosen) {
        chosen.FinishInitialization();
        // The item lists are read before any name is selected, so that the categories have their
        // data when they look up the keys of the names.
        chosen.UpdateSmartFilledControllers(0);
        // By the odd and even rule of the database content, Bank 7 is a user bank and Bank 8 a
        // factory bank, so the clause has to cover both kinds.
        chosen.GetPacksController().SetSelectedNames({"Bank 7", "Bank 8"});
        chosen.GetTypesController().SetSelectedNames({TypeName(3)});
        chosen.GetSubtypesController().SetSelectedNames({"Subtype 4"});
        chosen.GetCharacteristicsController().SetSelectedNames({"Mood 1", "Timbre 2"});
        chosen.GetArtistsController().SetSelectedNames({"Artist"});
        chosen.GetDesignersController().SetSelectedNames({DesignerName(4)});
    });
    size_t conditions = 0;
    for (auto _ : state) {
        const auto clauses = browser.BuildFilterClauses("preset 7");
        // Set back to 0 in each pass; otherwise the counter would grow with the number of passes
        // instead of giving the conditions of one build.
        conditions = 0;
        // A category without a condition gives an empty statement, which is not counted. The
        // counter therefore shows how many categories really take part in the filter.
        for (const SqlStatement& condition : clauses.categories)
            conditions += condition.Empty() ? 0 : 1;
        benchmark::DoNotOptimize(conditions);
    }
    state.counters["conditions"] = static_cast<double>(conditions);
}
BENCHMARK(BM_BuildFilterClausesEveryCategorySelectedOf10000)->Unit(benchmark::kMicrosecond);

// A list that answers for its category and shows nothing.
class QuietList : public Ondrel::JuceOndrelLib::SmartFilledComponent {
public:
    using SmartFilledComponent::SmartFilledComponent;
};

// A page with a list for every category and a chips list.
class ListsPage : public Ondrel::JuceOndrelLib::IPresetBrowserPage {
public:
    Ondrel::JuceOndrelLib::IResultListHeader* GetResultListHeader() override { return nullptr; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        // Asking for a new name makes an empty map entry, which is filled at once; asking again
        // returns the same list. The page owns the lists, and their addresses do not change when
        // more are added, so pointers handed out stay good for the page's lifetime.
        auto& list = lists[name];
        if (list == nullptr)
            list = std::make_unique<QuietList>(name);
        return list.get();
    }
    std::map<std::string, std::unique_ptr<QuietList>> lists;
};

// The chips rebuilt from twenty selected names of four categories.
void BM_ActiveFiltersRebuildOf20Chips(benchmark::State& state)
{
    auto& browser = BrowserWith([](auto& chosen) {
        chosen.FinishInitialization();
        chosen.UpdateSmartFilledControllers(0);
    });
    ListsPage page;
    browser.setBrowserComponent(&page);
    std::vector<std::string> banks;
    std::vector<std::string> designers;
    // The names selected add up to the twenty chips: 8 banks, 10 designers and 2 types. The
    // `chips` counter should agree with this sum.
    for (int index = 0; index < 8; ++index)
        banks.push_back("Bank " + std::to_string(index));
    for (int index = 0; index < 10; ++index)
        designers.push_back(DesignerName(index));
    browser.GetPacksController().SetSelectedNames(banks);
    browser.GetDesignersController().SetSelectedNames(designers);
    browser.GetTypesController().SetSelectedNames({TypeName(1), TypeName(2)});
    auto& chips = browser.GetActiveFiltersModel();
    // The selection does not change between passes, so each one rebuilds the same chips from the
    // start.
    for (auto _ : state)
        chips.Rebuild();
    state.counters["chips"] = static_cast<double>(chips.GetFilters().size());
    // The page is a local variable, but the browser lives until the program ends. Without this
    // call the browser would keep a pointer to a destroyed page and later benchmarks would use it.
    browser.ClearBrowserComponent();
}
BENCHMARK(BM_ActiveFiltersRebuildOf20Chips)->Unit(benchmark::kMicrosecond);

} // namespace
