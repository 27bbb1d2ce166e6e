#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

class VoiceAllocation : public testing::Test {
protected:
    const SynthEngine::Voices& Voices() { return mHarness.Engine().GetVoices(); }
    EngineHarness mHarness;
};

TEST_F(VoiceAllocation, PolyTakesVoicesInRotationAndStealsTheOldest)
{
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.NoteOn(62);
    mHarness.NoteOn(64);
    mHarness.Render();
    EXPECT_EQ(Voices().note[1], 60);
    EXPECT_EQ(Voices().note[2], 62);
    EXPECT_EQ(Voices().note[0], 64);
    mHarness.NoteOn(65);
    mHarness.Render();
    EXPECT_EQ(Voices().note[1], 65);
    EXPECT_EQ(Voices().gate[1], 1); // 2 for one block, then 1
    // The released fourth key hands voice 1 back to the first, without a new gate.
    mHarness.NoteOff(65);
    mHarness.Render();
    EXPECT_EQ(Voices().note[1], 60);
    EXPECT_EQ(Voices().gate[1], 1);
}

TEST_F(VoiceAllocation, StolenVoiceGetsAGateGap)
{
    mHarness.Render();
    for (int64_t note : {60, 62, 64})
        mHarness.NoteOn(note);
    mHarness.Render();
    const JackRecord& gate = mHarness.CoreJack(SynthEngine::kSourceGate, 1);
    EXPECT_EQ(gate.First(), 1.0f);
    mHarness.NoteOn(65);
    mHarness.Render();
    EXPECT_EQ(gate.First(), 0.0f); // the forced one-block gap
    mHarness.Render();
    EXPECT_EQ(gate.First(), 1.0f);
}

TEST_F(VoiceAllocation, MonoUsesLowNotePriority)
{
    mHarness.SetVoiceMode(0);
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.Render();
    mHarness.NoteOn(64);
    mHarness.Render();
    EXPECT_EQ(Voices().note[0], 60);
    mHarness.NoteOn(55);
    mHarness.Render();
    EXPECT_EQ(Voices().note[0], 55);
    mHarness.NoteOff(55);
    mHarness.Render();
    EXPECT_EQ(Voices().note[0], 60);
    EXPECT_EQ(Voices().gate[0], 1);
}

TEST_F(VoiceAllocation, LegatoInMonoChangesPitchOnly)
{
    mHarness.SetVoiceMode(0);
    mHarness.Event().mLegato = 1;
    mHarness.Send(PortamentoSettings);
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.Render();
    mHarness.NoteOn(50);
    mHarness.Render();
    EXPECT_EQ(Voices().note[0], 50);
    EXPECT_EQ(Voices().gate[0], 1);
    const JackRecord& gate = mHarness.CoreJack(SynthEngine::kSourceGate, 0);
    EXPECT_EQ(gate.First(), 1.0f);
}

TEST_F(VoiceAllocation, TriggerPulsesForTenSamplesWhenTheGateRises)
{
    mHarness.SetVoiceMode(0);
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.Render();
    const JackRecord& trigger = mHarness.CoreJack(SynthEngine::kSourceTrigger, 0);
    const JackRecord& gate = mHarness.CoreJack(SynthEngine::kSourceGate, 0);
    for (int64_t i = 0; i < kBlockLength; ++i) {
        EXPECT_EQ(trigger.samples[i], i < 10 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(gate.samples[i], 1.0f);
    }
    mHarness.Render();
    EXPECT_EQ(trigger.First(), 0.0f); // no new pulse while the gate stays high
}

TEST_F(VoiceAllocation, PitchControlVoltagesFollowTheNoteAndTheWheel)
{
    mHarness.SetVoiceMode(0);
    mHarness.Event().mBenderRange = 1.0f / 47.0f; // 2 semitones
    mHarness.Send(BenderRange);
    mHarness.Render();
    mHarness.NoteOn(72);
    mHarness.Render();
    EXPECT_FLOAT_EQ(mHarness.CoreJack(SynthEngine::kSourcePitch1, 0).First(), 1.0f);
    EXPECT_FLOAT_EQ(mHarness.CoreJack(SynthEngine::kSourcePitch025, 0).First(), 0.25f);
    mHarness.Event().mPitchWheel = 1.0f;
    mHarness.Send(PitchWheel);
    mHarness.Render(1000); // smoothed once per block: settles within a few hundred blocks
    EXPECT_NEAR(mHarness.CoreJack(SynthEngine::kSourcePitch1, 0).First(), 1.0f + 2.0f / 12.0f, 1e-4f);
}

TEST_F(VoiceAllocation, PressureReachesTheVoicePlayingTheNote)
{
    mHarness.SetVoiceMode(0);
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.Render();
    mHarness.Event().mNote = 61;
    mHarness.Event().mPressure = 0.5f;
    mHarness.Send(Pressure);
    EXPECT_EQ(Voices().pressureTarget[0], 0.0f);
    mHarness.Event().mNote = 60;
    mHarness.Send(Pressure);
    EXPECT_EQ(Voices().pressureTarget[0], 0.5f);
}

TEST_F(VoiceAllocation, HoldKeepsTheGateOpenAfterRelease)
{
    mHarness.SetVoiceMode(0);
    mHarness.Event().mSelector = 1;
    mHarness.Send(KeyboardHold);
    mHarness.Render();
    mHarness.NoteOn(60);
    mHarness.Render();
    mHarness.NoteOff(60);
    mHarness.Render(3);
    EXPECT_EQ(mHarness.CoreJack(SynthEngine::kSourceGate, 0).First(), 1.0f);
    mHarness.Event().mSelector = 0;
    mHarness.Send(KeyboardHold);
    mHarness.Render();
    EXPECT_EQ(mHarness.CoreJack(SynthEngine::kSourceGate, 0).First(), 0.0f);
}

TEST_F(VoiceAllocation, PortamentoGlidesFromThePreviousNoteByItsStep)
{
    mHarness.Event().mAmounts[0] = 0.5f; // mixer input 1 keeps voices 1..7 active
    mHarness.Event().mAmounts[1] = 0.0f;
    mHarness.Event().mAmounts[2] = 0.5f;
    mHarness.Send(MixerSettings);
    mHarness.Event().mLegato = 0;
    mHarness.Event().mPortamentoOn = 1;
    mHarness.Event().mPortamentoTime = 127.0f; // 0.1 semitone per block
    mHarness.Send(PortamentoSettings);
    mHarness.Render();
    mHarness.NoteOn(60); // voice 1, starting from the previous note 72
    for (int block = 1; block <= 5; ++block) {
        mHarness.Render();
        const float pitch = 72.0f - 0.1f * static_cast<float>(block);
        EXPECT_NEAR(mHarness.CoreJack(SynthEngine::kSourcePitch1, 1).First(), (pitch - 60.0f) / 12.0f, 1e-4f) << block;
    }
    mHarness.Render(200);
    EXPECT_FLOAT_EQ(Voices().glidePitch[1], 60.0f); // lands exactly on the note
}
