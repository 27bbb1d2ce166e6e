// The preset toolbar over a preset database of 10,000 presets: a current
// preset change (the result list of 10,000 rows listed), one next step up to
// the restarted load timer, the save popup prepared with its characteristics
// viewers, and a 64-character name fitted into a narrow preset button.
#include "BuiltGui.h"
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "SavePopupTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"

#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "widgets/buttons/ButtonBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

constexpr int kPresets = 10000;
constexpr int kBanks = 100;

// Carries the panel's manager to ToolbarBuilder, whose constructor ignores the manager argument it
// is given and passes this one on to FakeBuilder. ToolbarPanel sets it just before it makes the
// gui and clears it after Build, so a builder made at any other time would hand on null.
Ondrel::IPresetManager* gPresetManager = nullptr;

class ToolbarBuilder : public OrvexTest::FakeBuilder {
public:
    ToolbarBuilder(Ondrel::IPresetManager*, OJ::DeclarativeUI::SmartComponent* root) : FakeBuilder(gPresetManager, root)
    {
    }
};

// The toolbar's preset button is `presetWidth` wide.
std::string ToolbarXml(int presetWidth)
{
    std::string xml = "<browser_toolbar_preset title='ToolbarPreset' x='0' y='0' w='710' h='50'>";
    int x = 0;
    for (const char* child : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                              "Toolbar_Preset_Next", "Toolbar_Preset_Favorite"}) {
        // Only the first button starts at x 0 and takes presetWidth, which must therefore not be
        // 0. With 300 the buttons start at 0, 300, 330, 360 and 390; with 60 at 0, 60, 90, 120 and
        // 150.
        const int w = x == 0 ? presetWidth : 30;
        xml += std::string("<button title='") + child + "' x='" + std::to_string(x) + "' y='0' w='" +
               std::to_string(w) + "' h='30'/>";
        x += w;
    }
    return xml + "</browser_toolbar_preset>";
}

// The gui is declared after the presets it works on, so it is destroyed before them. The toolbar
// pointer is owned by the gui and is valid only as long as that lives.
struct ToolbarPanel {
    explicit ToolbarPanel(int presetWidth = 300)
    {
        const std::string types[] = {"Bass", "Keys", "Lead", "Pad"};
        // One transaction spans all the rows, so the setup commits once and not per preset.
        presets.mBrowser->GetModel().GetDatabase().BeginTransaction();
        // Each bank gets 100 presets of a single type, because 100 is a multiple of 4: Bank 1
        // holds Preset 1, 101, 201 and so on, all "Keys".
        for (int i = 0; i < kPresets; ++i)
            presets.Add("Preset " + std::to_string(i), "Bank " + std::to_string(i % kBanks), false, types[i % 4]);
        presets.mBrowser->GetModel().GetDatabase().CommitTransaction();
        presets.mBrowser->filterPresetList(true, false);
        // Preset 1 lies in Bank 1 (1 % 100 is 1), so the manager's identity and the browser's
        // selection mean the same preset. Both are set before the gui is built over them.
        presets.mManager.GetCurrentPreset().id.name = "Preset 1";
        presets.mManager.GetCurrentPreset().id.bank = "Bank 1";
        presets.mBrowser->SelectPresetByPath("/presets/Bank 1/Preset 1");
        gPresetManager = &presets.mManager;
        gui = std::make_unique<OrvexBench::BuiltGui<ToolbarBuilder>>(
            ToolbarXml(presetWidth) + OrvexTest::SavePopupXml() + OrvexTest::kMessagePopupXml, 1200, 800);
        built = gui->Build();
        gPresetManager = nullptr;
        toolbar = gui->Get<OJ::BrowserToolbarPreset>("ToolbarPreset");
    }
    OrvexTest::PresetMenuDatabase presets;
    std::unique_ptr<OrvexBench::BuiltGui<ToolbarBuilder>> gui;
    bool built = false;
    OJ::BrowserToolbarPreset* toolbar = nullptr;
};

// A caller must return on false: SkipWithError marks the run as failed but does not leave the
// benchmark function.
bool Ready(benchmark::State& state, ToolbarPanel& panel)
{
    if (panel.built && panel.toolbar != nullptr)
        return true;
    state.SkipWithError(panel.gui->Error().c_str());
    return false;
}

void BM_ToolbarCurrentPresetChanged(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ToolbarPanel panel;
    if (!Ready(state, panel))
        return;
    for (auto _ : state)
        panel.toolbar->OnCurrentPresetChanged();
    // Read after the loop, so counting is not timed; it shows how long the result list was.
    state.counters["rows"] = static_cast<double>(panel.presets.mBrowser->GetModel().ResultRows().size());
}
BENCHMARK(BM_ToolbarCurrentPresetChanged)->Unit(benchmark::kMicrosecond);

void BM_ToolbarNextStep(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ToolbarPanel panel;
    if (!Ready(state, panel))
        return;
    for (auto _ : state)
        panel.toolbar->LoadNextPreset();
    // The last step leaves the load timer running; it is stopped before the panel goes out of
    // scope.
    panel.toolbar->stopTimer(OJ::BrowserToolbarPreset::kReloadTimer);
}
BENCHMARK(BM_ToolbarNextStep)->Unit(benchmark::kMicrosecond);

void BM_SavePopupPrepareForPreset(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ToolbarPanel panel;
    if (!Ready(state, panel))
        return;
    auto* popup = panel.gui->Get<OJ::PresetSavePopup>("PresetSavePopup");
    // A copy, so the added characteristic does not reach the manager's current preset.
    Ondrel::PresetDataId identity = panel.presets.mManager.GetCurrentPreset().id;
    identity.characteristics["Styles"] = {"Dark"};
    for (auto _ : state)
        popup->PrepareForPart(identity, nullptr, 0);
}
BENCHMARK(BM_SavePopupPrepareForPreset)->Unit(benchmark::kMicrosecond);

void BM_ToolbarFitLongName(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // 60 instead of the default 300, so that the 64 wide letters cannot fit and the name has to be
    // shortened.
    ToolbarPanel panel(60);
    if (!Ready(state, panel))
        return;
    Ondrel::PresetDataId identity;
    identity.name = std::string(64, 'W');
    // Every pass measures the candidates; after the first the fitted text is unchanged and nothing is told.
    for (auto _ : state)
        panel.toolbar->OnCurrentPartChanged(identity, 0, -1);
}
BENCHMARK(BM_ToolbarFitLongName)->Unit(benchmark::kMicrosecond);

} // namespace
