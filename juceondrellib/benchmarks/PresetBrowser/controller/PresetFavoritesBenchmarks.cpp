// The browser's per-click work over 10,000 result rows: previous and next
// preset, liking a user preset (file written, row updated), the check of a
// bank move of 100 selected presets, and the Copy To Bank sub-menu with 50
// user banks.
#include "PresetFolderFill.h"
#include "RequiredFilterLists.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/toolbar/MenuSection.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;
constexpr int kResultRows = 10000;

// Stands in for the browser window. The filter lists come by name from RequiredFilterLists, and
// the selection is two plain numbers: the controller writes the row through SelectResultRow, and a
// benchmark sets the row count itself.
class BenchPage : public OJ::IPresetBrowserPage {
public:
    OJ::IResultListHeader* GetResultListHeader() override { return nullptr; }
    void SelectResultRow(int row, bool) override { selected = row; }
    int GetSelectedRowCount() const override { return selectedCount; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        return lists.Find(name);
    }
    RequiredFilterLists lists;
    int selected = -1;
    int selectedCount = 0;
};

// A controller over a temporary data root whose result list holds 10,000
// rows, the page attached.
// JUCE's GUI side, for the page's filter lists and the popups.
struct JuceGui {
    // The static local starts JUCE when the first JuceGui is built and keeps it running until the
    // program ends, so the many BenchBrowser objects share one start-up.
    JuceGui() { static juce::ScopedJuceInitialiser_GUI juce; }
};

// The order here matters. The JuceGui base is built before any member, so JUCE runs before the
// page makes its lists. The folder exists before the controller opens its database in it, and the
// controller, declared last, is destroyed first, while the page and the folder are still there.
struct BenchBrowser : private JuceGui {
    BenchBrowser()
        : browser(folder.Path() + "/db.db3", nullptr, std::vector<std::string>{"Orvex V3"})
    {
        browser.Initialize(false, false, false);
        browser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        browser.setBrowserComponent(&page);
        // The rows go straight into the model's result list, without a query and without database
        // entries or files behind them. That is enough for stepping through the list; benchmarks
        // that need a real preset add it with WritePreset.
        auto& rows = browser.GetModel().ResultRows();
        rows.resize(kResultRows);
        for (int row = 0; row < kResultRows; ++row) {
            rows[static_cast<size_t>(row)].identity.name = "Preset " + std::to_string(row);
            rows[static_cast<size_t>(row)].identity.bank = "Bank";
            rows[static_cast<size_t>(row)].identity.instrumentId =
                static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
            rows[static_cast<size_t>(row)].key = row + 1000000;
            rows[static_cast<size_t>(row)].filePath = "/presets/Preset " + std::to_string(row);
        }
        // Row 5000 becomes the current preset, which leaves 4,999 rows after it and 5,000 before
        // it, so stepping starts far from both ends of the list.
        const auto& middle = rows[kResultRows / 2];
        browser.GetModel().SetCurrentPreset(middle.identity, middle.filePath, kResultRows / 2);
    }
    // A user preset file of the bank with its row; its stored path.
    std::string WritePreset(const std::string& name, const std::string& bank)
    {
        Ondrel::PresetData record = PresetFolderFill::UserRecord(bank);
        record.id.name = name;
        // The file is written first and its row added after it. The path returned is the
        // normalized form, not the one written to, because callers hand it to
        // GetPresetKeyFromPath.
        const std::string path = folder.Path() + "/Orvex V3/User/" + bank + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Ondrel::PresetData::WritePresetFile(path, record);
        browser.UpdatePresetInDatabase(record.id, path, 0, true);
        return Ondrel::NormalizePresetPath(path, true);
    }

    TemporaryFolder folder;
    BenchPage page;
    OJ::PresetBrowserController browser;
};

void BM_SelectNextPreset(benchmark::State& state)
{
    // The browser is built outside the timed loop and not reset between passes, so a pass goes on
    // from the state that the last one left.
    BenchBrowser bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.browser.SelectNextPreset(true));
}
BENCHMARK(BM_SelectNextPreset)->Unit(benchmark::kMicrosecond);

void BM_SelectPreviousPreset(benchmark::State& state)
{
    BenchBrowser bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.browser.SelectPreviousPreset(true));
}
BENCHMARK(BM_SelectPreviousPreset)->Unit(benchmark::kMicrosecond);

void BM_SetFavoriteOfAUserPreset(benchmark::State& state)
{
    BenchBrowser bench;
    // The file, its row and the key are made before the loop, so only SetFavorite is timed.
    const std::string key = bench.browser.GetModel().GetPresetKeyFromPath(bench.WritePreset("Liked", "Mine"));
    bool liked = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.browser.SetFavorite(key, liked, true, -1, true));
        // Flipping the flag makes each call a real change: true, false, true and so on. With a
        // fixed value, later passes would ask for the state the preset already has.
        liked = !liked;
    }
}
BENCHMARK(BM_SetFavoriteOfAUserPreset)->Unit(benchmark::kMillisecond);

void BM_ChangePresetsNameAndBankOfAHundred(benchmark::State& state)
{
    BenchBrowser bench;
    OJ::SelectedPresetsInfo oldInfo;
    oldInfo.packName = "Mine";
    oldInfo.instrumentKey = "5";
    for (int preset = 0; preset < 100; ++preset)
        oldInfo.keys.push_back(bench.browser.GetModel().GetPresetKeyFromPath(
            bench.WritePreset("Moved " + std::to_string(preset), "Mine")));
    // Copied only after the loop has filled the keys, so both infos name the same 100 presets and
    // differ in the bank name alone: "Mine" against "Free".
    OJ::SelectedPresetsInfo newInfo = oldInfo;
    newInfo.packName = "Free";
    // Matches the 100 keys collected above; change both together, since the page reports this
    // number as the count of selected rows.
    bench.page.selectedCount = 100;
    std::string message;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.browser.ChangePresetsNameAndBank(newInfo, oldInfo, message));
}
BENCHMARK(BM_ChangePresetsNameAndBankOfAHundred)->Unit(benchmark::kMillisecond);

void BM_BanksSubMenuOfFiftyUserBanks(benchmark::State& state)
{
    BenchBrowser bench;
    // Adds the banks alone, with no presets in them; `false` marks them as user banks.
    for (int bank = 0; bank < 50; ++bank)
        bench.browser.GetModel().GetOrAddPack("User Bank " + std::to_string(bank), false);
    OJ::MessagePopup messagePopup("MessagePopup");
    OJ::TextInputPopup textInputPopup("TextInputPopup");
    // Ten copies of one path make up the selection. No file is written for it.
    const std::vector<std::string> paths(10, "/presets/Preset");
    for (auto _ : state) {
        // The section is built and destroyed inside the loop, so the time covers releasing the
        // sub-menus as well as making them.
        OJ::MenuSection section = bench.browser.GetBanksSubMenu(paths, messagePopup, textInputPopup);
        benchmark::DoNotOptimize(section.subMenus.size());
    }
}
BENCHMARK(BM_BanksSubMenuOfFiftyUserBanks)->Unit(benchmark::kMicrosecond);

} // namespace
