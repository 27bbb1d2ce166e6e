// The playlist views over a real playlist of 50 songs of 20 presets each:
// the editor's rows rebuilt, laid out, one drag of presets moved over it; the
// live panel rebuilt with the shown song's preset column; a preset chosen by
// program number, with both views attached and without.
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/playlists/PlaylistLiveComponent.h"
#include "widgets/playlists/PlaylistLivePanel.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// The smoke run shows that each runs, over a few songs of a few presets.
const int kSongs = BenchmarkFigure(50, 3);
// The full run makes 50 x 20 = 1000 presets, so program numbers go from 0 to 999. The smaller
// figures make 3 x 3 = 9 presets, and the last number is 8. The benchmark names keep the large
// figures in both cases.
const int kPresetsPerSong = BenchmarkFigure(20, 3);

// Both bases are needed: JUCE's drag details hold a pointer to a juce::Component, and the preset
// side of the drag is described through IPresetDragSource.
class DraggedFiles : public juce::Component, public OJ::IPresetDragSource {
public:
    // Empty is enough here, since the benchmark moves the drag and never drops it.
    std::vector<OJ::DraggedPreset> GetDraggedPresets() override { return {}; }
    int GetNumDraggedPresets() const override { return 1; }
};

// Loads nothing: the benchmarks measure the choice, not the load.
class QuietPresetManager : public Ondrel::StubPresetManager {
public:
    // Answering true reports each request as a successful load without touching a file.
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo&) override { return true; }
};

// One playlist "Set" of 50 x 20 presets, open in an editor 500 pixels wide.
class PlaylistBench {
public:
    // The order matters: the browser goes to the manager first, because Controller() reaches the
    // playlists through it. Then come the preset file and its row, the playlist with its songs,
    // and last the views, which are made over a playlist that is already filled and set.
    PlaylistBench()
    {
        auto owned = std::make_unique<OJ::PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                                   std::vector<std::string>{"Orvex V3"});
        // Taken before the move below, which leaves owned null. The controller itself stays at the
        // same address, now held by the manager.
        OJ::PresetBrowserController& browser = *owned;
        mManager.SetPresetBrowserController(std::move(owned));
        browser.Initialize(false, false, false);
        browser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        // This poster discards each function it is given, so work the controller posts does not
        // run in the benchmarks and only the direct calls are timed.
        Controller().SetPoster([](std::function<void()>) {});
        Ondrel::PresetData record;
        record.id.name = "Pad";
        record.id.bank = "Bank";
        record.id.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mFolder.Path() + "/Orvex V3/User/Bank/Pad";
        // The file's folders do not exist yet in the new temporary folder, so they are made before
        // the write.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // From here mValid carries the first failure onward: without a preset file no playlist is
        // created, and without a playlist the song loop does not start.
        mValid = Ondrel::PresetData::WritePresetFile(path, record);
        browser.UpdatePresetInDatabase(record.id, path, 0, true);
        std::string name = "Set";
        std::string error;
        mValid = mValid && Controller().CreatePlaylist(name, error, false, {});
        // Each song gets the same list: one file path repeated, paired with the numbers 0 to 19. A
        // single file on disk therefore serves all 1000 entries.
        std::vector<std::pair<std::string, int>> presets;
        for (int i = 0; i < kPresetsPerSong; ++i)
            presets.emplace_back(path, i);
        for (int song = 0; song < kSongs && mValid; ++song) {
            const std::string songName = "Song " + std::to_string(song + 1);
            mValid = Controller().AddSong("Set", songName, error, false);
            // The outcome is not read here; IsValid counts the rows afterwards, so missing entries
            // show up there.
            Controller().AddPresetFilesToSong(presets, "Set", songName);
        }
        Controller().SetPlaylist("Set");
        mEditor = std::make_unique<OJ::PlaylistComponent>("Playlist Editor", &Controller());
        mEditor->setSize(500, 100);
        mEditor->RefreshItems();
        mLivePanel = std::make_unique<OJ::PlaylistLivePanel>("Live Panel", mManager);
        mLivePanel->setSize(500, 100);
        mLivePanel->SetPoster([](std::function<void()>) {});
        // The panel's children as a GUI build hands them over: its rebuild then
        // makes the shown song's preset rows too.
        mLiveComponent.setSize(500, 100);
        // The map is filled with plain pointers to members of this object, under the names the two
        // components use to find their parts. It must be complete before the InitAfterAllGUILoaded
        // calls below.
        OJ::DeclarativeUI::SShared shared;
        shared.mComponents[OJ::PlaylistLivePanel::kLiveViewportName] = &mSongsViewport;
        shared.mComponents[OJ::PlaylistLivePanel::kLiveComponentName] = &mLiveComponent;
        shared.mComponents[OJ::PlaylistLivePanel::kChooseButtonName] = &mChooseButton;
        shared.mComponents[OJ::PlaylistLiveComponent::kContentViewportName] = &mPresetsViewport;
        // A failure is turned into mValid = false. If the exception left the constructor, the
        // static in Bench() would count as not made, and the next benchmark would start the whole
        // construction again.
        try {
            mLiveComponent.InitAfterAllGUILoaded(shared);
            mLivePanel->InitAfterAllGUILoaded(shared);
            mLivePanel->Refresh();
        } catch (const std::exception&) {
            mValid = false;
        }
    }
    OJ::PlaylistController& Controller()
    {
        // Works only after the constructor has given the manager its browser. The cast to a
        // reference throws std::bad_cast if the playlist controller is of another type, so there
        // is no null to check for.
        return dynamic_cast<OJ::PlaylistController&>(*mManager.GetPresetBrowserController()->GetPlaylistController());
    }
    bool IsValid() const
    {
        // The editor has one row per song plus one per preset: 50 x (20 + 1) = 1050, or 3 x 4 = 12
        // in the small run. The live component holds the presets of one song only, so 20 or 3.
        return mValid && mEditor->GetItems().size() == static_cast<size_t>(kSongs * (kPresetsPerSong + 1)) &&
               mLiveComponent.GetPresetItems().size() == static_cast<size_t>(kPresetsPerSong);
    }
    OJ::PlaylistComponent& Editor() { return *mEditor; }
    OJ::PlaylistLivePanel& LivePanel() { return *mLivePanel; }

