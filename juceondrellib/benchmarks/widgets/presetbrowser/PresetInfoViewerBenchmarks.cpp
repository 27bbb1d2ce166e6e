// The preset browser's information panel over a database of 10,000 presets:
// the display of a selection of 100 result rows, and the save of one preset
// renamed (check, file rewrite and rename, row update, lists refreshed).
#include "BuiltGui.h"
#include "PresetDatabaseBenchSupport.h"
#include "PresetMenuTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerTestSupport.h"
#include "widgets/presetbrowser/PresetSearchTestSupport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "dialogs/MessagePopup.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/PresetInfoViewer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::PresetBrowser;
using Ondrel::JuceOndrelLib::PresetInfoViewer;
using Ondrel::JuceOndrelLib::TextBox;

// Set only for the duration of a build, as the way to pass a manager to InfoBuilder.
Ondrel::IPresetManager* gInfoPresetManager = nullptr;

// Ignores the manager argument and uses gInfoPresetManager, which must be set before BuiltGui
// makes the builder.
class InfoBuilder : public OrvexTest::FakeBuilder {
public:
    InfoBuilder(Ondrel::IPresetManager*, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root)
        : FakeBuilder(gInfoPresetManager, root)
    {
    }
};

// Joins a filled preset database with a GUI that holds both the browser page and the information
// panel. The constructor only looks the parts up; the benchmarks must ask Ready() before using the
// pointers.
struct InfoBench {
    InfoBench()
    {
        // The database is filled before the page exists, so the many inserts do not run against
        // live views.
        OrvexBench::BrowserDatabaseContent::Populate(presets.mBrowser->GetModel());
        gInfoPresetManager = &presets.mManager;
        gui = std::make_unique<OrvexBench::BuiltGui<InfoBuilder>>(OrvexTest::PageXml() + OrvexTest::ViewerXml(),
                                                                  1000, 700);
        built = gui->Build();
        gInfoPresetManager = nullptr;
        page = gui->Get<PresetBrowser>("Preset Browser");
        panel = gui->Get<PresetInfoViewer>("Preset Info Viewer");
        name = gui->Get<TextBox>("Preset Name Editor");
        // The view is reported as loaded only once the GUI is built; the filter call after it then
        // produces the result the benchmarks work on.
        presets.mBrowser->SetViewLoaded(true);
        presets.mBrowser->filterPresetList(true, true);
    }
    // A real user preset file with its row, made the current preset.
    void WriteCurrent(const std::string& presetName)
    {
        Ondrel::PresetData record;
        record.id.name = presetName;
        record.id.bank = "Bench Bank";
        record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        record.id.type = "Bass";
        record.parameters = {{"CUTOFF", 0.5F}};
        // The last two folders and the file name repeat "User", the record's bank and its name, so
        // that path and identity agree when a save renames the preset.
        const std::string path = presets.mFolder.Path() + "/Orvex V3/User/Bench Bank/" + presetName;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Ondrel::PresetData::WritePresetFile(path, record);
        presets.mBrowser->UpdatePresetInDatabase(record.id, path, 0, true);
        // The current preset is noted in two places, the manager and the browser's model. Both get
        // the same identity, or the panel's side and the manager's side would speak of different
        // presets.
        presets.mManager.GetCurrentPreset().id = record.id;
        presets.mBrowser->GetModel().SetCurrentPreset(record.id, path, -1);
    }
    bool Ready() const { return built && page != nullptr && panel != nullptr && name != nullptr; }

    // Declared first and so destroyed last: the GUI below refers to its manager and browser.
    OrvexTest::PresetMenuDatabase presets;
    std::unique_ptr<OrvexBench::BuiltGui<InfoBuilder>> gui;
    PresetBrowser* page = nullptr;
    PresetInfoViewer* panel = nullptr;
    TextBox* name = nullptr;
    bool built = false;
};

void BM_PresetInfoViewer_UpdateInfoFor100SelectedOf10000Presets(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    InfoBench bench;
    if (!bench.Ready()) {
        state.SkipWithError(bench.gui->Error().c_str());
        return;
    }
    std::vector<int> rows(100);
    // Selects the result rows 0 to 99. The selection is made once, before the loop, so only the
    // display is timed.
    std::iota(rows.begin(), rows.end(), 0);
    bench.page->mResultList->SetSelection(rows, false);
    for (auto _ : state)
        bench.panel->UpdateInfo();
    // The number of presets the panel describes after the last pass, to be compared with the 100
    // selected rows.
    state.counters["described"] = static_cast<double>(bench.panel->GetCurrentInfo().keys.size());
}
BENCHMARK(BM_PresetInfoViewer_UpdateInfoFor100SelectedOf10000Presets)->Unit(benchmark::kMillisecond);

void BM_PresetInfoViewer_SaveChangesRenamingOnePresetOf10000(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    InfoBench bench;
    if (!bench.Ready()) {
        state.SkipWithError(bench.gui->Error().c_str());
        return;
    }
    // The preset must be on disk, in the database and current before UpdateInfo, which brings the
    // panel up to date with it ahead of the first edit.
    bench.WriteCurrent("Bench A");
    bench.panel->UpdateInfo();
    bool renamedToB = false;
    int64_t saved = 0;
    for (auto _ : state) {
        // The name alternates so that each save is a real rename: the first pass turns "Bench A"
        // into "Bench B", the second turns it back. Writing the same name twice would leave
        // nothing to rename.
        renamedToB = !renamedToB;
        bench.name->SetText(renamedToB ? "Bench B" : "Bench A");
        const bool ok = bench.panel->SaveChanges();
        saved += ok ? 1 : 0;
        if (!ok) {
            auto* popup = bench.gui->Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup");
            state.SkipWithError(("refused: " + popup->GetMessageComponent()->GetText()).c_str());
            // The return is required: inside a range-based loop, SkipWithError marks the run as
            // failed but does not end the loop by itself.
            return;
        }
    }
    // Counts only the saves that were accepted; a refused one ends the benchmark before this line.
    state.counters["saved"] = static_cast<double>(saved);
}
BENCHMARK(BM_PresetInfoViewer_SaveChangesRenamingOnePresetOf10000)->Unit(benchmark::kMillisecond);

} // namespace
