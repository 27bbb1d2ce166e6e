#include "DenormalFlush.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <xmmintrin.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {
void SetReferenceTone(EngineHarness& harness, bool on)
{
    harness.Event().mSelector = on ? 1 : 0;
    harness.Send(ReferenceTone);
}

void SetPan(EngineHarness& harness, float pan)
{
    harness.Event().mAmounts[0] = 0.0f;
    harness.Event().mAmounts[1] = 0.0f;
    harness.Event().mAmounts[2] = pan;
    harness.Send(MixerSettings);
}

int CountRisingZeroCrossings(const std::vector<float>& samples, size_t from)
{
    int crossings = 0;
    for (size_t i = from + 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ? 1 : 0;
    return crossings;
}
} // namespace

TEST(SynthEngineRender, NewEngineRendersSilence)
{
    EngineHarness harness;
    harness.Render(20);
    EXPECT_EQ(Peak(harness.Left()), 0.0f);
    EXPECT_EQ(Peak(harness.Right()), 0.0f);
}

TEST(SynthEngineRender, ReferenceToneIs440HzAtAQuarterTimesPanAndMaster)
{
    EngineHarness harness;
    SetReferenceTone(harness, true);
    const int blocks = 1003; // about one second
    harness.Render(blocks);
    const size_t settled = 44100 / 10; // after the fade-in
    EXPECT_NEAR(Peak(harness.Left(), settled), 0.125f, 0.002f);
    EXPECT_NEAR(Peak(harness.Right(), settled), 0.125f, 0.002f);
    const double seconds = static_cast<double>(harness.Left().size() - settled) / 44100.0;
    EXPECT_NEAR(CountRisingZeroCrossings(harness.Left(), settled) / seconds, 440.0, 2.0);
    // Out of silence the pan and master gains stand at their values at once: the first block is whole.
    EXPECT_NEAR(Peak(std::vector<float>(harness.Left().begin(), harness.Left().begin() + 44)), 0.125f, 0.01f);
}

TEST(SynthEngineRender, PanAndMasterVolume)
{
    EngineHarness harness;
    SetReferenceTone(harness, true);
    SetPan(harness, 0.0f);
    harness.Render(200);
    EXPECT_NEAR(Peak(harness.Left(), 4400), 0.25f, 0.003f);
    EXPECT_LT(Peak(harness.Right(), 4400), 1e-4f);

    harness.Event().mFine = 1.0f;
    harness.Event().mLevel = -6.0206f; // half
    harness.Send(MasterTuneVolume);
    const size_t before = harness.Left().size();
    harness.Render(200);
    // The gain moves smoothly: no sample jumps by more than one 10 ms step allows.
    float largestStep = 0.0f;
    for (size_t i = before; i < before + 441; ++i)
        largestStep = std::max(largestStep, std::fabs(std::fabs(harness.Left()[i]) - std::fabs(harness.Left()[i - 1])));
    EXPECT_LT(largestStep, 0.02f);
    EXPECT_NEAR(Peak(harness.Left(), before + 4400), 0.125f, 0.002f);
}

// While nothing sounds a new master volume or pan is nothing to glide over: the first sound after
// the silence (here the reference tone) comes at the new gains from its first block.
TEST(SynthEngineRender, AfterSilenceNewGainsHoldFromTheFirstBlock)
{
    EngineHarness harness;
    harness.Render(10);
    SetPan(harness, 0.0f);
    harness.Event().mFine = 1.0f;
    harness.Event().mLevel = -6.0206f; // half
    harness.Send(MasterTuneVolume);
    harness.Render(10);
    EXPECT_EQ(Peak(harness.Left()), 0.0f);
    const size_t before = harness.Left().size();
    SetReferenceTone(harness, true);
    harness.Render(2);
    // The tone's first block: a quarter, panned left, at half volume.
    EXPECT_NEAR(Peak(harness.Left(), before), 0.125f, 0.002f);
    EXPECT_LT(Peak(harness.Right(), before), 1e-4f);
}

TEST(SynthEngineRender, DcBlockerTimeConstantIsAbout27msAtEveryRate)
{
    for (const float rate : {44100.0f, 96000.0f}) {
        EngineHarness harness(rate);
        ConstantJack offset(1.0f);
        harness.Engine().InputSlots(SynthEngine::kInputMixerDirect)[0] = offset.Jack();
        harness.Render(static_cast<int>(0.12 * rate / kBlockLength));
        // After the pan fade-in the left output decays as 0.5 * e^(-t/tau).
        const std::vector<float>& left = harness.Left();
        const auto at = [&](double seconds) { return left[static_cast<size_t>(seconds * rate)]; };
        const double ms = 1000.0 * 0.05 / std::log(at(0.05) / at(0.1));
        EXPECT_NEAR(ms, 27.1, 2.0) << rate;
    }
}

TEST(SynthEngineRender, MixerInputsPlayThroughTheirAmounts)
{
    EngineHarness harness;
    ConstantJack first(1.0f);
    ConstantJack second(1.0f);
    SynthEngine& engine = harness.Engine();
    // Input 2 alone plays also when input 1 has an amount but no cable.
    engine.InputSlots(SynthEngine::kInputMixer2)[0] = second.Jack();
    harness.Event().mAmounts[0] = 0.5f;
    harness.Event().mAmounts[1] = 0.25f;
    harness.Event().mAmounts[2] = 0.5f;
    harness.Send(MixerSettings);
    harness.Render(1);
    EXPECT_GT(Peak(harness.Left()), 0.0f);
    // With both cabled the levels glide to 0.5 + 0.25.
    engine.InputSlots(SynthEngine::kInputMixer1)[0] = first.Jack();
    harness.Render(100);
    EXPECT_NEAR(harness.Engine().GetVoices().mixerLevel1[0], 0.5f, 1e-3f);
    EXPECT_NEAR(harness.Engine().GetVoices().mixerLevel2[0], 0.25f, 1e-3f);
}

TEST(SynthEngineRender, OutputInputReplacesThePannedSignal)
{
    EngineHarness harness;
    SetReferenceTone(harness, true);
    ConstantJack level(0.3f);
    harness.Engine().InputSlots(SynthEngine::kInputLeftOutput)[0] = level.Jack();
    harness.Render(10);
    EXPECT_FLOAT_EQ(harness.Left().back(), 0.3f);
    EXPECT_NE(harness.Right().back(), 0.3f);
}

// The engine renders with denormals flushed to zero (tails then end in exact
// zeros) and hands the caller's floating-point mode back after every block,
// whichever mode the caller had.
TEST(SynthEngineRender, FlushesDenormalsOnlyWhileItRenders)
{
    const unsigned saved = _mm_getcsr();
    volatile float tiny = 1e-38f;
    volatile float scale = 1e-3f;
    {
        const DenormalFlush flush;
        EXPECT_EQ(0.0f, tiny * scale);
    }
    EXPECT_NE(0.0f, tiny * scale);
    EngineHarness harness;
    SetReferenceTone(harness, true);
    for (const unsigned mode : {saved & ~0x8040u, saved | 0x8040u}) {
        _mm_setcsr(mode);
        harness.Render(3);
        EXPECT_EQ(mode, _mm_getcsr());
    }
    _mm_setcsr(saved);
    EXPECT_GT(Peak(harness.Left()), 0.01f); // the tone fading in
}