private:
    // Declared first so that JUCE is started before any component member is made and shut down
    // after the last one is destroyed.
    const juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    // Must stay above the views: the editor holds a pointer to a controller reached through this
    // manager, and members are destroyed from the bottom up.
    QuietPresetManager mManager;
    std::unique_ptr<OJ::PlaylistComponent> mEditor;
    // The live panel's children outlive it.
    OJ::ZoomableComponent mSongsViewport{"Playlist Live Viewport", "Live Panel", false, false, false, false};
    OJ::ZoomableComponent mPresetsViewport{"Playlist Content Viewport", "Live Playlist Component", false, false, false,
                                           false};
    OJ::PlaylistLiveComponent mLiveComponent{"Live Playlist Component"};
    OJ::DeclarativeUI::SmartComponent mChooseButton{"Stage Choose Playlist Menu Button"};
    std::unique_ptr<OJ::PlaylistLivePanel> mLivePanel;
    bool mValid = false;
};

// All benchmarks here share this one object, built on the first call and not at program start.
// Each must therefore leave the playlist and the attached views as it found them.
PlaylistBench& Bench()
{
    // Made once: a thousand preset copies take a while to write.
    static PlaylistBench bench;
    return bench;
}

void BM_PlaylistEditor_RefreshItems50x20(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    // SkipWithError does not leave the function. It makes the timed loop below run zero times,
    // while the lines around the loop still execute.
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    for (auto _ : state) {
        bench.Editor().RefreshItems();
        benchmark::DoNotOptimize(bench.Editor().GetItems().size());
    }
}
BENCHMARK(BM_PlaylistEditor_RefreshItems50x20)->Unit(benchmark::kMillisecond);

void BM_PlaylistEditor_LayoutChildren50x20(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    for (auto _ : state) {
        // Places the rows that already exist; none are made in this loop, which separates the
        // layout cost from that of RefreshItems.
        bench.Editor().LayoutChildren();
        benchmark::DoNotOptimize(bench.Editor().getHeight());
    }
}
BENCHMARK(BM_PlaylistEditor_LayoutChildren50x20)->Unit(benchmark::kMillisecond);

void BM_PlaylistEditor_ItemDragMove50x20(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    // The details below keep only a pointer to this object, so it has to live until the loop has
    // ended.
    DraggedFiles source;
    OJ::PlaylistComponent& editor = bench.Editor();
    // Near the end: the insertion place is found after walking most rows.
    const juce::DragAndDropTarget::SourceDetails details{OJ::kPresetDragDescription, &source,
                                                         {10, editor.getHeight() - 40}};
    for (auto _ : state) {
        editor.itemDragMove(details);
        benchmark::DoNotOptimize(editor.GetDraggingLine().getY());
    }
    // The editor is shared, so the feedback of the drag is removed before the next benchmark uses
    // it.
    editor.ClearDropFeedback();
}
BENCHMARK(BM_PlaylistEditor_ItemDragMove50x20)->Unit(benchmark::kMicrosecond);

void BM_PlaylistLivePanel_Refresh50x20(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    for (auto _ : state) {
        bench.LivePanel().Refresh();
        benchmark::DoNotOptimize(bench.LivePanel().GetSongItems().size());
    }
}
BENCHMARK(BM_PlaylistLivePanel_Refresh50x20)->Unit(benchmark::kMillisecond);

void BM_PlaylistController_SelectPresetByProgram1000(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    OJ::PlaylistController& controller = bench.Controller();
    // The last preset of the last song, counted from the first song.
    const int last = kSongs * kPresetsPerSong - 1;
    for (auto _ : state) {
        // Clears the current song before each choice, so that every pass starts from the same
        // state and not from the song chosen by the pass before. Its cost is part of the measured
        // time.
        controller.SetCurrentSongIndex(-1);
        benchmark::DoNotOptimize(controller.SelectPresetByProgram(last));
    }
}
BENCHMARK(BM_PlaylistController_SelectPresetByProgram1000)->Unit(benchmark::kMicrosecond);

// The same choice with no view attached: the controller's walk and the load
// request alone, without the editor's rows following the loaded entry.
void BM_PlaylistController_SelectPresetByProgram1000WithoutViews(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    if (!bench.IsValid())
        state.SkipWithError("the playlist of 50 x 20 presets was not built");
    OJ::PlaylistController& controller = bench.Controller();
    // Both views must go, or the remaining one would still be told of the choice.
    controller.RemoveView(&bench.Editor());
    controller.RemoveView(&bench.LivePanel());
    const int last = kSongs * kPresetsPerSong - 1;
    for (auto _ : state) {
        controller.SetCurrentSongIndex(-1);
        benchmark::DoNotOptimize(controller.SelectPresetByProgram(last));
    }
    // Puts back what was detached above, since later users of Bench() expect both views to follow
    // the controller.
    controller.AddView(&bench.Editor());
    controller.AddView(&bench.LivePanel());
}
BENCHMARK(BM_PlaylistController_SelectPresetByProgram1000WithoutViews)->Unit(benchmark::kMicrosecond);

} // namespace
