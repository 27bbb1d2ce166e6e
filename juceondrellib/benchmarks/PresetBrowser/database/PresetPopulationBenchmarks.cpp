// Population of 10,000 generated preset files in 40 banks into an empty
// database, then the same population with nothing changed; and how long the
// message thread waits for the database while the browser controller fills
// it on its worker thread.
#include "BenchmarkSmokeRun.h"
#include "PresetFolderFill.h"
#include "PresetListQuery.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <string>
#include <vector>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::PresetBrowserModel;
using Ondrel::JuceOndrelLib::PresetPopulation;

constexpr int kBanks = 40;
// The smoke run shows that each runs, over banks of a few presets.
const int kPresetsPerBank = BenchmarkFigure(250, 5);

// The generated files, written once for every benchmark of this file.
const TemporaryFolder& PresetFiles()
{
    static const auto folder = [] {
        auto made = std::make_unique<TemporaryFolder>();
        PresetFolderFill::WriteBanks(made->Path(), kBanks, kPresetsPerBank);
        return made;
    }();
    return *folder;
}

void Populate(const std::string& root)
{
    PresetBrowserModel model(root + "/db.db3");
    model.EnsureSchema();
    PresetPopulation::Settings settings;
    settings.dataRoot = root;
    settings.ownInstrumentName = "Orvex V3";
    settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
    std::atomic<bool> stop{false};
    PresetPopulation(model, settings, stop).Run();
}

void RemoveDatabase(const std::string& root)
{
    for (const char* file : {"/db.db3", "/db.db3-wal", "/db.db3-shm"})
        std::filesystem::remove(root + file);
}

