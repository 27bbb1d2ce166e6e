// The performance recorder: the audio thread's push, one recorder pass over a
// full queue with statistics, and a report of a long recording.
#include "Performance/PerformanceManagerImpl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Ondrel::JuceOndrelLib::Performance;
using Passes = PerformanceManagerImpl::Passes;
constexpr std::size_t kQueue = IPerformanceManager::kQueueCapacity;

ProcessStatistics Block()
{
    ProcessStatistics record;
    record.mProcessMilliseconds = 1.25f;
    record.mLaneMicrosecondsPerFrame[0] = 0.5f;
    record.mFrameCount = 512;
    record.mSampleRate = 48000.0f;
    return record;
}

// Per push: a full queue's worth per iteration, drained outside the timing.
void BM_PushProcessStatistics(benchmark::State& state)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    const ProcessStatistics record = Block();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kQueue; ++i)
            benchmark::DoNotOptimize(recorder.PushProcessStatistics(record));
        state.PauseTiming();
        recorder.ProcessPendingRecords();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kQueue));
}
BENCHMARK(BM_PushProcessStatistics);

// One pass moving 4096 audio and 4096 render records, then the statistics.
void BM_RecorderPassWithStatistics(benchmark::State& state)
{
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.SetStatisticsEnabled(true);
    const ProcessStatistics record = Block();
    const FrameStatistics frame{16, 4, 0, 1, 2, 0.5f, 0};
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < kQueue; ++i) {
            recorder.PushProcessStatistics(record);
            recorder.RecordFrameStatistics(frame);
        }
        state.ResumeTiming();
        recorder.ProcessPendingRecords();
        recorder.UpdateStatistics();
    }
}
BENCHMARK(BM_RecorderPassWithStatistics)->Unit(benchmark::kMicrosecond);

// A report of a recording holding 100,000 audio and 100,000 render records.
void BM_DumpToFileOf100000Records(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("perf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    PerformanceManagerImpl recorder(Passes::kManualPasses);
    recorder.StartRecording("bench");
    const ProcessStatistics record = Block();
    const FrameStatistics frame{16, 4, 0, 1, 2, 0.5f, 0};
    for (std::size_t done = 0; done < 100000; done += 1000) {
        for (int i = 0; i < 1000; ++i) {
            recorder.PushProcessStatistics(record);
            recorder.RecordFrameStatistics(frame);
        }
        recorder.ProcessPendingRecords();
    }
    recorder.StopRecording();
    for (auto _ : state)
        recorder.DumpToFile("perflog.json", DumpOptions{});
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "perflog.json"));
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DumpToFileOf100000Records)->Unit(benchmark::kMillisecond);

} // namespace

