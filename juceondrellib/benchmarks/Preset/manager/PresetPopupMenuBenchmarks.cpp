// Building the preset menu of packs (every bank's type menu, one database
// query per bank, type and section) over 50 banks of 100 presets.
#include <benchmark/benchmark.h>

#include "PresetBenchSupport.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetPopupMenu.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopupMenu;

namespace {

constexpr int kBanks = 50;
constexpr int kPresetsPerBank = 100;

void BM_PresetPackMenuOf50BanksOf100Presets(benchmark::State& state)
{
    const std::string folder = Bench::BenchFolder("orvex-preset-menu-bench");
    StubPresetManager manager;
    auto owned = std::make_unique<PresetBrowserController>(folder + "/db.db3", &manager,
                                                           std::vector<std::string>{"Orvex V3"});
    PresetBrowserController& browser = *owned;
    // The reference `browser` stays valid after this move: the manager takes over the pointer,
    // while the controller itself stays where it is in memory.
    manager.SetPresetBrowserController(std::move(owned));
    browser.Initialize(false, false, false);
    auto& model = browser.GetModel();
    model.AddInstruments({5});
    // One transaction spans all 5,000 inserts, so the set-up pays for one commit instead of one
    // per preset.
    model.GetDatabase().BeginTransaction();
    for (int bank = 0; bank < kBanks; ++bank) {
        for (int i = 0; i < kPresetsPerBank; ++i) {
            PresetDataId preset;
            preset.name = "Preset " + std::to_string(bank) + "-" + std::to_string(i);
            preset.bank = "Bank " + std::to_string(bank);
            // Even bank numbers are factory banks and odd ones user banks, 25 of each, so both
            // kinds are in the menu's data.
            preset.isFactory = bank % 2 == 0;
            preset.instrumentId = 5;
            // The remainder spreads a bank's 100 presets over six types: types 0 to 3 get 17
            // presets each, types 4 and 5 get 16.
            preset.type = "Type " + std::to_string(i % 6);
            preset.subtype = "Subtype";
            preset.soundDesigner = "Designer";
            model.AddOrUpdatePreset(preset, folder + "/" + preset.bank + "/" + preset.name, 1700000000);
        }
    }
    model.GetDatabase().CommitTransaction();
    // This is the instrument id given to AddInstruments and to every row above; keep the three
    // equal when changing one.
    manager.GetCurrentPreset().id.instrumentId = 5;
    PresetPopupMenu menu(manager, 2, false);
    size_t items = 0;
    for (auto _ : state) {
        // The same menu object is built again in each pass. Its item count is read after every
        // build, so the counter shows the last pass alone and not a sum.
        menu.ShowPopupMenu(PresetPopupMenu::kPackMenu, false);
        items = menu.mItems.size();
    }
    state.counters["items"] = static_cast<double>(items);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PresetPackMenuOf50BanksOf100Presets)->Unit(benchmark::kMillisecond);

} // namespace
