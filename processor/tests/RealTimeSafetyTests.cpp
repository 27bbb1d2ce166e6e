// The audio path allocates nothing: every global allocation made while a
// block is processed is counted (the executable's operator new counts).
#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "OrvexProcessor.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace Ondrel::Processor;

TEST(RealTimeSafety, TheCounterSeesAllocations)
{
    // Explicit calls: a new-expression paired with its delete may be elided.
    EXPECT_EQ(CountAllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);
    EXPECT_EQ(CountAllocationsDuring([] { ::operator delete[](::operator new[](16)); }), 1);
    EXPECT_EQ(CountAllocationsDuring([] { ::operator delete(::operator new(16, std::nothrow)); }), 1);
    EXPECT_EQ(CountAllocationsDuring([] { ::operator delete[](::operator new[](16, std::nothrow)); }), 1);
}

TEST(RealTimeSafety, ProcessingBlocksNotesAndTempoChangesAllocatesNothing)
{
    auto processor = std::make_unique<OrvexProcessor>();
    ASSERT_TRUE(processor->Initialize(nullptr));
    processor->SetParameterValue(176, 1.0f);
    float left[44];
    float right[44];
    float input[44] = {};
    float* outputs[2] = {left, right};
    float* inputs[2] = {input, input};
    ProcessTransport transport;

    EXPECT_EQ(CountAllocationsDuring([&] {
                  for (int block = 0; block < 2000; ++block) {
                      ProcessorMidiEvent event;
                      event.mMessage = ProcessorMidiEvent::Pack(block % 2 == 0 ? 0x90 : 0x80, 40 + block % 50, 100);
                      processor->ProcessMidiEvent(&event);
                      event.mMessage = ProcessorMidiEvent::Pack(0xA0, 40 + block % 50, 64);
                      processor->ProcessMidiEvent(&event);
                      transport.mTempo = static_cast<float>(60 + block % 200);
                      processor->ProcessBlock(inputs, outputs, 44, &transport);
                  }
              }),
              0);
}

// Every event code, the change of sample rate among them, at each rate that
// needs another step table than the engine's first (run on its own, no
// earlier test has made that table).
TEST(RealTimeSafety, EventsBetweenBlocksAllocateNothing)
{
    for (float rate : {48000.0f, 96000.0f, 44100.0f}) {
        Testing::EngineHarness harness;
        harness.Left().reserve(44 * 100);
        harness.Right().reserve(44 * 100);
        EXPECT_EQ(CountAllocationsDuring([&] {
                      for (uint32_t code = 0; code < 80; ++code) {
                          harness.Event().mSampleRate = rate;
                          harness.Event().mVoiceCount = 8;
                          harness.Send(code);
                      }
                      harness.Render(20);
                  }),
                  0)
            << rate << " Hz";
    }
}

TEST(RealTimeSafety, StateLoadsParameterChangesAndFirstCurvesAllocateNothing)
{
    auto processor = std::make_unique<OrvexProcessor>();
    ASSERT_TRUE(processor->Initialize(nullptr));
    std::vector<uint8_t> state(5288);
    uint64_t size = state.size();
    ASSERT_TRUE(processor->GetState(state.data(), &size));
    std::vector<float> curve(255, 0.5f);
    float left[44];
    float right[44];
    float* outputs[2] = {left, right};

    EXPECT_EQ(CountAllocationsDuring([&] {
                  processor->SetState(state.data(), state.size());
                  int32_t bytes = 1020;
                  for (uint32_t index = 256; index <= 259; ++index) // each generator's first curve
                      EXPECT_TRUE(processor->SetParameterData(index, curve.data(), &bytes));
                  for (float value : {0.3f, 0.9f, 0.0f, 1.0f / 64.0f})
                      for (uint32_t index = 0; index < 297; ++index) { // 297 only prepares a display text
                          processor->SetParameterValue(index, index == 295 ? 0.0f : value);
                          processor->ProcessBlock(nullptr, outputs, 44, nullptr);
                      }
              }),
              0);
}
