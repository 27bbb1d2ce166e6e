// The process data manager's conversions at their queue limits: a host block
// that takes 16384 queued parameter values, and the tear-down of 512 output
// values and 256 output data blocks.
#include "../tests/HostProcessDataFakes.h"
#include "../tests/NoOpEngine.h"
#include "../tests/ParamsTestRecords.h"
#include "../tests/ProcessHostFakes.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include "log/CLog.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace Ondrel::WrapperLib;

// Instrument 5 with 300 parameters bound to the no-op engine's indices.
struct ConversionBench {
    // The handler takes the address of factory, so factory has to stay declared before it: members
    // are built in declaration order and destroyed in reverse.
    ConversionBench() : handler("No-op", 5, &factory, nullptr), host(256)
    {
        CSingleton<CLog>::DestroyInstance();
        // Drops a table left by earlier code in the process, so the appends below start at
        // position 0 and the loop index matches the record's position.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        controller = std::make_unique<FakeProcessHostController>(5);
        ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
        for (uint32_t index = 0; index < NoOpProcessor::kParameters; ++index) {
            ParameterDescriptor record = ParamsTestRecords::Named("Param" + std::to_string(index));
            record.mProcessorInstance = 0;
            ParamsTestRecords::Append(table, std::move(record), false);
            // Position and engine index are the same number: Param7 sits at position 7 and is
            // bound to engine index 7.
            table.SetDescriptorPlugInsBinding(index, std::nullopt, index);
        }
        handler.Init(false);
        float rate = 48000.0f;
        handler.SetUpProcessing(&rate);
        manager = std::make_unique<ProcessDataManager>();
        manager->SetUp(controller.get(), nullptr);
    }
    ~ConversionBench()
    {
        // The manager holds a raw pointer to the controller, so it goes first. Resetting both
        // here, rather than leaving it to the members' own destruction, lets the descriptor table
        // go after them.
        manager.reset();
        controller.reset();
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
    }

    NoOpFactory factory;
    PlugInHandler handler;
    std::unique_ptr<FakeProcessHostController> controller;
    std::unique_ptr<ProcessDataManager> manager;
    ProcessDataWithBuffers data;
    FakeHostBlock host;
};

void SetUpWith16384QueuedValues(benchmark::State& state)
{
    ConversionBench bench;
    auto& queue = bench.manager->GetQueues(0).mParamInputQueue;
    for (auto _ : state) {
        state.PauseTiming();
        // Refills the queue to capacity outside the timed part. The modulo spreads the values over
        // the parameters: with 300 of them, value 300 goes to index 0 again, and 16384 values give
        // indices 0 to 183 one value more than the rest.
        for (uint32_t n = 0; n < SlotQueues::kParamInputCapacity; ++n)
            queue.Push({5, static_cast<int32_t>(n % NoOpProcessor::kParameters), 0.5f});
        state.ResumeTiming();
        bench.manager->SetUpOndrelProcessData(&bench.host.data, bench.data, 0, &bench.handler, true);
        benchmark::DoNotOptimize(bench.data.mParameterChanges.mCount);
        state.PauseTiming();
        queue.DropAll(); // the two values left for lack of room in the block
        state.ResumeTiming();
    }
    state.counters["packets"] = bench.data.mParameterChanges.mCount;
}
BENCHMARK(SetUpWith16384QueuedValues)->Unit(benchmark::kMicrosecond);

void TearDown512ValuesAnd256DataBlocks(benchmark::State& state)
{
    ConversionBench bench;
    SlotQueues& queues = bench.manager->GetQueues(0);
    std::array<uint8_t, 64> bytes{};
    std::vector<Ondrel::Processor::OutputDataParameter> blocks(256);
    // Every block points at the same 64 bytes, which must outlive the loop below. With 256 blocks
    // and 300 parameters, no index repeats.
    for (uint32_t n = 0; n < blocks.size(); ++n)
        blocks[n] = {static_cast<int32_t>(n % NoOpProcessor::kParameters), bytes.size(), bytes.data()};
    for (auto _ : state) {
        state.PauseTiming();
        // Count and records are set again before each timed call, so every iteration converts the
        // same input whatever the previous one left in the structure. Of the 512 values, indices 0
        // to 211 occur twice.
        bench.data.mOutputParameterChanges.mCount = 512;
        for (uint32_t n = 0; n < 512; ++n)
            bench.data.mOutputParameterChanges.mRecords[n] = {n % NoOpProcessor::kParameters, 0, 0.25f};
        bench.data.mOutputDataParameters.mRecords = blocks.data();
        bench.data.mOutputDataParameters.mCount = static_cast<uint32_t>(blocks.size());
        state.ResumeTiming();
        bench.manager->TearDownOndrelProcessData(bench.data, &bench.host.data, 0, &bench.handler, true);
        state.PauseTiming();
        // Untimed emptying, so the next iteration finds room in the queue. A message is released
        // while it is still at the front, because its pointer refers to the queue's own entry and
        // must not be used after PopFront.
        while (OutputDataMessage* message = queues.mMessageOutputQueue.Front()) {
            bench.manager->ReleaseOutputMessage(0, *message);
            queues.mMessageOutputQueue.PopFront();
        }
        queues.mParamOutputQueue.DropAll();
        state.ResumeTiming();
    }
}
BENCHMARK(TearDown512ValuesAnd256DataBlocks)->Unit(benchmark::kMicrosecond);

} // namespace
