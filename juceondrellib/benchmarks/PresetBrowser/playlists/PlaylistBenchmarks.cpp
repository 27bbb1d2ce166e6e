// The playlist controller's heavy steps over real files and a real
// database: opening a playlist of 50 songs of 20 presets, pasting 20 presets
// (copies included), moving a playlist among 50 (every file rewritten), and
// exporting and importing a playlist of 200 presets. The smoke run shows that each runs, over a few.
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Json/PlaylistFile.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// Each benchmark builds its own instance before its timed loop, so no playlists or database rows
// carry over from one benchmark to another.
struct BenchPlaylists {
    BenchPlaylists() : browser(folder.Path() + "/db.db3", nullptr, std::vector<std::string>{"Orvex V3"})
    {
        browser.Initialize(false, false, false);
        browser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        playlists = std::make_unique<OJ::PlaylistController>(nullptr, &browser, true);
        // Functions the controller posts are discarded, so a benchmark sees only what its direct
        // calls do.
        playlists->SetPoster([](std::function<void()>) {});
        // With the timer off, the import benchmark moves its import along by calling PollImport
        // itself.
        playlists->SetImportTimerEnabled(false);
        // Comes last because WritePreset registers the preset in the browser's database, which the
        // lines above set up.
        preset = WritePreset("Source");
    }
    // Writes the file first, then enters it in the database, and returns the normalized path that
    // Fill passes on as the playlist entry. The path depends on the name alone, so a repeated name
    // writes to the same file.
    std::string WritePreset(const std::string& name)
    {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = folder.Path() + "/Orvex V3/User/Bank/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Ondrel::PresetData::WritePresetFile(path, record);
        browser.UpdatePresetInDatabase(record.id, path, 0, true);
        return Ondrel::NormalizePresetPath(path, true);
    }
    // A playlist of `songs` songs of `perSong` copies of the source preset.
    void Fill(const std::string& name, int songs, int perSong)
    {
        OJ::PlaylistFile file(name, "Orvex V3", &browser, &browser.GetModel(), true, false);
        for (int song = 0; song < songs; ++song) {
            // Presets are added to a song by its name, so each name must be unique within the
            // playlist: two songs give "Song 1" and "Song 2".
            const std::string songName = "Song " + std::to_string(song + 1);
            file.AddSong(songName, -1);
            for (int entry = 0; entry < perSong; ++entry)
                file.AddPresetToSong(preset, songName, -1);
        }
        file.Save(true);
        // The playlist was written through a separate PlaylistFile, so the controller has to
        // reload before it can be asked for it by name.
        playlists->ReloadPlaylists();
    }

    // The order of these members matters. The browser's database path comes from the folder, so
    // the folder is built first; in destruction the controller goes before the browser it points
    // to, and the folder goes last.
    TemporaryFolder folder;
    OJ::PresetBrowserController browser;
    std::unique_ptr<OJ::PlaylistController> playlists;
    std::string preset;
};

void BM_SetPlaylistOfFiftySongsOfTwentyPresets(benchmark::State& state)
{
    BenchPlaylists bench;
    // 50 songs of 20 presets make 1000 entries; the smoke run has 2 of 2, so 4.
    bench.Fill("Big", BenchmarkFigure(50, 2), BenchmarkFigure(20, 2));
    for (auto _ : state) {
        bench.playlists->SetPlaylist("Big");
        benchmark::DoNotOptimize(bench.playlists->GetItems().size());
        state.PauseTiming();
        // Closes the playlist outside the timing, so that the next iteration opens it again
        // instead of selecting the one already open.
        bench.playlists->SetPlaylist("");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetPlaylistOfFiftySongsOfTwentyPresets)->Unit(benchmark::kMillisecond);

void BM_PasteTwentyPresets(benchmark::State& state)
{
    BenchPlaylists bench;
    bench.Fill("Source", 1, 20);
    bench.playlists->SetPlaylist("Source");
    std::set<int> all;
    for (int item = 1; item <= 20; ++item)
        all.insert(item);
    // Copied once, before the timing; every iteration pastes this same set of items 1 to 20.
    bench.playlists->CopyItems(all);
    int target = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name each time, "Target 1" first, gives every paste a playlist with one empty song
        // rather than one filled by an earlier paste.
        const std::string name = "Target " + std::to_string(++target);
        bench.Fill(name, 1, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.playlists->PasteCopiedElements(-2, name));
    }
}
BENCHMARK(BM_PasteTwentyPresets)->Unit(benchmark::kMillisecond);

void BM_MovePlaylistAmongFifty(benchmark::State& state)
{
    BenchPlaylists bench;
    const int count = BenchmarkFigure(50, 3);
    for (int playlist = 0; playlist < count; ++playlist)
        bench.Fill("P" + std::to_string(playlist), 1, 2);
    // Moves whichever playlist is first to the last place, so the next iteration again has a move
    // to make without a reset.
    for (auto _ : state)
        bench.playlists->MovePlaylist(0, count - 1);
}
BENCHMARK(BM_MovePlaylistAmongFifty)->Unit(benchmark::kMillisecond);

void BM_ExportPlaylistOfTwoHundredPresets(benchmark::State& state)
{
    BenchPlaylists bench;
    // 10 songs of 20 presets give the 200 entries, and 4 in the smoke run.
    bench.Fill("Live", BenchmarkFigure(10, 2), BenchmarkFigure(20, 2));
    const std::string archive = bench.folder.Path() + "/Live.oplst";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.playlists->Export("Live", archive, "Live"));
}
BENCHMARK(BM_ExportPlaylistOfTwoHundredPresets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(5, 1));

void BM_ImportPlaylistOfTwoHundredPresets(benchmark::State& state)
{
    BenchPlaylists bench;
    bench.Fill("Live", BenchmarkFigure(10, 2), BenchmarkFigure(20, 2));
    const std::string archive = bench.folder.Path() + "/Live.oplst";
    // The archive is made once, untimed. "Live" itself stays in the library, so the imports run
    // beside the playlist they came from.
    bench.playlists->Export("Live", archive, "Live");
    for (auto _ : state) {
        bool result = false;
        // The callback writes to a local of this iteration, so the loop must not move on before
        // the import has finished; the polling below sees to that.
        bench.playlists->Import(archive, [&result](bool ok) { result = ok; });
        // The sleep counts towards the measured real time, so the end of an import may be noticed
        // 200 microseconds or more late.
        while (!bench.playlists->PollImport())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!result)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(BM_ImportPlaylistOfTwoHundredPresets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(5, 1));

} // namespace
