// The playlist row readers over 10,000 result rows of the fourteen entry
// columns, as the database hands them over, with the browser's availability
// test asked for each.
#include "TemporaryFolder.h"

#include "PresetBrowser/playlists/PlaylistRowReaders.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

constexpr int kRows = 10000;

void BM_PlaylistRowReaders_PresetRows10000(benchmark::State& state)
{
    TemporaryFolder folder;
    OJ::PresetBrowserController browser(folder.Path() + "/db.db3", nullptr, {"Orvex V3"});
    // Every row's texts made once: the benchmark measures the reading.
    std::vector<std::array<std::string, 14>> texts(kRows);
    for (int row = 0; row < kRows; ++row)
        texts[static_cast<size_t>(row)] = {std::to_string(row % 20), "Preset " + std::to_string(row),
                                           "/presets/Orvex V3/Playlists/Set/Song/" + std::to_string(row) + "/Pad",
                                           "Keys", "Electric Piano", "5", std::to_string(row / 20),
                                           "Song " + std::to_string(row / 20), "uuid-" + std::to_string(row), "",
                                           "", "3.1.0", "", ""};
    std::vector<std::array<char*, 14>> columns(kRows);
    for (int row = 0; row < kRows; ++row)
        for (size_t column = 0; column < 14; ++column)
            columns[static_cast<size_t>(row)][column] = texts[static_cast<size_t>(row)][column].data();
    for (auto _ : state) {
        std::vector<OJ::PlaylistPresetEntry> entries;
        OJ::PlaylistRowReaders::PresetRows rows{&browser, entries};
        for (auto& row : columns)
            OJ::PlaylistRowReaders::ReadPresetRow(&rows, 14, row.data(), nullptr);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_PlaylistRowReaders_PresetRows10000)->Unit(benchmark::kMillisecond);

} // namespace
