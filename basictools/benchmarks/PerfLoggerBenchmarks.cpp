#include "log/PerfLogger.h"
#include "log/PerfLoggerChannel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// A channel of an enabled logger that never reports (the figures stay in memory).
struct QuietChannel {
    explicit QuietChannel(bool enabled, const char* histogram = nullptr)
    {
        setenv("PERF_LOGGER", enabled ? "1" : "0", 1);
        if (histogram != nullptr) {
            setenv("PERF_HISTO", histogram, 1);
            setenv("PERF_HISTO_MIN", "0us", 1);
            setenv("PERF_HISTO_MAX", "100us", 1);
        } else {
            unsetenv("PERF_HISTO");
        }
        reference = std::make_unique<CRefCountedSingleton<Ondrel::PerfLogger>::Ref>();
        Ondrel::PerfLogger::GetInstance()->SetReportPeriod(std::chrono::milliseconds(0));
        channel = std::make_unique<Ondrel::PerfLoggerChannel>(std::vector<std::string>{"dsp", "voices"}, 1);
    }
    std::unique_ptr<CRefCountedSingleton<Ondrel::PerfLogger>::Ref> reference;
    std::unique_ptr<Ondrel::PerfLoggerChannel> channel;
};

} // namespace

// Cost of one recorded value on the audio thread, in ns per measure.
static void BM_PerfAddMeasureDuration(benchmark::State& state)
{
    QuietChannel quiet(true);
    int64_t value = 1000;
    for (auto _ : state) {
        quiet.channel->AddMeasure(1, value);
        value = (value + 7919) & 0xffff;
    }
}
BENCHMARK(BM_PerfAddMeasureDuration);

static void BM_PerfAddMeasureFractionWithHistogram(benchmark::State& state)
{
    QuietChannel quiet(true, "dsp");
    quiet.channel->SetReferenceDuration(0, 1000000);
    int64_t value = 1000;
    for (auto _ : state) {
        quiet.channel->AddMeasure(0, value);
        value = (value + 7919) & 0xfffff;
    }
}
BENCHMARK(BM_PerfAddMeasureFractionWithHistogram);

static void BM_PerfAddMeasureDisabled(benchmark::State& state)
{
    QuietChannel quiet(false);
    for (auto _ : state)
        quiet.channel->AddMeasure(0, 1000);
}
BENCHMARK(BM_PerfAddMeasureDisabled);

// A whole timed measure: time-stamp counter at the start and the end, conversion, record.
static void BM_PerfStartFinish(benchmark::State& state)
{
    QuietChannel quiet(true);
    for (auto _ : state) {
        quiet.channel->Start(1);
        quiet.channel->Finish(1);
    }
}
BENCHMARK(BM_PerfStartFinish);
