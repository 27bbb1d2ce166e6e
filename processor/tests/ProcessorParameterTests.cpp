// Parameters through the processor interface: cable encoding and patching,
// voice counts, sequencer lamps, data parameters, preset loading, module
// settings and the output parameters.
#include "log/CLog.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// Parameter indices. For both cable inputs here the jack number is the index minus 178, so they
// are jacks 0 and 4.
constexpr uint32_t kInFm1Osc1 = 178;
constexpr uint32_t kInPwmOsc1 = 182;
constexpr uint32_t kAmountFm1Osc1 = 3;
constexpr uint32_t kVoiceCount = 254;
// A cable value v stands for source 64 * v - 2. So 1/64 gives -1, the jack's normal connection,
// and 0 gives -2, no cable at all.
constexpr float kNormalled = 1.0f / 64.0f;

class ProcessorParameters : public ::testing::Test {
protected:
    // Reads the source the engine really uses, with -1 for none, rather than the parameter's
    // stored value.
    int64_t Cable(int64_t jack) const { return mProcessor.Engine().CableSource(jack); }

    PatchedProcessor mProcessor;
};

TEST_F(ProcessorParameters, CableValuesAreStoredAsSourceNumbers)
{
    for (int64_t source : {0, 5, 27, 62}) {
        // Source 27 is sent as 29/64 and must read back as 27/64 + 1/32, the same 29/64. Source 62
        // lands exactly on 1.0.
        const float v = static_cast<float>(source + 2) / 64.0f;
        mProcessor.Set(kInFm1Osc1, v);
        EXPECT_EQ(Cable(0), source);
        EXPECT_FLOAT_EQ(mProcessor.Get(kInFm1Osc1), static_cast<float>(source) / 64.0f + 1.0f / 32.0f);
    }
    mProcessor.Set(kInFm1Osc1, 0.0f); // cut, although the jack's normal is 54
    EXPECT_EQ(Cable(0), -1);
    EXPECT_FLOAT_EQ(mProcessor.Get(kInFm1Osc1), -2.0f / 64.0f + 1.0f / 32.0f);
    mProcessor.Set(kInFm1Osc1, kNormalled);
    EXPECT_EQ(Cable(0), 54);
    mProcessor.Set(kInPwmOsc1, kNormalled); // jack 4 has no normal
    EXPECT_EQ(Cable(4), -1);
}

TEST_F(ProcessorParameters, AmountAtZeroKeepsTheCableOutUntilRaised)
{
    // The amount goes to zero before the cable is set, so the cable must be remembered without
    // being connected. Raising the amount then connects source 27 without setting the cable again,
    // and the noise module is enabled only from that point.
    mProcessor.Set(kAmountFm1Osc1, 0.0f);
    mProcessor.Set(kInFm1Osc1, 29.0f / 64.0f); // source 27, the noise
    EXPECT_EQ(Cable(0), -1);
    EXPECT_EQ(mProcessor.Engine().Modules().noise.enabled, 0);
    mProcessor.Set(kAmountFm1Osc1, 0.5f);
    EXPECT_EQ(Cable(0), 27);
    EXPECT_EQ(mProcessor.Engine().Modules().noise.enabled, 1);
}

TEST_F(ProcessorParameters, CableValuesOutOfRangeCut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {1.02f, 2.0f, 1e9f, nan, inf, -inf}) {
        // Restoring the normal source 54 each time proves that the -1 below comes from this value
        // and not from the previous one. The smallest case, 1.02, decodes to about 63.3, just past
        // source 62.
        mProcessor.Set(kInFm1Osc1, kNormalled);
        ASSERT_EQ(Cable(0), 54);
        mProcessor.Set(kInFm1Osc1, v);
        EXPECT_EQ(Cable(0), -1) << v;
        EXPECT_TRUE(std::isfinite(mProcessor.Get(kInFm1Osc1))) << v;
    }
    // A saved state with a source far out of range.
    std::vector<uint8_t> state(5288);
    uint64_t size = state.size();
    // Starting from a state the processor wrote itself leaves the one overwritten slot as the only
    // bad value. The load must still succeed and cut just that cable.
    ASSERT_TRUE(mProcessor->GetState(state.data(), &size));
    const float wild = 5000.0f;
    std::memcpy(state.data() + 76, &wild, sizeof wild); // the slot of IN_FM1_OSC1
    ASSERT_TRUE(mProcessor->SetState(state.data(), state.size()));
    EXPECT_EQ(Cable(0), -1);
    // No expectation follows: the note and the blocks make the audio path run with the patch just
    // loaded.
    mProcessor.NoteOn(60);
    mProcessor.Render(10);
}

