// The processor host's audio path (host-to-engine conversion with a reversed
// linked member, the handler, engine-to-host conversion with two feedback
// streams that a display thread drains, at three sample rates) allocates
// nothing once warmed up, with logging off. The executable's operator new
// counts the audio thread's allocations.
#include "AllocationCounter.h"
#include "HostProcessDataFakes.h"
#include "NoOpEngine.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "ParamsTestRecords.h"
#include "ProcessHostFakes.h"

#include "log/CLog.h"

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <atomic>
#include <thread>

namespace {

using namespace Ondrel::WrapperLib;
using Ondrel::Processor::ProcessorMidiEvent;

TEST(ProcessHostAllocation, CounterSeesTheCallingThreadsAllocations)
{
    // An explicit call: not elided.
    EXPECT_EQ(CountThreadAllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);
}

TEST(ProcessHostAllocation, TenThousandBlocksAfterWarmUpAllocateNothing)
{
    CSingleton<CLog>::DestroyInstance(); // logging off
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
    FakeProcessHostController controller(5, true);
    ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(5);
    for (uint32_t index = 0; index < 8; ++index) {
        ParameterDescriptor record = ParamsTestRecords::Named("Param" + std::to_string(index));
        record.mProcessorParamName = record.mName;
        record.mProcessorInstance = 0;
        ParamsTestRecords::Append(table, std::move(record), false);
        table.SetDescriptorPlugInsBinding(index, std::nullopt, index);
    }
    // A reversed member of a linked group: the host's changes reach Param0 as the complement.
    ParameterDescriptor mirror = ParamsTestRecords::Named("Mirror");
    mirror.mProcessorTarget = ProcessorTarget::kNotSent;
    mirror.mProcessorInstance = 0;
    const uint32_t mirrorIndex = ParamsTestRecords::Append(table, std::move(mirror), false);
    table.SetReverseMasterId(mirrorIndex, 0);
    controller.mReserved[{0, 0}] = 1000;
    controller.mReservedInternal[{5, 0}] = 0x80000000u;

    NoOpFactory factory;
    PlugInHandler handler("No-op", 5, &factory, nullptr);
    ASSERT_TRUE(handler.Init(false));
    float rate = 48000.0f;
    ASSERT_TRUE(handler.SetUpProcessing(&rate));
    ProcessDataManager manager;
    manager.SetUp(&controller, nullptr);
    manager.RefreshSlotParameters(0);
    ProcessDataWithBuffers data;
    FakeHostBlock host(256);
    for (int16_t note = 0; note < 4; ++note)
        host.events.AddNoteOn(0, static_cast<int16_t>(60 + note), 0.8f, note * 10);
    host.changes.mQueues.emplace_back(1, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.2}, {100, 0.4}});
    host.changes.mQueues.emplace_back(3, std::vector<std::pair<Steinberg::int32, double>>{{50, 0.9}});
    host.changes.mQueues.emplace_back(mirrorIndex, std::vector<std::pair<Steinberg::int32, double>>{{20, 0.3}});
    host.outputEvents.mEvents.reserve(64);
    std::array<uint8_t, 64> bytes{};
    std::array<Ondrel::Processor::OutputDataParameter, 2> engineData{{{2, bytes.size(), bytes.data()},
                                                                       {4, bytes.size(), bytes.data()}}};
    SlotQueues& queues = manager.GetQueues(0);
    // Two feedback streams, sized by the processing set-up, drained by a display's reader thread.
    manager.ResizeFeedbackBuffers(0, 2);
    manager.SetFeedbackSampleRate(0, 44100.0f);
    std::array<std::array<float, 256>, 2> feedback{};
    std::array<float*, 2> feedbackStreams{feedback[0].data(), feedback[1].data()};

    auto audioBlock = [&] {
        queues.mParamInputQueue.Push({5, 2, 0.3f});
        queues.mGuiMidiQueue.Push({ProcessorMidiEvent::Pack(0x90, 70, 90), 0, 3});
        uint32_t state = 0;
        manager.SetUpOndrelProcessData(&host.data, data, 0, &handler, true);
        manager.SetUpMidi(&host.data, data, 0, &handler, state);
        handler.Process(data);
        data.mOutputParameterChanges.mCount = 2;
        data.mOutputParameterChanges.mRecords[0] = {1, 0, 0.5f};
        data.mOutputParameterChanges.mRecords[1] = {3, 0, 0.25f};
        data.mOutputDataParameters.mRecords = engineData.data();
        data.mOutputDataParameters.mCount = 2;
        data.mOutputMidiEvents.mCount = 1;
        data.mOutputMidiEvents.mRecords[0] = {ProcessorMidiEvent::Pack(0xE0, 0, 64), 0, 0};
        data.mFeedbackCount = 2;
        data.mFeedback = feedbackStreams.data();
        manager.TearDownOndrelProcessData(data, &host.data, 0, &handler, true);
    };
    // The message side's share: drain what the audio side queued.
    auto messageSide = [&] {
        while (OutputDataMessage* message = queues.mMessageOutputQueue.Front()) {
            manager.ReleaseOutputMessage(0, *message);
            queues.mMessageOutputQueue.PopFront();
        }
        queues.mParamOutputQueue.DropAll();
        queues.mDataReturnQueue.DropAll();
        // The output manager's worker drains its rings after each wake-up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((!controller.mOutputMidi.GetEngineOutputQueue().Empty()
                || !controller.mOutputMidi.GetMidiForwardQueue().Empty())
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        host.outputEvents.mEvents.clear();
    };
    for (int block = 0; block < 100; ++block) {
        audioBlock();
        messageSide();
    }
    std::atomic<bool> stop{false};
    std::atomic<size_t> drained{0};
    std::atomic<bool> reading{false};
    std::thread display([&] {
        std::array<float, 512> out{};
        while (!stop.load()) {
            for (auto& buffer : manager.GetFeedbackBuffers(0))
                drained += buffer->Read(out.data(), out.size());
            reading.store(true);
        }
    });
    // The display reads before the blocks run beside it (a loaded machine may start it late).
    const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!reading.load() && std::chrono::steady_clock::now() < started)
        std::this_thread::yield();
    if (!reading.load()) {
        stop = true;
        display.join();
        FAIL() << "the display never read";
    }
    long total = 0;
    // The rate changes between blocks, as the processing set-up does while the host is not processing.
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        manager.SetFeedbackSampleRate(0, rate);
        for (int block = 0; block < 3400; ++block) {
            total += CountThreadAllocationsDuring(audioBlock);
            messageSide();
        }
    }
    stop = true;
    display.join();
    EXPECT_EQ(total, 0);
    EXPECT_GT(drained.load(), 0u);
    EXPECT_FALSE(manager.IsOverflowing(0));
}

} // namespace
