// The processor host's per-block work: a no-op engine of interface version 9
// driven through the handler and the re-blocker, over host block sizes,
// automated parameters and MIDI events per host block.
#include "../tests/NoOpEngine.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Ondrel::WrapperLib;

// Fills one host block before the loop and hands that same block to the handler in every pass, so
// allocation and set-up stay out of the measured time.
void HostBlock(benchmark::State& state)
{
    const auto frames = static_cast<uint32_t>(state.range(0));
    const auto parameters = static_cast<uint32_t>(state.range(1));
    const auto midiEvents = static_cast<uint32_t>(state.range(2));

    NoOpFactory factory;
    PlugInHandler handler("No-op", 5, &factory, nullptr);
    handler.Init(false);
    float rate = 48000.0f;
    handler.SetUpProcessing(&rate);

    ProcessDataWithBuffers host;
    // These vectors own the samples; the pointer arrays below and the host block only refer to
    // them, so none may be resized or go away before the loop ends.
    std::vector<float> left(frames), right(frames), auxLeft(frames), auxRight(frames);
    float* outputs[2] = {left.data(), right.data()};
    float* aux[2] = {auxLeft.data(), auxRight.data()};
    host.mOutputs = outputs;
    host.mOutputCount = 2;
    host.mAuxInputs = aux;
    host.mAuxCount = 2;
    host.mFrameCount = frames;
    // Each automated parameter ramps across the host block.
    for (uint32_t id = 0; id < parameters; ++id) {
        // Two points per parameter: with 64 frames they sit at offsets 0 and 63, and 256
        // parameters take 512 records. The records are grouped by parameter, not sorted by offset.
        host.mParameterChanges.mRecords[host.mParameterChanges.mCount++] = ParameterPacket{id, 0, 0.0f};
        host.mParameterChanges.mRecords[host.mParameterChanges.mCount++] =
            ParameterPacket{id, static_cast<int32_t>(frames - 1), 1.0f};
    }
    // Integer division spreads the offsets: 64 events over 441 frames put event 1 at 6, and over
    // 16 frames four events share a frame. With no events the body, and so the division, is not
    // reached.
    for (uint32_t i = 0; i < midiEvents; ++i)
        host.mMidiEvents.mRecords[host.mMidiEvents.mCount++] =
            Ondrel::Processor::ProcessorMidiEvent{0x90, static_cast<int32_t>(i * frames / midiEvents), 0};

    for (auto _ : state) {
        // Emptied so that a pass does not start with the records of the one before.
        host.mOutputParameterChanges.mCount = 0;
        benchmark::DoNotOptimize(handler.Process(host));
    }
    state.SetItemsProcessed(state.iterations() * frames);
    // The rate is inverted into time per frame: 51,200 frames in 1 ms give about 19.5 ns.
    state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(HostBlock)
    ->ArgNames({"frames", "params", "midi"})
    ->ArgsProduct({{16, 64, 441, 512, 4096}, {0, 16, 256}, {0, 64}});

} // namespace
