// Opening the save dialogs' combo box menus over a preset database of 3000
// presets: the types menu (the standard types, one subtype query per type)
// and the bank menu of 50 user banks. The menu is built and handed to the
// menu runner, which drops it (no display).
#include "BuiltGui.h"
#include "ButtonTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/database/connection/Database.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/buttons/ButtonBase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::BrowserCombobox;
using Ondrel::JuceOndrelLib::PopupMenuRunner;

constexpr int kBanks = 50;
constexpr int kPresetsPerBank = 60;

// The builder of the benchmark GUI takes its preset manager from here (the GUI
// helper constructs its builder with none).
Ondrel::IPresetManager* gPresetManager = nullptr;

class ComboBuilder : public OrvexTest::FakeBuilder {
public:
    ComboBuilder(Ondrel::IPresetManager*, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root) : FakeBuilder(gPresetManager, root) {}
};

struct ComboPanel {
    explicit ComboPanel(const std::string& itemType)
    {
        const std::string types[] = {"Bass", "Keys", "Lead", "Pad", "Drums", "Sequence"};
        presets.mBrowser->GetModel().GetDatabase().BeginTransaction();
        for (int bank = 0; bank < kBanks; ++bank)
            for (int i = 0; i < kPresetsPerBank; ++i)
                presets.Add("Preset " + std::to_string(bank) + "-" + std::to_string(i), "Bank " + std::to_string(bank),
                            false, types[i % 6], 5, 0, "Own Subtype " + std::to_string(i % 4));
        presets.mBrowser->GetModel().GetDatabase().CommitTransaction();
        gPresetManager = &presets.mManager;
        gui = std::make_unique<OrvexBench::BuiltGui<ComboBuilder>>(
            "<browsercombobox title='box' x='0' y='0' w='240' h='32' item-type='" + itemType + "'>"
            "<textbox title='box text' x='0' y='0' w='200' h='32'/>"
            "<button title='box button' x='200' y='0' w='40' h='32'/></browsercombobox>");
        built = gui->Build();
        gPresetManager = nullptr;
    }
    OrvexTest::PresetMenuDatabase presets;
    std::unique_ptr<OrvexBench::BuiltGui<ComboBuilder>> gui;
    bool built = false;
};

void OpenMenus(benchmark::State& state, const std::string& itemType)
{
    OrvexTest::StartJuceOnce();
    ComboPanel panel(itemType);
    auto* box = panel.gui->Get<BrowserCombobox>("box");
    if (!panel.built || box == nullptr) {
        state.SkipWithError(panel.gui->Error().c_str());
        return;
    }
    int entries = 0;
    PopupMenuRunner::ScopedShower shower(
        [&entries](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback) {
            entries = menu.getNumItems();
        });
    const juce::MouseEvent click = OrvexTest::MouseAt(*box->GetButton());
    for (auto _ : state)
        box->onSmartComponentClicked(box->GetButton(), click);
    state.counters["entries"] = entries;
    state.counters["subtypes"] = static_cast<double>(box->GetSubtypes().size());
}

void BM_BrowserComboboxOpenTypesMenuOver3000Presets(benchmark::State& state)
{
    OpenMenus(state, "Types");
}
BENCHMARK(BM_BrowserComboboxOpenTypesMenuOver3000Presets)->Unit(benchmark::kMillisecond);

void BM_BrowserComboboxOpenBankMenuOf50Banks(benchmark::State& state)
{
    OpenMenus(state, "Packs");
}
BENCHMARK(BM_BrowserComboboxOpenBankMenuOf50Banks)->Unit(benchmark::kMillisecond);

} // namespace
