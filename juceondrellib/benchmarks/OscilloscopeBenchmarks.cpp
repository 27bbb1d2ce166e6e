// One oscilloscope tick at 44.1 kHz: about 882 samples copied from the
// stream record, the trigger search and the resampling to 600 columns.
#include "UIBuilderTestSupport.h"
#include "graphics/FeedbackStreamBuffer.h"
#include "widgets/displays/Oscilloscope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Ondrel::JuceOndrelLib;

namespace {

std::vector<char> Blob(const void* data, std::size_t size)
{
    std::vector<char> blob(size);
    std::memcpy(blob.data(), data, size);
    return blob;
}

void BM_OscilloscopeTick(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the scope and its timer.
    const juce::ScopedJuceInitialiser_GUI juce;
    FeedbackStreamBuffer record;
    record.SetSampleRate(44100.0f);
    // The stream parameter's data is the address of the record, not its samples: Blob copies the
    // bytes of this pointer. The record must therefore outlive the scope, which its earlier
    // declaration ensures.
    const FeedbackStreamBuffer* pointer = &record;
    const float frequencies[2] = {220.0f, 0.0f};
    OrvexTest::FakeParameterTable table;
    OrvexTest::FakeParameter stream{"Stream"};
    stream.data = Blob(&pointer, sizeof(pointer));
    OrvexTest::FakeParameter list{"Freqs"};
    list.data = Blob(frequencies, sizeof(frequencies));
    table.mParameters = {stream, list};
    Oscilloscope scope("Scope", &table, {0, 1});
    scope.setSize(600, 200);
    scope.LayoutChildren();
    int64_t now = 1'000'000'000;
    // The scope reads its time from now, which moves only in feed.
    scope.SetClock([&now] { return now; });
    scope.SetShowingProbe([] { return true; });
    scope.UpdateViewFromModel(1);
    scope.UpdateViewFromModel(0);
    // From here on, ticks come only from the direct timerCallback calls below.
    scope.stopTimer();
    std::vector<float> block(882);
    // The phase runs on across blocks, so the sine has no jump at their borders, although 882
    // samples hold 4.4 periods of 220 Hz.
    long phase = 0;
    const auto feed = [&] {
        for (float& sample : block)
            sample = 0.7f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(phase++) / 44100.0f);
        record.Write(block.data(), block.size());
        // 882 samples at 44,100 Hz last 20 ms, here in nanoseconds.
        now += 20'000'000;
    };
    // Eight blocks put 7056 samples, or 160 ms, into the record before timing.
    for (int warm = 0; warm < 8; ++warm) {
        feed();
        scope.timerCallback();
    }
    // Leaves the warm-up's pictures out of the ratio below, where 1 means one picture per tick.
    const int before = scope.GetPictureCount();
    for (auto _ : state) {
        state.PauseTiming();
        feed();
        state.ResumeTiming();
        scope.timerCallback();
    }
    state.counters["pictures_per_tick"] =
        static_cast<double>(scope.GetPictureCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OscilloscopeTick)->Unit(benchmark::kMicrosecond);

} // namespace