void BM_PopulationOfTenThousandNewFiles(benchmark::State& state)
{
    const std::string root = PresetFiles().Path();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(root);
        state.ResumeTiming();
        Populate(root);
    }
}
BENCHMARK(BM_PopulationOfTenThousandNewFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PopulationWithNothingChanged(benchmark::State& state)
{
    const std::string root = PresetFiles().Path();
    Populate(root);
    for (auto _ : state)
        Populate(root);
}
BENCHMARK(BM_PopulationWithNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(1);

// A "presets.featured.xml" of 200,000 items (the first two existing, the
// rest marked ignorable) over the 10,000 files: only its first items count.
void BM_LoadingAHugeFeaturedList(benchmark::State& state)
{
    const std::string root = PresetFiles().Path();
    Populate(root);
    std::string items = "<item path=\"/Orvex V3/Factory/Bank 0/Preset 0\"/>"
                        "<item path=\"/Orvex V3/Factory/Bank 1/Preset 0\"/>";
    for (int i = 0; i < 200000; ++i)
        items += "<item path=\"/Orvex V3/Factory/Bank 0/M" + std::to_string(i) + "\" ignore-not-existing=\"1\"/>";
    const std::string file = root + "/Orvex V3/presets.featured.xml";
    std::ofstream(file, std::ios::binary) << "<rootnode>" << items << "</rootnode>";
    PresetBrowserModel model(root + "/db.db3");
    PresetPopulation::Settings settings;
    settings.dataRoot = root;
    settings.ownInstrumentName = "Orvex V3";
    settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
    std::atomic<bool> stop{false};
    PresetPopulation population(model, settings, stop);
    for (auto _ : state)
        population.LoadFeatured();
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadingAHugeFeaturedList)->Unit(benchmark::kMillisecond);

// A GUI file that names the instrument 100,000 times: the browser controller
// adds it once.
void BM_RepeatedInstrumentNames(benchmark::State& state)
{
    const TemporaryFolder folder;
    const std::vector<std::string> names(100000, "Orvex V3");
    for (auto _ : state) {
        Ondrel::JuceOndrelLib::PresetBrowserController browser(folder.Path() + "/db.db3", nullptr, names);
        benchmark::DoNotOptimize(browser.GetInstrumentNames());
    }
}
BENCHMARK(BM_RepeatedInstrumentNames)->Unit(benchmark::kMillisecond);

constexpr int kPlaylists = 100;
constexpr int kEntriesPerPlaylist = 20;

// The same files plus 100 playlists of 20 entries (one song each), populated
// through a browser controller that owns the playlists.
const TemporaryFolder& PresetFilesWithPlaylists()
{
    static const auto folder = [] {
        auto made = std::make_unique<TemporaryFolder>();
        PresetFolderFill::WriteBanks(made->Path(), kBanks, kPresetsPerBank);
        for (int playlist = 0; playlist < kPlaylists; ++playlist)
            for (int entry = 0; entry < kEntriesPerPlaylist; ++entry) {
                PresetData record;
                record.id.name = "Entry " + std::to_string(entry);
                record.id.bank = "User";
                record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
                record.id.playlistPreset = 1;
                record.parameters = {{"CUTOFF", 0.5F}};
                char uuid[20];
                std::snprintf(uuid, sizeof uuid, "%04x-%04x-0000-0000", playlist, entry);
                const std::string path = made->Path() + "/Orvex V3/Playlists/Set " + std::to_string(playlist) +
                                         "/Song/" + uuid + "/" + record.id.name;
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                PresetData::WritePresetFile(path, record);
            }
        return made;
    }();
    return *folder;
}

void BM_PopulationOfTenThousandNewFilesAndPlaylists(benchmark::State& state)
{
    const std::string root = PresetFilesWithPlaylists().Path();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(root);
        state.ResumeTiming();
        Ondrel::JuceOndrelLib::PresetBrowserController browser(root + "/db.db3", nullptr, {"Orvex V3"});
        browser.SetPlaylistController(
            std::make_unique<Ondrel::JuceOndrelLib::PlaylistController>(nullptr, &browser, true));
        PresetPopulation::Settings settings;
        settings.dataRoot = browser.GetModel().GetDataRoot();
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        settings.legacyResourcesFolder = root + "/no resources";
        std::atomic<bool> stop{false};
        PresetPopulation population(browser.GetModel(), settings, stop);
        population.SetController(&browser);
        population.Run();
    }
}
BENCHMARK(BM_PopulationOfTenThousandNewFilesAndPlaylists)->Unit(benchmark::kMillisecond)->Iterations(1);

// The browser controller fills a new database on its worker thread while the
// message thread reads the status row and runs a result-list query every
// 50 ms: the longest of those waits, and the statements that found the
// database busy (the goal: none).
void BM_MessageThreadWaitDuringPopulation(benchmark::State& state)
{
    using Ondrel::JuceOndrelLib::Database;
    using Clock = std::chrono::steady_clock;
    const std::string root = PresetFiles().Path();
    double longestMs = 0;
    double longestStatusMs = 0;
    double aloneMs = 0;
    int busy = 0;
    int reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(root);
        state.ResumeTiming();
        Ondrel::JuceOndrelLib::PresetBrowserController browser(root + "/db.db3", nullptr, {"Orvex V3"});
        browser.Initialize(true, true, false);
        PresetBrowserModel& model = browser.GetModel();
        const auto query = PresetListQuery::Compose(model.Settings());
        while (browser.IsPopulating()) {
            const auto start = Clock::now();
            std::string value;
            uint64_t time = 0;
            const int status = model.GetStatus("DBUpdate", value, time);
            longestStatusMs =
                std::max(longestStatusMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            Database::TextRows rows;
            const int list = model.GetDatabase().execute(query, Database::RowsToTextList, &rows);
            longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            busy += (status == 5 || status == 6 ? 1 : 0) + (list == 5 || list == 6 ? 1 : 0);
            ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            browser.timerCallback(0);
        }
        // The same query on the filled database with no writer: its own cost.
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            Database::TextRows rows;
            model.GetDatabase().execute(query, Database::RowsToTextList, &rows);
            aloneMs = std::max(aloneMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["list_alone_ms"] = aloneMs;
    state.counters["longest_wait_ms"] = longestMs;
    state.counters["longest_status_ms"] = longestStatusMs;
    state.counters["busy_results"] = busy;
    state.counters["reads"] = reads;
}
BENCHMARK(BM_MessageThreadWaitDuringPopulation)->Unit(benchmark::kMillisecond)->Iterations(1);

// A large user library as users have it: 20,000 user presets of about 8 KB each (157 MB) in
// 80 banks, written once (two banks in CTest's smoke run).
const int kUserBanks = BenchmarkFigure(80, 2);
constexpr int kUserPresetsPerBank = 250;
constexpr int kParametersPerPreset = 330;

const TemporaryFolder& UserLibrary()
{
    static const auto folder = [] {
        auto made = std::make_unique<TemporaryFolder>();
        for (int bank = 0; bank < kUserBanks; ++bank) {
            PresetData record = PresetFolderFill::UserRecord("User Bank " + std::to_string(bank));
            for (int parameter = 0; parameter < kParametersPerPreset; ++parameter)
                record.parameters["PARAMETER_" + std::to_string(parameter)] = 0.001F * static_cast<float>(parameter);
            const std::string folder = made->Path() + "/Orvex V3/User/" + record.id.bank;
            std::filesystem::create_directories(folder);
            for (int preset = 0; preset < kUserPresetsPerBank; ++preset) {
                record.id.name = "User Preset " + std::to_string(preset);
                std::ofstream(folder + "/" + record.id.name, std::ios::binary) << Ondrel::PresetArchive::Write(record);
            }
        }
        return made;
    }();
    return *folder;
}

// The first scan of that library into a new database, on the browser controller's worker
// thread as at a first start: how long until every preset is listed.
void BM_FirstScanOfTwentyThousandUserPresets(benchmark::State& state)
{
    const std::string root = UserLibrary().Path();
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/Orvex V3"))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(root);
        state.ResumeTiming();
        Ondrel::JuceOndrelLib::PresetBrowserController browser(root + "/db.db3", nullptr, {"Orvex V3"});
        browser.Initialize(true, true, false);
        while (browser.IsPopulating()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            browser.timerCallback(0);
        }
    }
    state.counters["library_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_FirstScanOfTwentyThousandUserPresets)->Unit(benchmark::kMillisecond)->Iterations(1);

// The release of an instance a second into that first scan: how long the stop takes (the
// scan ends at the file it reads).
void BM_ReleaseDuringTheFirstScanOfTwentyThousandUserPresets(benchmark::State& state)
{
    const std::string root = UserLibrary().Path();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(root);
        auto browser = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            root + "/db.db3", nullptr, std::vector<std::string>{"Orvex V3"});
        browser->Initialize(true, true, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(BenchmarkFigure(1000, 50)));
        state.ResumeTiming();
        browser.reset();
    }
}
BENCHMARK(BM_ReleaseDuringTheFirstScanOfTwentyThousandUserPresets)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Catalogue look-ups that the population and the browser make per preset: a
// full name by id, an id by full name (a linear scan that builds the full
// names it compares: the last entry and an unknown text are its worst cases),
// and a position in a flat list of 50 ids.
namespace {

void BM_GetFullName(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Ondrel::InstrumentCatalogue::GetFullName(Ondrel::InstrumentCatalogue::kOwnInstrumentId, true));
}
BENCHMARK(BM_GetFullName);

void BM_GetIdFromFullNameOfTheLastEntry(benchmark::State& state)
{
    const std::string last = Ondrel::InstrumentCatalogue::GetFullName(Ondrel::InstrumentCatalogue::kEntryCount - 1, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(Ondrel::InstrumentCatalogue::GetIdFromFullName(last));
}
BENCHMARK(BM_GetIdFromFullNameOfTheLastEntry);

void BM_GetIdFromFullNameOfAnUnknownText(benchmark::State& state)
{
    const std::string unknown = "No Such Instrument V9";
    for (auto _ : state)
        benchmark::DoNotOptimize(Ondrel::InstrumentCatalogue::GetIdFromFullName(unknown));
}
BENCHMARK(BM_GetIdFromFullNameOfAnUnknownText);

void BM_GetFlatVariationOverFiftyIds(benchmark::State& state)
{
    std::vector<std::string> ids;
    for (uint32_t id = 1; id <= 50; ++id)
        ids.push_back(std::to_string(id * 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ondrel::InstrumentCatalogue::GetFlatVariation(ids, 100, 0));
}
BENCHMARK(BM_GetFlatVariationOverFiftyIds);

} // namespace