TEST_F(ProcessorParameters, VoiceCountKnobMapsToOneToEightSixteenAndThirtyTwo)
{
    struct Case {
        float knob;
        int64_t voices;
        float reported;
    };
    // Knobs outside 0 to 1 are clamped, so -0.5 reports 0 and 7 reports 1. Inside the range the
    // knob's own position is reported, not one derived from the voice count.
    for (const Case c : {Case{1.0f, 32, 1.0f}, Case{0.9f, 16, 0.9f}, Case{0.0f, 1, 0.0f}, Case{0.5f, 6, 0.5f},
             Case{0.8f, 8, 0.8f}, Case{-0.5f, 1, 0.0f}, Case{7.0f, 32, 1.0f}}) {
        mProcessor.Set(kVoiceCount, c.knob);
        EXPECT_EQ(mProcessor.Engine().GetKeyboard().requestedVoiceCount, c.voices) << c.knob;
        EXPECT_FLOAT_EQ(mProcessor.Get(kVoiceCount), c.reported) << c.knob;
    }
}

TEST_F(ProcessorParameters, SequencerLampsFollowTheCurrentStep)
{
    mProcessor.Set(95, 0.7f); // SET_PAS4_SEQUENCEUR while stopped selects step 3
    std::vector<uint32_t> lit;
    // Every lamp is scanned, so an extra lit one fails the test too. Step 3 is lamp 262 + 3 = 265.
    for (uint32_t lamp = 262; lamp <= 277; ++lamp)
        if (mProcessor.Get(lamp) == 1.0f)
            lit.push_back(lamp);
    EXPECT_EQ(lit, (std::vector<uint32_t>{265}));

    // With two rows the step lights its column in both, so lamp 265 is joined by 265 + 8 = 273.
    mProcessor.Set(163, 1.0f); // two rows of eight
    lit.clear();
    for (uint32_t lamp = 262; lamp <= 277; ++lamp)
        if (mProcessor.Get(lamp) == 1.0f)
            lit.push_back(lamp);
    EXPECT_EQ(lit, (std::vector<uint32_t>{265, 273})); // SEQ_LED4 and SEQ_LED12
}

TEST_F(ProcessorParameters, CurveDataMustBe1020Bytes)
{
    struct Collector : CLog::Output {
        void Write(const std::string& line) override { text += line; }
        std::string text;
    };
    std::vector<float> curve(255, 0.25f);
    // A curve is 255 floats of 4 bytes, 1020 in all; this is one byte short.
    int32_t size = 1019;
    // The refusal is seen only through its log line, so console output must be on before stdout is
    // captured. Destroying the log afterwards keeps that setting from reaching later tests.
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mProcessor->SetParameterData(256, curve.data(), &size));
    const std::string log = testing::internal::GetCapturedStdout();
    CSingleton<CLog>::DestroyInstance();
    EXPECT_NE(log.find("Set Parameter size failed for paramId 256"), std::string::npos) << log;
    size = 1020;
    EXPECT_TRUE(mProcessor->SetParameterData(257, curve.data(), &size));
    std::vector<float> back(255);
    int32_t got = 0;
    EXPECT_TRUE(mProcessor->GetParameterData(257, back.data(), &got));
    EXPECT_EQ(got, 1020);
    EXPECT_EQ(back, curve);
    size = 256;
    // Parameter 296 accepts a null pointer with a size of 256, while 12 takes no data and is
    // refused.
    EXPECT_TRUE(mProcessor->SetParameterData(296, nullptr, &size));
    EXPECT_FALSE(mProcessor->SetParameterData(12, curve.data(), &size));
}

