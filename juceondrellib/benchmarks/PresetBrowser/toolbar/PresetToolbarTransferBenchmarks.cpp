// The preset toolbar's settings menu and preset-info menu built (20 tags and
// 20 playlists), the import of an archive of 1,000 presets up to its success
// message and the export of a bank of 250 presets, the file dialog answered
// at once.
#include "BuiltGui.h"
#include "MessagePopupTestSupport.h"
#include "PresetBenchSupport.h"
#include "SavePopupTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;
using Ondrel::Bench::BenchFolder;
using Ondrel::Bench::InstrumentSizedRecord;

// Non-null only while TransferPanel makes and builds its gui. ToolbarBuilder reads it in its
// constructor in place of the argument it receives.
Ondrel::IPresetManager* gPresetManager = nullptr;

class ToolbarBuilder : public OrvexTest::FakeBuilder {
public:
    ToolbarBuilder(Ondrel::IPresetManager*, OJ::DeclarativeUI::SmartComponent* root) : FakeBuilder(gPresetManager, root)
    {
    }
};

std::string ToolbarXml()
{
    std::string xml = "<browser_toolbar_preset title='ToolbarPreset' x='0' y='0' w='710' h='50'>";
    int x = 0;
    for (const char* child : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                              "Toolbar_Preset_Next", "Toolbar_Preset_Favorite"}) {
        // Equal widths here, since no name fitting is measured: the five buttons start at 0, 30,
        // 60, 90 and 120.
        xml += std::string("<button title='") + child + "' x='" + std::to_string(x) + "' y='0' w='30' h='30'/>";
        x += 30;
    }
    return xml + "</browser_toolbar_preset>";
}

// A toolbar over a preset folder of its own; the current preset is the first of `bankPresets` in "Pads".
struct TransferPanel {
    explicit TransferPanel(int bankPresets) : folder(BenchFolder("orvex-toolbar-transfer-bench"))
    {
        // Cleared before the controller opens db.db3 below it, as rows and files of an earlier run
        // would add to the counts the benchmarks are named after.
        std::filesystem::remove_all(folder + "/data");
        // A static setting shared by the whole process, not one of this panel; the destructor sets
        // it again so that it does not keep pointing into the deleted folder.
        Ondrel::PresetArchiveTransfer::SetPacksImagesFolder(folder + "/packs");
        manager.SetPresetParamWrapper(std::make_unique<Ondrel::StubPresetParamWrapper>());
        auto owned = std::make_unique<OJ::PresetBrowserController>(folder + "/data/db.db3", &manager,
                                                                   std::vector<std::string>{"Orvex V3"});
        // Taken before the move, which leaves `owned` empty. The manager owns the controller from
        // then on, and `browser` is valid as long as the manager is.
        browser = owned.get();
        manager.SetPresetBrowserController(std::move(owned));
        browser->Initialize(false, false, false);
        browser->GetModel().AddInstruments({5});
        manager.SetPresetRoot(folder + "/data");
        std::filesystem::create_directories(folder + "/data/files");
        browser->GetModel().GetDatabase().BeginTransaction();
        for (int i = 0; i < bankPresets; ++i) {
            // Each preset is made twice over: as a file on disk and as a database row that names
            // the file's path. The bank is overwritten with "Pads" in both, which is the name the
            // export benchmark asks for.
            Ondrel::PresetData record = InstrumentSizedRecord("Pad " + std::to_string(i));
            record.id.bank = "Pads";
            record.id.soundDesigner = "Designer";
            const std::string path = folder + "/data/files/Pad " + std::to_string(i);
            Ondrel::PresetData::WritePresetFile(path, record);
            browser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
        }
        browser->GetModel().GetDatabase().CommitTransaction();
        browser->filterPresetList(true, false);
        // Names the first preset of the loop, so bankPresets must be at least 1 for the current
        // preset to exist in the database.
        manager.GetCurrentPreset().id = InstrumentSizedRecord("Pad 0").id;
        manager.GetCurrentPreset().id.bank = "Pads";
        gPresetManager = &manager;
        gui = std::make_unique<OrvexBench::BuiltGui<ToolbarBuilder>>(
            ToolbarXml() + OrvexTest::SavePopupXml() + OrvexTest::kMessagePopupXml, 1200, 800);
        built = gui->Build();
        gPresetManager = nullptr;
        toolbar = gui->Get<OJ::BrowserToolbarPreset>("ToolbarPreset");
    }
    ~TransferPanel()
    {
        // The gui goes first, while the manager and the folder it was built over are still there;
        // the remaining members are destroyed only after this body has run.
        gui.reset();
        Ondrel::PresetArchiveTransfer::SetPacksImagesFolder("");
        std::filesystem::remove_all(folder);
    }
    bool Ready(benchmark::State& state)
    {
        // On false the caller must return, as the run is then already marked as failed and
        // `toolbar` may be null.
        if (built && toolbar != nullptr)
            return true;
        state.SkipWithError(gui->Error().c_str());
        return false;
    }
    // The message popup's text: what the run ended with.
    std::string Outcome()
    {
        // Import and export report through this popup and not by a return value the benchmarks
        // use. A missing popup or message component gives the fallback text, which differs from
        // the success message and so still counts as a failure.
        auto* popup = gui->Get<OJ::MessagePopup>("MessagePopup");
        return popup != nullptr && popup->GetMessageComponent() != nullptr ? popup->GetMessageComponent()->GetText()
                                                                           : "";
    }

