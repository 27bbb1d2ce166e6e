// The 5288-byte engine state through GetState and SetState, and the sound of
// the default patch once applied.
#include "ProcessorTestSupport.h"
#include "StateBlockLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

constexpr uint64_t kStateSize = 5288;

std::vector<uint8_t> StateOf(PatchedProcessor& processor)
{
    std::vector<uint8_t> state(kStateSize);
    uint64_t size = kStateSize;
    EXPECT_TRUE(processor->GetState(state.data(), &size));
    return state;
}

float FloatAt(const std::vector<uint8_t>& state, size_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, state.data() + offset, sizeof value);
    return value;
}

TEST(EngineState, SizeQueryAndWrongSizes)
{
    PatchedProcessor processor;
    uint64_t size = 0;
    EXPECT_TRUE(processor->GetState(nullptr, &size));
    EXPECT_EQ(size, kStateSize);
    std::vector<uint8_t> buffer(6000);
    for (uint64_t wrong : {uint64_t{1}, uint64_t{5287}, uint64_t{5289}, uint64_t{6000}}) {
        size = wrong;
        EXPECT_FALSE(processor->GetState(buffer.data(), &size)) << wrong;
        EXPECT_EQ(size, kStateSize);
    }
}

TEST(EngineState, DefaultBlockHoldsItsHeaderAndPatchName)
{
    PatchedProcessor processor;
    const std::vector<uint8_t> state = StateOf(processor);
    EXPECT_EQ(FloatAt(state, 0), 1.0f);
    char name[32];
    std::memcpy(name, state.data() + 4, sizeof name);
    EXPECT_STREQ(name, "Orvex2 V2.0");
    for (size_t i = 4 + std::strlen("Orvex2 V2.0"); i < 36; ++i)
        ASSERT_EQ(state[i], 0) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(state.data() + 5232), "defaut");
}

TEST(EngineState, ShortBlobChangesOnlyTheHeaderAndTheFirstSixteenSlots)
{
    PatchedProcessor processor;
    const std::vector<uint8_t> defaults = StateOf(processor);
    std::vector<uint8_t> blob(100);
    for (size_t i = 36; i < 100; i += 4) {
        const float v = 0.25f;
        std::memcpy(blob.data() + i, &v, sizeof v);
    }
    ASSERT_TRUE(processor->SetState(blob.data(), blob.size()));
    const std::vector<uint8_t> state = StateOf(processor);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(state[i], blob[i]) << i;
    // Every other byte keeps the default patch (the voice-count and sequencer
    // FM slots are re-applied from their knobs, which did not change).
    for (size_t i = 100; i < kStateSize; ++i)
        ASSERT_EQ(state[i], defaults[i]) << i;
}

TEST(EngineState, SavedStateRestoresExactly)
{
    PatchedProcessor source;
    source.Set(25, 0.3f);          // filter cutoff
    source.Set(194, 29.0f / 64.0f); // noise into the filter
    source.Set(61, 0.8f);          // LEVEL_7_VOLTAGE_PROCESSOR
    source.Set(100, 0.9f);         // a step value
    source.Set(254, 0.5f);         // voice count knob
    std::vector<float> curve(255, 0.5f);
    int32_t size = 1020;
    ASSERT_TRUE(source->SetParameterData(258, curve.data(), &size));
    const std::vector<uint8_t> saved = StateOf(source);

    PatchedProcessor restored;
    restored.Set(254, 0.5f); // the raw knobs live outside the block
    ASSERT_TRUE(restored->SetState(saved.data(), saved.size()));
    EXPECT_EQ(StateOf(restored), saved);
    EXPECT_EQ(restored.Engine().CableSource(19), 27);
}

TEST(EngineState, DefaultPatchPlaysOnceApplied)
{
    PatchedProcessor processor(false);
    processor.Set(126, 1.0f); // keyboard triggers the envelopes
    processor.NoteOn(60);
    EXPECT_EQ(PatchedProcessor::Rms(processor.Render(20)), 0.0); // nothing applied yet

    processor->SetState(nullptr, 0);
    processor.Set(126, 1.0f);
    processor.NoteOn(60);
    const std::vector<float> held = processor.Render(100);
    EXPECT_GT(PatchedProcessor::Rms(held, 50 * kBlockLength), 0.01);
    processor.NoteOff(60);
    processor.Render(2000);
    EXPECT_LT(PatchedProcessor::Rms(processor.Render(20)), 1e-5);
}

// Loading a state or resetting queues an all-notes-off; a note sent right
// after it, before any block has rendered, lands in the same block and must
// still sound, on a fresh processor and on one that was already playing.
TEST(EngineState, NoteInTheSameBlockAsTheStateLoadSounds)
{
    struct Case {
        const char* name;
        bool playingBefore;
        bool reset; // Reset instead of SetState
    };
    for (const Case& c : {Case{"fresh load", false, false}, Case{"load while playing", true, false},
                          Case{"reset while playing", true, true}}) {
        SCOPED_TRACE(c.name);
        PatchedProcessor processor(c.playingBefore);
        if (c.playingBefore) {
            processor.Set(126, 1.0f);
            processor.NoteOn(64);
            processor.Render(20);
        }
        if (c.reset)
            processor->Reset();
        else
            processor->SetState(nullptr, 0);
        processor.Set(126, 1.0f);
        processor.NoteOn(60);
        EXPECT_GT(PatchedProcessor::Rms(processor.Render(100), 50 * kBlockLength), 0.01);
    }
}

} // namespace
