// The playlist editor over a real playlist of 50 songs of 20 presets each:
// its rows rebuilt, laid out, and one drag of presets moved over it.
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/IPresetDragSource.h"
#include "PresetBrowser/PlaylistController.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "widgets/playlists/PlaylistComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// Each song takes a row of its own besides its presets, so the editor shows 50 x (20 + 1) = 1050
// rows.
constexpr int kSongs = 50;
constexpr int kPresetsPerSong = 20;

// Counts one dragged preset but lists none, which suits a drag that only moves and is never
// dropped.
class DraggedFiles : public juce::Component, public OJ::IPresetDragSource {
public:
    std::vector<OJ::DraggedPreset> GetDraggedPresets() override { return {}; }
    int GetNumDraggedPresets() const override { return 1; }
};

// One playlist "Set" of 50 x 20 presets, open in an editor 500 pixels wide.
class PlaylistBench {
public:
    PlaylistBench()
        : mBrowser(mFolder.Path() + "/db.db3", nullptr, std::vector<std::string>{"Orvex V3"})
    {
        mBrowser.Initialize(false, false, false);
        mBrowser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        // This poster throws away every function it is given, so nothing the controller posts will
        // run. That is why the constructor refreshes the editor itself at the end.
        Controller().SetPoster([](std::function<void()>) {});
        Ondrel::PresetData record;
        record.id.name = "Pad";
        record.id.bank = "Bank";
        record.id.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mFolder.Path() + "/Orvex V3/User/Bank/Pad";
        // The bank's folder has to exist before the preset file can be written into it.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        mValid = Ondrel::PresetData::WritePresetFile(path, record);
        // The preset gets its database row before any song refers to it.
        mBrowser.UpdatePresetInDatabase(record.id, path, 0, true);
        std::string name = "Set";
        std::string error;
        // From here on mValid gathers the outcome of each step, and a failed preset file already
        // prevents the playlist from being made.
        mValid = mValid && Controller().CreatePlaylist(name, error, false, {});
        std::vector<std::pair<std::string, int>> presets;
        // All 20 entries name the same source file and differ only in their number, from 0 to 19,
        // so one preset on disk is enough for the whole playlist.
        for (int i = 0; i < kPresetsPerSong; ++i)
            presets.emplace_back(path, i);
        // A song that cannot be added clears mValid and ends the loop. IsValid then reports the
        // failure to each benchmark.
        for (int song = 0; song < kSongs && mValid; ++song) {
            const std::string songName = "Song " + std::to_string(song + 1);
            mValid = Controller().AddSong("Set", songName, error, false);
            Controller().AddPresetFilesToSong(presets, "Set", songName);
        }
        Controller().SetPlaylist("Set");
        // The editor is made once the playlist is complete and selected, so a single refresh
        // builds all its rows.
        mEditor = std::make_unique<OJ::PlaylistComponent>("Playlist Editor", &Controller());
        mEditor->setSize(500, 100);
        mEditor->RefreshItems();
    }
    OJ::PlaylistController& Controller()
    {
        // A cast to a reference throws std::bad_cast if the browser's controller is of another
        // type, instead of giving null.
        return dynamic_cast<OJ::PlaylistController&>(*mBrowser.GetPlaylistController());
    }
    bool IsValid() const
    {
        // Counting the rows also catches presets that were not added, for which the constructor
        // keeps no result.
        return mValid && mEditor->GetItems().size() == static_cast<size_t>(kSongs * (kPresetsPerSong + 1));
    }
    OJ::PlaylistComponent& Editor() { return *mEditor; }

private:
    // The order of these members matters. JUCE starts first and stops last, the folder exists
    // before the browser opens its database in it, and the editor is destroyed before the browser
    // whose controller it points to.
    const juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    OJ::PresetBrowserController mBrowser;
    std::unique_ptr<OJ::PlaylistComponent> mEditor;
    bool mValid = false;
};

// The three benchmarks share this one editor. The first to run builds it, before its timed loop,
// and each has to leave it fit for the next.
PlaylistBench& Bench()
{
    // Made once: a thousand preset copies take a while to write.
    static PlaylistBench bench;
    return bench;
}

void BM_PlaylistEditor_RefreshItems50x20(benchmark::State& state)
{
    PlaylistBench& bench = Bench();
    // An error set before the loop makes the range-for run no pass at all, so an incomplete
    // playlist is never timed.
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
        // The rows stay the same from pass to pass: only their placement is measured here, not
        // their creation.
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
    // The drag details refer to this component, so it is declared before them and outlives the
    // loop.
    DraggedFiles source;
    OJ::PlaylistComponent& editor = bench.Editor();
    // Near the end: the insertion place is found after walking most rows.
    const juce::DragAndDropTarget::SourceDetails details{OJ::kPresetDragDescription, &source,
                                                         {10, editor.getHeight() - 40}};
    for (auto _ : state) {
        // The pointer stays at the same place in every pass, so each call makes the same search
        // for the insertion line.
        editor.itemDragMove(details);
        benchmark::DoNotOptimize(editor.GetDraggingLine().getY());
    }
    // Removes the insertion mark from the editor, which the other benchmarks use too.
    editor.ClearDropFeedback();
}
BENCHMARK(BM_PlaylistEditor_ItemDragMove50x20)->Unit(benchmark::kMicrosecond);

} // namespace
