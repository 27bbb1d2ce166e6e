// The samples manager's hot paths: resolving a reference across all sample
// folders, normalising a path, reloading every slot after a preset load, and
// importing a preset with its carried sample files.
#include "SamplesTestSupport.h"

#include "Actions/SampleExportHelper.h"
#include "Preset/data/PresetData.h"
#include "Samples/SamplePaths.h"

#include <benchmark/benchmark.h>

namespace {

using namespace SamplesTest;
using Ondrel::JuceOndrelLib::ISamplesManager;

// Adds no sample folders itself; the benchmark below registers the extra ones through the manager.
std::string ManyFoldersNode(int slots)
{
    return ManagerNode(slots);
}

void BM_ResolveSamplePathInTheLastOfSixteenFolders(benchmark::State& state)
{
    SamplerFolders folders;
    auto manager = MakeManager(ManyFoldersNode(1), std::make_shared<FakeParamHost::State>());
    TemporaryFolder extra;
    // Registers fifteen folders, folder1 to folder15, on top of what the manager was made with.
    for (int folder = 1; folder < 16; ++folder) {
        const std::string path = extra.Path() + "/folder" + std::to_string(folder);
        std::filesystem::create_directories(path);
        int index = -1;
        manager->AddSamplesFolder(path, index);
    }
    // The file is written to the folder registered last and to none of the other fourteen, so a
    // search in order of registration misses in each of those first.
    WriteWav(extra.Path() + "/folder15/Drums/Kick.wav");
    const ISamplesManager::AudioSample sample("Drums/Kick.wav", 0, 0);
    std::string fullPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->ResolveSamplePath(sample, fullPath));
    // Holds the result of the last iteration. A wrong path is reported as an error, so the time of
    // a failed lookup does not pass for a valid figure.
    if (fullPath != extra.Path() + "/folder15/Drums/Kick.wav")
        state.SkipWithError("not resolved in the last folder");
}
BENCHMARK(BM_ResolveSamplePathInTheLastOfSixteenFolders)->Unit(benchmark::kMicrosecond);

void BM_LexicallyNormalOf200Characters(benchmark::State& state)
{
    std::string path = "/Users/someone/Music/Samples";
    // Each piece adds 18 characters with one "." to drop and one "Sub/.." pair to cancel, leaving
    // /Bank/Kit. From 28 characters, nine pieces reach 190 and end the loop.
    while (path.size() < 190)
        path += "/Bank/./Sub/../Kit";
    path = path.substr(0, 196) + "/a.wav";
    for (auto _ : state)
        benchmark::DoNotOptimize(Ondrel::JuceOndrelLib::SamplePaths::LexicallyNormal(path));
}
BENCHMARK(BM_LexicallyNormalOf200Characters)->Unit(benchmark::kMicrosecond);

void BM_ReloadAllSamplesOf64Slots(benchmark::State& state)
{
    SamplerFolders folders;
    auto host = std::make_shared<FakeParamHost::State>();
    auto manager = MakeManager(ManagerNode(64), host);
    // Slots count from 1, so their references go to ids 1001 to 1064. Each slot has a file of its
    // own on disk.
    for (unsigned slot = 1; slot <= 64; ++slot) {
        const std::string relative = "User/Bank/Sample" + std::to_string(slot) + ".wav";
        WriteWav(folders.Root() + "/" + relative);
        host->data[1000 + slot] =
            ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(relative, 0, 0));
    }
    for (auto _ : state) {
        manager->ReloadAllSamples();
        // Keeps the fake host's record of writes from growing with the iteration count. It runs
        // inside the timed part.
        host->writes.clear();
    }
    // Checks the last slot, 64, at id 2064. The setup above fills ids 1001 to 1064, so this entry
    // is not one of its own.
    if (host->data[2064].empty())
        state.SkipWithError("slots not loaded");
}
BENCHMARK(BM_ReloadAllSamplesOf64Slots)->Unit(benchmark::kMillisecond);

void BM_ImportPresetWithEightCarriedFiles(benchmark::State& state)
{
    TemporaryFolder root;
    Ondrel::WrapperLib::SampleExportHelper helper;
    helper.mRootFolder = root.Path();
    Ondrel::PresetData preset;
    preset.id.bank = "Imported";
    std::vector<Ondrel::FileToImport> carried;
    for (int slot = 0; slot < 8; ++slot) {
        const std::string key = "S" + std::to_string(slot);
        const std::string path = "User/Imported/Sample" + std::to_string(slot) + ".wav";
        // The same key names the parameter in the helper and in the preset, and the same path
        // appears in the reference and in the carried file; a mismatch would break the link
        // between them.
        helper.mSampleParamNames.push_back(key);
        preset.textParameters[key] = ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(path, 0, 0));
        // Each file is 100 KiB of one letter, slot 0 "a" to slot 7 "h", so the "z" filling below
        // differs from all of them.
        carried.push_back({path, std::string(100 * 1024, static_cast<char>('a' + slot))});
        // Half the destinations hold the same bytes already, half differ: both collision paths run.
        root.WriteFile(path, slot % 2 == 0 ? carried.back().data : std::string(100 * 1024, 'z'));
    }
    for (auto _ : state) {
        // Fresh copies give each import the original references and files, even if the call
        // changes its arguments. Copying the 800 KiB of file data counts in the measured time.
        Ondrel::PresetData working = preset;
        std::vector<Ondrel::FileToImport> files = carried;
        Ondrel::WrapperLib::ImportPresetSamples(working, files, helper, "");
        benchmark::DoNotOptimize(files.size());
    }
}
BENCHMARK(BM_ImportPresetWithEightCarriedFiles)->Unit(benchmark::kMillisecond);

} // namespace
