// The preset browser page over a real browser controller: a click on a row up
// to the preset manager's load request (the loader faked: the request is only
// counted), and the result list rebuilt from 10,000 records (rows built and
// the list told).
#include "BuiltGui.h"
#include "MessagePopupTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "ResultListTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"

#include "widgets/presetbrowser/PresetBrowser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::PresetBrowser;
using Ondrel::JuceOndrelLib::PresetResultRow;

// Hands the manager to PageBuilder. It is set only while a page is being built and is null
// otherwise.
Ondrel::IPresetManager* gPresetManager = nullptr;

// A builder over a manager of the benchmark's choice: the one passed to the constructor is
// ignored, and gPresetManager is used in its place. That pointer must therefore be set before the
// builder is made.
class PageBuilder : public OrvexTest::FakeBuilder {
public:
    PageBuilder(Ondrel::IPresetManager*, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root)
        : FakeBuilder(gPresetManager, root)
    {
    }
};

// Counts the load requests instead of loading.
class CountingLoads : public Ondrel::StubPresetManager {
public:
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo&) override
    {
        ++loads;
        return true;
    }
    int loads = 0;
};

std::string PageXml()
{
    // Starts with a space and ends with "/>", so it completes a button tag that has been opened
    // with its title alone.
    const std::string button = " x='0' y='0' w='20' h='20' monostable='0'/>";
    return OrvexTest::kMessagePopupXml + "<presetbrowser title='Preset Browser' x='0' y='0' w='800' h='600'>"
           "<presetbrowserresultlistheader title='PRL Header' x='0' y='0' w='400' h='40'" + OrvexTest::kListStyle + ">"
           "<button title='PRL Header Favorites Button'" + button + "<button title='PRL Header Featured Button'" +
           button + "</presetbrowserresultlistheader>"
           "<zoomablecomponent title='PRL View' x='0' y='40' w='400' h='560' attached_comp='PRL Body'"
           " zooming='false'><presetbrowserresultlist title='PRL Body' x='0' y='0' w='400' h='560'" +
           OrvexTest::kListStyle + "/></zoomablecomponent>"
           "<smartfilledcomponent title='List Packs Filter' x='420' y='0' w='300' h='200' item-h='20'/>"
           "<smartfilledcomponent title='List Types Filter' x='420' y='200' w='300' h='200' item-h='20'/>"
           "</presetbrowser>";
}

// A page wired to a browser whose result holds `records` presets with files.
struct PageBench {
    // The browser has to be initialised and the manager published before the GUI is built. The
    // records are added last, straight into the model's result rows, without a database query.
    explicit PageBench(size_t records)
    {
        auto owned = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            folder.Path() + "/db.db3", &manager, std::vector<std::string>{"Orvex V3"});
        // Kept as a plain pointer before ownership moves to the manager; it is valid as long as
        // the manager holds the controller.
        browser = owned.get();
        manager.SetPresetBrowserController(std::move(owned));
        browser->Initialize(false, false, false);
        gPresetManager = &manager;
        gui = std::make_unique<OrvexBench::BuiltGui<PageBuilder>>(PageXml(), 1000, 700);
        built = gui->Build();
        // The build is over, so the pointer is cleared and does not dangle once this bench and its
        // manager are destroyed.
        gPresetManager = nullptr;
        page = gui->Get<PresetBrowser>("Preset Browser");
        auto& rows = browser->GetModel().ResultRows();
        for (size_t i = 0; i < records; ++i) {
            PresetResultRow row;
            row.identity.name = "Preset " + std::to_string(i);
            // Fifty banks take turns: record 0 goes to "Bank 0", record 49 to "Bank 49" and record
            // 50 to "Bank 0" again. With 10,000 records each bank has 200.
            row.identity.bank = "Bank " + std::to_string(i % 50);
            row.identity.type = "Pad";
            row.identity.subtype = "Evolving Pad";
            row.identity.soundDesigner = "Designer";
            row.identity.instrumentId = 5;
            // Every seventh record is a favourite and every eleventh is featured, so the rows show
            // a mix of marks; record 77 has both.
            row.identity.favorite = i % 7 == 0;
            // Keys count from 1, one above the record's index.
            row.key = static_cast<int>(i + 1);
            // Only a path text is composed; no file is written for these records.
            row.filePath = folder.Path() + "/" + row.identity.bank + "/" + row.identity.name;
            row.featured = i % 11 == 0;
            rows.push_back(std::move(row));
        }
    }
    TemporaryFolder folder;
    // Declared before gui, so the page is destroyed while its manager and browser still exist.
    CountingLoads manager;
    Ondrel::JuceOndrelLib::PresetBrowserController* browser = nullptr;
    std::unique_ptr<OrvexBench::BuiltGui<PageBuilder>> gui;
    PresetBrowser* page = nullptr;
    bool built = false;
};

void BM_PresetBrowserPage_RowClickUpToTheLoadRequest(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    PageBench bench(1000);
    // Unlike a mere skip, the return is needed here: the code below uses the page pointer
    // directly.
    if (!bench.built || bench.page == nullptr) {
        state.SkipWithError(bench.gui->Error().c_str());
        return;
    }
    int row = 0;
    for (auto _ : state) {
        bench.page->OnRowClicked(row, 1);
        // 37 and 1000 share no factor, so the clicks reach all 1000 rows before one repeats: 0,
        // 37, 74 and so on to 999, then 36. No click lands on the row that was clicked just
        // before.
        row = (row + 37) % 1000;
    }
    // A total over the whole run, not a figure per click; set against the iteration count, it
    // shows whether the clicks reached the manager.
    state.counters["loads"] = static_cast<double>(bench.manager.loads);
}
BENCHMARK(BM_PresetBrowserPage_RowClickUpToTheLoadRequest)->Unit(benchmark::kMicrosecond);

void BM_PresetBrowserPage_RefreshResultListOf10000Records(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The 10,000 records are made once, outside the timed loop; each pass only turns them into
    // list rows again.
    PageBench bench(10000);
    if (!bench.built || bench.page == nullptr) {
        state.SkipWithError(bench.gui->Error().c_str());
        return;
    }
    for (auto _ : state)
        bench.page->RefreshResultList(false);
    // Read from the list and not from the model, so it reports the rows that were really built.
    state.counters["rows"] = static_cast<double>(bench.page->mResultList->GetRowCount());
}
BENCHMARK(BM_PresetBrowserPage_RefreshResultListOf10000Records)->Unit(benchmark::kMillisecond);

} // namespace
