// The samples share's costs: loading a 60-second stereo file at 48 kHz into a
// memory slot (goal below 100 ms), the sample loader's length test of a
// 10-minute file, which opens it without reading (goal below 5 ms), and the
// stored form of a sample reference written and read back (goal below 10 µs).
#include "BenchmarkSmokeRun.h"
#include "NewSampleBrowserTestSupport.h"
#include "SampleMemoryTestSupport.h"
#include "Samples/SoundFileFixtures.h"
#include "TemporaryFolder.h"

#include "Samples/ISamplesManager.h"
#include "widgets/buttons/SampleLoader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::JuceOndrelLib::SampleLoader;

// 16-bit files, written once per run (a second in the smoke run).
struct SampleFiles {
    SampleFiles()
    {
        const int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        stereo = SoundFileFixtures::WriteSoundFile(folder.Path() + "/stereo60.wav", 2, 48000,
                                                   BenchmarkFigure<int64_t>(60, 1) * 48000, format);
        tenMinutes = SoundFileFixtures::WriteSoundFile(folder.Path() + "/mono600.wav", 1, 44100,
                                                       BenchmarkFigure<int64_t>(600, 1) * 44100, format);
    }
    TemporaryFolder folder;
    std::string stereo;
    std::string tenMinutes;
};

SampleFiles& Files()
{
    static SampleFiles files;
    return files;
}

void BM_SampleMemory_LoadSixtySecondStereo48k(benchmark::State& state)
{
    const std::string& path = Files().stereo;
    FakeParameterTable table;
    table.mParameters.push_back(DataParameter("Sample", 256));
    std::memcpy(table.mParameters[0].data.data(), path.c_str(), path.size() + 1);
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    auto memory = MakeOneSlotMemory(shared, table, "bench", 0);
    for (auto _ : state) {
        memory->UpdateViewFromModel(0); // every update reloads
        benchmark::DoNotOptimize(memory->GetSampleData(0)->mChannel1.data());
    }
    state.counters["frames"] = static_cast<double>(memory->GetSampleData(0)->mFrameCount);
}
BENCHMARK(BM_SampleMemory_LoadSixtySecondStereo48k)->Unit(benchmark::kMillisecond);

void BM_SampleLoader_LengthTestOfATenMinuteFile(benchmark::State& state)
{
    const std::string& path = Files().tenMinutes;
    SampleBench bench;
    bench.mParameters = SampleParameters();
    bench.MustBuildWithPopup("<sampleloader title='L' x='0' y='0' w='40' h='20' param='S1' max-duration='700000'/>");
    SampleLoader& loader = bench.Get<SampleLoader>("L");
    bool taken = true;
    for (auto _ : state)
        taken = loader.LoadSampleChecked(path) && taken;
    if (!taken)
        state.SkipWithError("the file was refused");
}
BENCHMARK(BM_SampleLoader_LengthTestOfATenMinuteFile)->Unit(benchmark::kMicrosecond);

void BM_AudioSample_SerializeAndRead(benchmark::State& state)
{
    const ISamplesManager::AudioSample sample("Factory/Drums/Kick 01.wav", 0, 3);
    for (auto _ : state) {
        const ISamplesManager::AudioSample back =
            ISamplesManager::DeserializeAudioSample(ISamplesManager::SerializeAudioSample(sample));
        benchmark::DoNotOptimize(back.mFolderIndex);
    }
    if (!(ISamplesManager::DeserializeAudioSample(ISamplesManager::SerializeAudioSample(sample)) == sample))
        state.SkipWithError("the record did not come back");
    state.counters["bytes"] = static_cast<double>(ISamplesManager::SerializeAudioSample(sample).size());
}
BENCHMARK(BM_AudioSample_SerializeAndRead)->Unit(benchmark::kMicrosecond);

} // namespace