    std::string folder;
    Ondrel::StubPresetManager manager;
    OJ::PresetBrowserController* browser = nullptr;
    std::unique_ptr<OrvexBench::BuiltGui<ToolbarBuilder>> gui;
    bool built = false;
    OJ::BrowserToolbarPreset* toolbar = nullptr;
};

// Menus are built and dropped; dialogs answer with `answer`.
struct Runners {
    // The menu shower never calls its callback, so no entry is chosen and a pass ends once the
    // menu is built. The dialog shower calls `done` before it returns, with one file, so an import
    // or export goes on without waiting for a user. Both are in force for the life of this object,
    // which has to span the timed loop.
    explicit Runners(std::string answer)
        : menus([](const juce::PopupMenu&, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback) {}),
          dialogs([file = std::move(answer)](const OJ::FileDialogRunner::Request&, OJ::FileDialogRunner::Callback done) {
              done(juce::Array<juce::File>{juce::File(file)});
          })
    {
    }
    OJ::PopupMenuRunner::ScopedShower menus;
    OJ::FileDialogRunner::ScopedShower dialogs;
};

void BM_ToolbarSettingsMenu(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TransferPanel panel(10);
    if (!panel.Ready(state))
        return;
    Runners runners("");
    for (auto _ : state)
        panel.toolbar->ShowSettingsMenu();
}
BENCHMARK(BM_ToolbarSettingsMenu)->Unit(benchmark::kMicrosecond);

void BM_ToolbarPresetInfoMenuWith20TagsAnd20Playlists(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TransferPanel panel(10);
    if (!panel.Ready(state))
        return;
    // Added before the loop, so only showing the menu is timed and not the inserts.
    for (int i = 0; i < 20; ++i) {
        panel.browser->GetModel().AddTag("tag" + std::to_string(i), "Tag " + std::to_string(i), i, true, "E41D1D");
        panel.browser->GetModel().AddPlaylist("Playlist " + std::to_string(i), "5", i);
    }
    Runners runners("");
    for (auto _ : state)
        panel.toolbar->ShowPresetInfoMenu();
}
BENCHMARK(BM_ToolbarPresetInfoMenuWith20TagsAnd20Playlists)->Unit(benchmark::kMicrosecond);

void BM_ToolbarImportArchiveOf1000Presets(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // A single preset is enough here: the 1,000 imported ones come from the archive and carry
    // names of their own, "Imported 0" to "Imported 999".
    TransferPanel panel(1);
    if (!panel.Ready(state))
        return;
    std::vector<Ondrel::PresetData> presets;
    for (int i = 0; i < 1000; ++i)
        presets.push_back(InstrumentSizedRecord("Imported " + std::to_string(i)));
    const std::string archive = panel.folder + "/thousand";
    // The archive is written by the library's own export, outside the timed loop. Without it the
    // import would measure only a failure, so the run stops here.
    if (!Ondrel::PresetArchiveTransfer::Export(archive, presets, nullptr).success) {
        state.SkipWithError("no archive");
        return;
    }
    Runners runners(archive);
    for (auto _ : state)
        panel.toolbar->Import("");
    // Checked once after the timing: an import that failed early would otherwise show up as a very
    // fast one.
    if (panel.Outcome() != "Presets imported successfully.")
        state.SkipWithError(panel.Outcome().c_str());
}
// One iteration, because a second pass would import presets that the first has already brought in.
BENCHMARK(BM_ToolbarImportArchiveOf1000Presets)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ToolbarExportBankOf250Presets(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TransferPanel panel(250);
    if (!panel.Ready(state))
        return;
    // All three iterations export to this same path, so the size read below is that of the last
    // archive.
    const std::string target = panel.folder + "/pads-bank";
    Runners runners(target);
    for (auto _ : state)
        panel.toolbar->onExportPack("Pads");
    std::error_code error;
    // The error_code overload does not throw when the file is missing. It then returns the largest
    // uintmax_t value, so the counter means nothing in a run that the check below marks as failed.
    // For an archive of 3,145,728 bytes the counter is 3.0.
    state.counters["archive_MB"] =
        static_cast<double>(std::filesystem::file_size(target, error)) / (1024.0 * 1024.0);
    if (error)
        state.SkipWithError(("no archive written: " + panel.Outcome()).c_str());
}
BENCHMARK(BM_ToolbarExportBankOf250Presets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