TEST_F(ProcessorParameters, PresetLoadingSilencesTheEngine)
{
    mProcessor.Set(126, 1.0f);
    mProcessor.NoteOn(60);
    // Sound is proved first, so the exact zero below can only come from the loading flag. Setting
    // 295 to 0.5 already counts as off.
    EXPECT_GT(PatchedProcessor::Rms(mProcessor.Render(20), 10 * kBlockLength), 1e-3);
    mProcessor.Set(295, 1.0f);
    EXPECT_TRUE(mProcessor->IsPresetLoading());
    EXPECT_EQ(PatchedProcessor::Rms(mProcessor.Render(5)), 0.0);
    mProcessor.Set(295, 0.5f);
    EXPECT_FALSE(mProcessor->IsPresetLoading());
}

TEST_F(ProcessorParameters, LeavingPresetLoadingPulsesTheSequencerReset)
{
    // The sequencer must stand away from step 0, or the reset would not show.
    mProcessor.Set(96, 0.7f); // SET_PAS5_SEQUENCEUR while stopped selects step 4
    ASSERT_EQ(mProcessor.Engine().Modules().sequencer.currentStep, 4);
    // The pulse comes even though loading was never switched on. The button reads 0 at once, but
    // the step returns to 0 only when a block is rendered.
    mProcessor.Set(295, 0.5f);
    EXPECT_EQ(mProcessor.Get(167), 0.0f); // the reset button is released again
    mProcessor.Render(1);
    EXPECT_EQ(mProcessor.Engine().Modules().sequencer.currentStep, 0);
}

TEST_F(ProcessorParameters, ModuleSettingsReachTheModules)
{
    const EngineModules& m = mProcessor.Engine().Modules();
    mProcessor.Set(54, 1.0f); // CUTOFFF_NOISE: the colour curve falls to 0
    mProcessor.Set(55, 1.0f);
    EXPECT_FLOAT_EQ(m.noise.gain, 2.0f);

    mProcessor.Set(141, 1.0f); // SYNCHRO_LFO at 120 bpm
    // 120 bpm is 2 beats per second: division 2 doubles that to 4, and division -2 halves it to 1.
    mProcessor.Set(82, 0.53f); // division 2
    EXPECT_FLOAT_EQ(m.lfo.rate, 4.0f);
    mProcessor.Set(82, 0.4f); // division -2
    EXPECT_FLOAT_EQ(m.lfo.rate, 1.0f);

    // Snapping acts on the multiplier, which must be exactly 4, while the parameter still reads
    // back as the knob was set.
    mProcessor.Set(109, 0.617f); // near the x4 detent: snapped to the amount 1/3
    EXPECT_NEAR(mProcessor.Get(109), 0.617f, 1e-6f);
    EXPECT_EQ(m.sequencer.clockMultiplier, 4.0f);

    // One switch covers both processors 3 and 4, held at indices 2 and 3.
    mProcessor.Set(129, 1.0f); // LINK_3_4_VOLTAGE_PROCESSOR
    EXPECT_EQ(m.voltageProcessor.link[2], 1);
    EXPECT_EQ(m.voltageProcessor.link[3], 1);
    mProcessor.Set(133, 1.0f); // INV_3_4_VOLTAGE_PROCESSOR
    EXPECT_EQ(m.voltageProcessor.sign[2], -1.0f);
}

TEST_F(ProcessorParameters, OutputParametersReportChangesOnly)
{
    OutputParameterChange* records = nullptr;
    // Starts at -1 so that a call which leaves the count alone cannot pass for one reporting no
    // changes.
    int32_t count = -1;
    ASSERT_TRUE(mProcessor->GetOutputParameterChanges(&records, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].mIndex, 260);
    EXPECT_EQ(records[1].mIndex, 261);
    EXPECT_EQ(records[1].mValue, 1.0f);
    // The first call consumed the pending changes, so an immediate second one finds none.
    ASSERT_TRUE(mProcessor->GetOutputParameterChanges(&records, &count));
    EXPECT_EQ(count, 0);
    mProcessor.Set(260, 1.0f);
    mProcessor.Set(223, 37.0f / 64.0f); // a tracking generator into a voltage processor
    ASSERT_TRUE(mProcessor->GetOutputParameterChanges(&records, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].mValue, 1.0f);
    EXPECT_EQ(records[1].mValue, 0.0f);
}

TEST_F(ProcessorParameters, TooltipUpdateCarriesAnIndexUnclamped)
{
    // 36 lies far outside a knob's 0 to 1, and reading back gives 0 rather than the index.
    mProcessor.Set(297, 36.0f);
    EXPECT_EQ(mProcessor.Get(297), 0.0f);
}

} // namespace
