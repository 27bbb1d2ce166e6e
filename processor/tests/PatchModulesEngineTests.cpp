// The output effects and the small patch modules inside the engine, driven
// through the processor's parameters as a host drives them.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

constexpr uint32_t kReferenceTone = 176;
constexpr uint32_t kEffectsFlap = 260;
constexpr uint32_t kDelayDryWet = 91;
constexpr uint32_t kChorusDryWet = 88;

float Cable(int64_t source) { return static_cast<float>(source + 2) / 64.0f; }

// Plays the 440 Hz reference tone, then stops it; returns the samples
// rendered after it stopped.
std::vector<float> ToneThenSilence(PatchedProcessor& processor)
{
    processor.Set(kReferenceTone, 1.0f);
    processor.Render(40);
    processor.Set(kReferenceTone, 0.0f);
    return processor.Render(40);
}

TEST(PatchModulesEngine, DelayEchoesTheMixAfterItStops)
{
    PatchedProcessor quiet;
    const double dry = PatchedProcessor::Rms(ToneThenSilence(quiet));

    PatchedProcessor processor;
    processor.Set(kEffectsFlap, 1.0f);
    processor.Set(136, 0.1f); // 20 ms
    processor.Set(137, 0.1f);
    processor.Set(kDelayDryWet, 0.5f);
    EXPECT_EQ(1, processor.Engine().GetSettings().delayOn);
    // Times glide from their start of one second: about 2.5 s to settle near 20 ms.
    processor.Render(2500);
    const double wet = PatchedProcessor::Rms(ToneThenSilence(processor));
    EXPECT_GT(wet, 20.0 * dry);
}

TEST(PatchModulesEngine, ChorusSpreadsTheMixToBothSides)
{
    PatchedProcessor processor;
    processor.Set(kEffectsFlap, 1.0f);
    processor.Set(kChorusDryWet, 1.0f);
    processor.Set(87, 1.0f); // full depth
    EXPECT_EQ(1, processor.Engine().GetSettings().chorusOn);
    processor.Set(kReferenceTone, 1.0f);
    double difference = 0.0;
    double level = 0.0;
    for (int b = 0; b < 200; ++b) {
        float left[kBlockLength] = {};
        float right[kBlockLength] = {};
        float* outputs[2] = {left, right};
        processor->ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        for (int64_t k = 0; k < kBlockLength; ++k) {
            ASSERT_TRUE(std::isfinite(left[k]) && std::isfinite(right[k]));
            difference += std::fabs(left[k] - right[k]);
            level += std::fabs(left[k]);
        }
    }
    EXPECT_GT(difference, 0.1 * level);
}

TEST(PatchModulesEngine, RingModulatorSoundsThroughTheMixerInBothModes)
{
    PatchedProcessor processor;
    processor.Set(52, 1.0f); // both amounts up: the normalled inputs connect
    processor.Set(53, 1.0f);
    processor.Set(209, Cable(26)); // ring output into mixer input 1
    processor.Set(46, 1.0f);
    const RingModulator& ring = processor.Engine().Modules().ringModulator;
    EXPECT_EQ(1, ring.frame.inUse);
    EXPECT_NE(nullptr, ring.input1[0]);
    EXPECT_NE(nullptr, ring.input2[0]);
    processor.NoteOn(60);
    for (float hq : {0.0f, 1.0f}) {
        processor.Set(128, hq);
        EXPECT_EQ(hq != 0.0f ? 1 : 0, ring.highQuality);
        const std::vector<float> out = processor.Render(100);
        for (float x : out)
            ASSERT_TRUE(std::isfinite(x));
        EXPECT_GT(PatchedProcessor::Rms(out, 50 * kBlockLength), 0.001) << hq;
    }
    processor.Set(209, 0.0f); // cable removed: the module stops and clears once
    processor.Render(2);
    EXPECT_EQ(0, ring.frame.inUse);
    EXPECT_EQ(0.0f, ring.output[0].samples[0]);
}

TEST(PatchModulesEngine, TrackingPositionAndActivityReadBack)
{
    PatchedProcessor processor;
    std::vector<float> ramp(255);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 254.0f;
    int32_t bytes = 1020;
    ASSERT_TRUE(processor->SetParameterData(256, ramp.data(), &bytes));
    processor.Set(78, 0.0f); // no free-running motion: the curve's centre
    processor.Set(74, 0.0f); // the shortest smoothing
    EXPECT_EQ(0.0f, processor.Get(287));
    processor.Set(210, Cable(35)); // tracking generator 1 into mixer input 2
    processor.Render(4);
    EXPECT_EQ(1.0f, processor.Get(287));
    EXPECT_EQ(0.0f, processor.Get(288));
    EXPECT_FLOAT_EQ(2.0f * 127.0f / 254.0f + 99.0f, processor.Get(283)); // forwards, at the centre
    EXPECT_NEAR(0.5f, processor.Engine().Modules().tracking[0].output[0].samples[kBlockLength - 1], 1e-5f);
}

TEST(PatchModulesEngine, SampleHoldClockFollowsTheRateKnob)
{
    PatchedProcessor processor;
    processor.Set(142, 1.0f); // free running
    processor.Set(57, 0.5f);  // 5 Hz
    const SampleAndHold& sh = processor.Engine().Modules().sampleHold;
    EXPECT_FLOAT_EQ(10.0f, sh.rate);
    EXPECT_FLOAT_EQ(4410.0f, sh.togglePeriod);
    processor.Set(142, 0.0f); // synchronised: 120 bpm, division 2 from the same knob
    EXPECT_FLOAT_EQ(4.0f, sh.rate);
}

TEST(PatchModulesEngine, SampleRateChangeKeepsTheEffectLinesInPlace)
{
    PatchedProcessor processor;
    const SynthEngine& engine = processor.Engine();
    const float* delayLine = engine.Modules().delay.left.samples.get();
    const float* chorusLine = engine.Modules().chorus.line1.samples.get();
    float rate = 96000.0f;
    ASSERT_TRUE(processor->SetSampleRate(&rate));
    EXPECT_EQ(delayLine, engine.Modules().delay.left.samples.get());
    EXPECT_EQ(chorusLine, engine.Modules().chorus.line1.samples.get());
    EXPECT_EQ(288960, engine.Modules().delay.left.n);
    EXPECT_EQ(96000, engine.Modules().chorus.line1.n);
    EXPECT_FLOAT_EQ(960.0f, engine.Modules().follower.frame.timeBase);
}

} // namespace
