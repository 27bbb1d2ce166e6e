// One oscilloscope tick at 44.1 kHz (about 882 samples copied from the
// stream record, the trigger search and the resampling to 600 columns), and a
// feedback tracer's update with 100 floats and its vertex build, and a stream
// tracer's tick of 3 new columns and its full recompute of 400 columns.
#include "UIBuilderTestSupport.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/scopes/FeedbackTracer.h"
#include "widgets/scopes/Oscilloscope.h"
#include "widgets/scopes/StreamFeedbackTracer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Ondrel::JuceOndrelLib;

namespace {

// Copies the object's bytes as they lie in memory, so a float array becomes four bytes per value.
// Given the address of a pointer, it stores the pointer itself and not what it points to, so the
// pointee has to outlive whoever reads the blob.
std::vector<char> Blob(const void* data, std::size_t size)
{
    std::vector<char> blob(size);
    std::memcpy(blob.data(), data, size);
    return blob;
}

void BM_OscilloscopeTick(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the component and its timer.
    const juce::ScopedJuceInitialiser_GUI juce;
    FeedbackStreamBuffer record;
    record.SetSampleRate(44100.0f);
    // The stream parameter carries this address, not samples. The record is declared before the
    // scope and therefore outlives it, and later writes to it need no new parameter data.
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
    // The scope reads time from the local counter, which moves only in feed, so the ticks do not
    // depend on how fast the machine runs.
    scope.SetClock([&now] { return now; });
    scope.SetShowingProbe([] { return true; });
    // The frequencies are delivered before the stream, so the view has them by the time it gets
    // the record's address.
    scope.UpdateViewFromModel(1);
    scope.UpdateViewFromModel(0);
    // From here on the only ticks are the explicit timerCallback calls below.
    scope.stopTimer();
    std::vector<float> block(882);
    long phase = 0;
    // Writes one tick's worth of sound and moves the clock by the same span: 882 / 44100 = 0.02 s,
    // or 20,000,000 ns. Both numbers have to change together. The phase runs on between blocks, so
    // the sine has no jump; a block holds 220 * 0.02 = 4.4 periods and the next one starts at
    // another point of the wave.
    const auto feed = [&] {
        for (float& sample : block)
            sample = 0.7f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(phase++) / 44100.0f);
        record.Write(block.data(), block.size());
        now += 20'000'000;
    };
    // Eight untimed ticks put 7056 samples, 160 ms of sound, into the record before measuring.
    for (int warm = 0; warm < 8; ++warm) {
        feed();
        scope.timerCallback();
    }
    // Taken after the warm-up, so that its pictures do not count in the ratio below.
    const int before = scope.GetPictureCount();
    for (auto _ : state) {
        // Computing the sines and writing them is kept out of the measured time.
        state.PauseTiming();
        feed();
        state.ResumeTiming();
        scope.timerCallback();
    }
    // A value of 1 means one new picture per tick on average, 0.5 one picture for every two ticks.
    state.counters["pictures_per_tick"] =
        static_cast<double>(scope.GetPictureCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OscilloscopeTick)->Unit(benchmark::kMicrosecond);

// A tracer of 400 pixels over a 400-sample history, already full, fed a moving sine.
struct TracerBench {
    // The parameter starts with 400 zero bytes, the size of the 100 floats that Feed sends. Eight
    // feeds then pass 800 values through the 400-sample history, twice its length. The loop
    // counter hides the member of the same name here, but Feed still uses the member.
    TracerBench()
    {
        OrvexTest::FakeParameter fb{"Fb"};
        fb.data.assign(400, 0);
        table.mParameters = {fb};
        FeedbackTracer::Options options;
        options.historySize = 400;
        tracer = std::make_unique<FeedbackTracer>("Tracer", &table, 0, options);
        tracer->setSize(400, 100);
        for (int block = 0; block < 8; ++block)
            Feed();
    }
    // Takes the path of a host update: the controller gets the new bytes first, then the tracer is
    // told to read parameter 0. The values stay between 0.1 and 0.9. The cast to a reference
    // throws std::bad_cast if the table hands out another controller type.
    void Feed()
    {
        for (float& value : block)
            value = 0.5f + 0.4f * std::sin(static_cast<float>(phase++) * 0.02f);
        auto& controller = dynamic_cast<OrvexTest::FakeController&>(tracer->GetParameterController(0));
        controller.SetDataFromHost(Blob(block.data(), block.size() * sizeof(float)));
        tracer->UpdateViewFromModel(0);
    }
    // Member order matters: JUCE is set up before the tracer and shut down after it, and the table
    // outlives the tracer that points to it. The block and phase below have initialisers, so they
    // are ready when the constructor body calls Feed.
    const juce::ScopedJuceInitialiser_GUI juce;
    OrvexTest::FakeParameterTable table;
    std::unique_ptr<FeedbackTracer> tracer;
    std::vector<float> block = std::vector<float>(100);
    long phase = 0;
};

void BM_FeedbackTracerUpdate(benchmark::State& state)
{
    TracerBench bench;
    // The measured time includes generating the 100 sines and copying them into the blob, not just
    // the tracer's own work.
    for (auto _ : state)
        bench.Feed();
}
BENCHMARK(BM_FeedbackTracerUpdate)->Unit(benchmark::kMicrosecond);

void BM_FeedbackTracerVertices(benchmark::State& state)
{
    TracerBench bench;
    std::vector<float> vertices;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.tracer->BuildVertices(400.0f, 100.0f, vertices));
    // One more call outside the timed loop, just to report the count.
    state.counters["vertices"] = static_cast<double>(bench.tracer->BuildVertices(400.0f, 100.0f, vertices));
}
BENCHMARK(BM_FeedbackTracerVertices)->Unit(benchmark::kMicrosecond);

