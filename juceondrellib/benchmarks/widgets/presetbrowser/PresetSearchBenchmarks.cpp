// The preset browser's search over a database of 10,000 presets: the
// suggestion dialog's update for a two-letter text (four category queries,
// the pills made and fitted into their rows), and the active-filter chips
// with 20 chips laid out.
#include "BuiltGui.h"
#include "PresetDatabaseBenchSupport.h"
#include "PresetMenuTestSupport.h"
#include "UIBuilderTestSupport.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::ActiveFiltersComponent;
using Ondrel::JuceOndrelLib::SearchResultDialog;

// Non-null only while SearchBench builds its GUI.
Ondrel::IPresetManager* gSearchPresetManager = nullptr;

// The builder of the benchmark's GUI, over the preset manager set before the build.
class SearchBuilder : public OrvexTest::FakeBuilder {
public:
    SearchBuilder(Ondrel::IPresetManager*, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root)
        : FakeBuilder(gSearchPresetManager, root)
    {
    }
};

// Builds one zone per name in ZoneNames(), so the markup follows that list if it changes. Each
// zone's two titles begin with its name.
std::string SearchXml()
{
    std::string zones;
    int y = 0;
    for (const char* zone : SearchResultDialog::ZoneNames()) {
        const std::string name = zone;
        zones += "<component title='" + name + " Filter Zone' x='0' y='" + std::to_string(y) +
                 "' w='600' h='60'><flex-horizontal title='" + name +
                 " Filter Result' x='0' y='10' w='600' h='45'/></component>";
        // Zones are 60 high and stacked without gaps: the first at 0, the second at 60, the third
        // at 120. The dialog's height of 480 has room for eight.
        y += 60;
    }
    return "<smartsearchbarpresetbrowser title='searchbar' x='0' y='500' w='600' h='30'/>"
           "<search-result-dialog title='SearchResultDialog' x='0' y='0' w='600' h='480'>" +
           zones + "</search-result-dialog>";
}

// The search dialog over a filled database. Members are destroyed from the last to the first, so
// the GUI goes before the presets it reads.
struct SearchBench {
    SearchBench()
    {
        OrvexBench::BrowserDatabaseContent::Populate(presets.mBrowser->GetModel());
        gSearchPresetManager = &presets.mManager;
        gui = std::make_unique<OrvexBench::BuiltGui<SearchBuilder>>(SearchXml(), 1000, 700);
        built = gui->Build();
        gSearchPresetManager = nullptr;
        // Looked up after the build; the benchmark tests it for null together with the build's
        // result before the first use.
        dialog = gui->Get<SearchResultDialog>("SearchResultDialog");
    }
    OrvexTest::PresetMenuDatabase presets;
    std::unique_ptr<OrvexBench::BuiltGui<SearchBuilder>> gui;
    SearchResultDialog* dialog = nullptr;
    bool built = false;
};

void BM_SearchResultDialog_UpdateResultsForTwoLettersOver10000Presets(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    SearchBench bench;
    if (!bench.built || bench.dialog == nullptr) {
        state.SkipWithError(bench.gui->Error().c_str());
        return;
    }
    // "an" matches banks ("Bank 0" ...), styles and types.
    for (auto _ : state)
        bench.dialog->UpdateResults("an", 0, 530, 600);
    // Both counters describe the state after the last update; they are not sums over the passes.
    state.counters["pills"] = static_cast<double>(bench.dialog->GetResults().size());
    state.counters["zones"] = bench.dialog->GetVisibleZoneCount();
}
BENCHMARK(BM_SearchResultDialog_UpdateResultsForTwoLettersOver10000Presets)->Unit(benchmark::kMillisecond);

// Needs neither database nor builder: the component is made directly, and its names are set by
// hand.
void BM_ActiveFiltersComponent_20ChipsLaidOut(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Ondrel::JuceOndrelLib::SimpleFilledComponent::SFilledComponentData data;
    // With dynamic width a chip's size depends on its text, so the layout has to work out each
    // chip's place in turn.
    data.mDynamicWidth = true;
    data.mCross = true;
    data.mItemH = 28;
    ActiveFiltersComponent chips("Active Filters", data);
    // The size is set before the first layout. A height of 200 holds at most seven rows of 28,
    // which take 196.
    chips.setBounds(0, 0, 1200, 200);
    // "Filter 0" to "Filter 19", made once so that building the strings is not timed.
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back("Filter " + std::to_string(i));
    for (auto _ : state) {
        // The model gives the chips their names, then they are placed.
        chips.SetItemNames(names, false, true);
        chips.Reorganize();
    }
    // Lets the report show how many of the 20 chips were visible after the last layout.
    state.counters["chips"] = static_cast<double>(chips.GetVisibleCount());
}
BENCHMARK(BM_ActiveFiltersComponent_20ChipsLaidOut)->Unit(benchmark::kMicrosecond);

} // namespace
