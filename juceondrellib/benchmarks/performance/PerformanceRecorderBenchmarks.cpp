// The performance recorder: the audio thread's push, one recorder pass over a
// full queue with statistics, a report of a long recording, and what the
// recorder thread costs while nothing is recorded.
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/PerformanceManagersThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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


namespace {

// The task of this process whose name is name, or 0.
long FindThread(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return std::stol(task.path().filename().string());
    }
    return 0;
}

// The time the task has run on a CPU, in nanoseconds (the scheduler's own account).
std::uint64_t RunNanoseconds(long task)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(task) + "/schedstat");
    std::uint64_t nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds;
}

// One instance's recorder thread, idle (it wakes every millisecond): its CPU
// time over the wall time of each iteration, as a percentage of one core.
void BM_RecorderThreadIdleShareOfACore(benchmark::State& state)
{
    PerformanceManagerImpl recorder;
    // The thread names itself once it runs.
    long thread = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((thread = FindThread(PerformanceManagersThread::kThreadName)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (thread == 0) {
        state.SkipWithError("no recorder thread");
        return;
    }
    double share = 0.0;
    for (auto _ : state) {
        const std::uint64_t before = RunNanoseconds(thread);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        share = 100.0 * static_cast<double>(RunNanoseconds(thread) - before) / wall;
    }
    state.counters["core_percent"] = share;
}
BENCHMARK(BM_RecorderThreadIdleShareOfACore)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
