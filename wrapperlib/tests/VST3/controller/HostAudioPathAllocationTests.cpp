// The processor host's audio path (handler and re-blocker) allocates nothing:
// global allocations made while host blocks are processed are counted.
#include "AllocationCounter.h"
#include "NoOpEngine.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Ondrel::WrapperLib;

// Set-up, buffers and records are made outside the counted lambda, so only allocations made during
// Process can fail the test.
TEST(HostAudioPath, ProcessAllocatesNothing)
{
    NoOpFactory factory;
    PlugInHandler handler("No-op", 5, &factory, nullptr);
    ASSERT_TRUE(handler.Init(false));
    float rate = 48000.0f;
    ASSERT_TRUE(handler.SetUpProcessing(&rate));

    // One handler, set up once, takes all three block lengths in turn, from 16 frames to one short
    // of 4096.
    for (const uint32_t frames : {16u, 441u, 4095u}) {
        ProcessDataWithBuffers host;
        std::vector<float> left(frames), right(frames);
        float* outputs[2] = {left.data(), right.data()};
        host.mOutputs = outputs;
        host.mOutputCount = 2;
        host.mFrameCount = frames;
        // Each id adds a point at the first frame and one at the last: 128 parameter records and
        // 64 MIDI events per block.
        for (uint32_t id = 0; id < 64; ++id) {
            host.mParameterChanges.mRecords[host.mParameterChanges.mCount++] = ParameterPacket{id, 0, 0.0f};
            host.mParameterChanges.mRecords[host.mParameterChanges.mCount++] =
                ParameterPacket{id, static_cast<int32_t>(frames - 1), 1.0f};
            // The modulo keeps offsets inside the block: at 16 frames, id 17 lands on frame 1.
            host.mMidiEvents.mRecords[host.mMidiEvents.mCount++] =
                Ondrel::Processor::ProcessorMidiEvent{0x90, static_cast<int32_t>(id % frames), 0};
        }
        // Eight calls, so an allocation that only a later call makes is counted too.
        EXPECT_EQ(CountAllocationsDuring([&] {
                      for (int call = 0; call < 8; ++call)
                          handler.Process(host);
                  }),
                  0)
            << frames << "-frame host blocks";
    }
}

} // namespace