// 3 s at 48000 Hz over 400 pixels (360 samples a column), one audio and one value stream.
struct StreamBench {
    // The parameters hold the addresses of this object's own two records, so a copied or moved
    // bench would leave the tracer reading the old ones. Parameters 0 and 1 of the table match the
    // ids and the order of the names passed to the tracer. The closing ComputeColumns keeps the
    // first computation out of the timed loops.
    StreamBench()
    {
        for (FeedbackStreamBuffer* record : {&audio, &value})
            record->SetSampleRate(48000.0f);
        const FeedbackStreamBuffer* a = &audio;
        const FeedbackStreamBuffer* v = &value;
        OrvexTest::FakeParameter pa{"A"};
        pa.data = Blob(&a, sizeof(a));
        OrvexTest::FakeParameter pv{"V"};
        pv.data = Blob(&v, sizeof(v));
        table.mParameters = {pa, pv};
        DeclarativeUI::ParamAttributesWithExpectedNames params{{}, {"AudioStream0", "ValStream0"}, {0, 1}, &table};
        tracer = std::make_unique<StreamFeedbackTracer>("Streams", &table, std::move(params), 3.0f, 1, 1,
                                                         std::vector<DeclarativeUI::ParamId>{0, 1},
                                                         std::vector<std::string>{"AudioStream0", "ValStream0"});
        tracer->setSize(400, 100);
        tracer->LayoutChildren();
        tracer->UpdateViewFromModel(0);
        tracer->UpdateViewFromModel(1);
        tracer->ComputeColumns();
    }
    // Gives both streams the same 1080 samples, which at 360 samples a column makes 3 new columns.
    void Write()
    {
        for (float& sample : block)
            sample = 0.6f * std::sin(static_cast<float>(phase++) * 0.01f);
        audio.Write(block.data(), block.size());
        value.Write(block.data(), block.size());
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    OrvexTest::FakeParameterTable table;
    FeedbackStreamBuffer audio;
    FeedbackStreamBuffer value;
    std::unique_ptr<StreamFeedbackTracer> tracer;
    std::vector<float> block = std::vector<float>(1080);
    long phase = 0;
};

void BM_StreamTracerTick(benchmark::State& state)
{
    StreamBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Write();
        state.ResumeTiming();
        // The streams are consumed before the columns are computed, so that the samples just
        // written can show in the same tick.
        bench.tracer->ConsumeStreams();
        bench.tracer->ComputeColumns();
    }
}
BENCHMARK(BM_StreamTracerTick)->Unit(benchmark::kMicrosecond);

void BM_StreamTracerFullRecompute(benchmark::State& state)
{
    StreamBench bench;
    // Written and consumed once before the loop, so every pass recomputes from the same samples.
    bench.Write();
    bench.tracer->ConsumeStreams();
    for (auto _ : state) {
        state.PauseTiming();
        bench.tracer->ClearDisplayBuffers(); // marks every column new
        state.ResumeTiming();
        bench.tracer->ComputeColumns();
    }
}
BENCHMARK(BM_StreamTracerFullRecompute)->Unit(benchmark::kMicrosecond);

} // namespace
