/*
 * Sends events to a synth engine through a test harness and checks the state they leave: clamped
 * values, derived coefficients and queued notes. A test fills the fields of the harness's event
 * record, sends a code and reads the engine's keyboard, voice, timing or module state back. The
 * record keeps its fields between sends, so a later send also carries whatever was set before it.
 * State set by a settings event is read straight after the send, while notes need a rendered block
 * before they show up in the voices.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

TEST(SynthEngineEvents, NotesOutsideTheKeyboardAreDroppedAndVelocitiesClamped)
{
    EngineHarness harness;
    harness.NoteOn(20);
    harness.NoteOn(128);
    // Read before any block is rendered, so zero means the notes were refused on entry and not
    // that a block had already taken them.
    EXPECT_EQ(harness.Engine().Notes().Pending(), 0);
    // Velocity is kept as 0 to 126 and scaled as (stored + 1) / 127: 127 is stored as 126 and
    // gives 127/127, while -5 is stored as 0 and gives 1/127, so even the softest note is not
    // silent.
    harness.NoteOn(60, 127);
    harness.NoteOn(61, -5);
    harness.Render();
    const auto& voices = harness.Engine().GetVoices();
    EXPECT_EQ(voices.note[1], 60);
    EXPECT_FLOAT_EQ(voices.velocity[1], 1.0f); // stored as 126
    EXPECT_EQ(voices.note[2], 61);
    EXPECT_FLOAT_EQ(voices.velocity[2], 1.0f / 127.0f); // stored as 0
}

TEST(SynthEngineEvents, AllNotesOffNoteIsQueued)
{
    EngineHarness harness;
    harness.NoteOff(-1);
    EXPECT_EQ(harness.Engine().Notes().Pending(), 1);
}

TEST(SynthEngineEvents, BenderRangeAndVoiceCount)
{
    EngineHarness harness;
    struct Case {
        float setting;
        int64_t semitones;
    };
    // The setting maps to 1 + 47 * setting with the fraction dropped: 0.5 gives 24.5, hence 24.
    for (const Case c : {Case{0.0f, 1}, Case{1.0f, 48}, Case{0.5f, 24}}) {
        harness.Event().mBenderRange = c.setting;
        harness.Send(BenderRange);
        EXPECT_EQ(harness.Engine().GetKeyboard().bendRange, c.semitones) << c.setting;
    }
    harness.Event().mVoiceCount = 40;
    harness.Event().mSelector = 0;
    harness.Send(VoiceCount);
    EXPECT_EQ(harness.Engine().GetKeyboard().requestedVoiceCount, 32);
    EXPECT_EQ(harness.Engine().GetKeyboard().voiceCount, 32);
}

TEST(SynthEngineEvents, VoiceCountInMonoChangesNothingUntilTheModeChanges)
{
    EngineHarness harness;
    harness.SetVoiceMode(0);
    // Mono holds the count at one voice, yet the request for 8 is remembered and applied once the
    // mode changes.
    harness.Event().mVoiceCount = 8;
    harness.Send(VoiceCount);
    EXPECT_EQ(harness.Engine().GetKeyboard().voiceCount, 1);
    harness.SetVoiceMode(2);
    EXPECT_EQ(harness.Engine().GetKeyboard().voiceCount, 8);
}

TEST(SynthEngineEvents, OscillatorTuning)
{
    EngineHarness harness;
    EngineEvent& event = harness.Event();
    const auto& settings = harness.Engine().GetSettings();
    event.mOscillator = 7; // clamped to the third oscillator
    event.mWidth = 1.2f;
    event.mRange = 3;
    event.mCoarse = 0.5f;
    event.mFine = 1.0f;
    harness.Send(OscillatorTuning);
    // The clamped width is written back into the event itself, so the sender sees 0.99 too.
    EXPECT_FLOAT_EQ(event.mWidth, 0.99f);
    EXPECT_FLOAT_EQ(settings.oscillatorWidth[2], 0.99f);
    EXPECT_FLOAT_EQ(settings.oscillatorFrequency[2], 261.62f);
    // Coarse and fine keep their earlier values, so only the range differs: two steps up from 3
    // are two octaves, a factor of 4.
    event.mRange = 5;
    harness.Send(OscillatorTuning);
    EXPECT_FLOAT_EQ(settings.oscillatorFrequency[2], 4.0f * 261.62f);
    event.mRange = 0;
    event.mCoarse = 0.0f;
    harness.Send(OscillatorTuning);
    EXPECT_FLOAT_EQ(settings.oscillatorFrequency[2], 0.0001f);
    EXPECT_EQ(settings.oscillatorFree[2], 1);
    event.mRange = 9; // outside 0..5: frequency and free flag stay
    // Coarse moves as well, so that a recalculated frequency would differ from the one kept.
    event.mCoarse = 0.7f;
    harness.Send(OscillatorTuning);
    EXPECT_FLOAT_EQ(settings.oscillatorFrequency[2], 0.0001f);
    EXPECT_EQ(settings.oscillatorFree[2], 1);
}

TEST(SynthEngineEvents, UnusedCodesAnswerZeroAndChangeNothing)
{
    EngineHarness harness;
    for (uint32_t code : {8u, 12u, 30u, 72u, 1000u})
        EXPECT_EQ(harness.Send(code), 0) << code;
    EXPECT_EQ(harness.Engine().Notes().Pending(), 0);
}

TEST(SynthEngineEvents, SampleRateZeroRunsAt44100AndKeepsTheDcTimeConstant)
{
    for (const float rate : {0.0f, 44100.0f, 48000.0f, 96000.0f}) {
        EngineHarness harness(rate);
        const float fs = rate == 0.0f ? 44100.0f : rate;
        EXPECT_EQ(harness.Engine().GetTiming().sampleRate, fs);
        // The coefficient is the decay per sample, e^(-1 / (tau * fs)), so tau = 1 / (-ln(c) *
        // fs). At 44100 Hz, c = 0.999164939 gives about 27.1 ms; a coefficient not adapted to the
        // rate would halve that time at 88200 Hz.
        const double c = harness.Engine().GetOutputStage().dcCoefficient;
        const double timeConstantMs = 1000.0 / (-std::log(c) * fs);
        EXPECT_NEAR(timeConstantMs, 27.1, 0.2) << rate;
    }
    EngineHarness harness;
    EXPECT_NEAR(harness.Engine().GetOutputStage().dcCoefficient, 0.999164939f, 1e-7);
    EXPECT_EQ(harness.Engine().GetKeyboard().noteTimerLimit, 200);
}

// Settings made before a rate change (a preset loaded before the host set its rate) follow the new
// rate at once: the vibrato's delay in blocks and its fade, as set at that rate. They kept the old
// rate's until an LFO setting moved.
TEST(SynthEngineEvents, ARateChangeRecountsTheVibratosDelayAndFade)
{
    for (const float rate : {48000.0f, 88200.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        const auto setVibrato = [](EngineHarness& harness) {
            harness.Event().mRates[0] = 5.0f;
            harness.Event().mRates[1] = 0.5f;
            harness.Event().mRates[2] = 250.0f; // ms before the depth fades in
            harness.Event().mRates[3] = 0.1f;
            harness.Send(LfoSettings);
        };
        // One engine gets the vibrato first and the rate second, the other the reverse. 250 ms is
        // 11025 samples at 44100 Hz but 12000 at 48000 Hz, so a block count left over from the old
        // rate would not match.
        EngineHarness before(44100.0f);
        setVibrato(before);
        before.Event().mSampleRate = rate;
        before.Send(SampleRate);
        EngineHarness after(rate);
        setVibrato(after);
        EXPECT_EQ(before.Engine().Modules().lfo.delayBlocks, after.Engine().Modules().lfo.delayBlocks);
        EXPECT_EQ(before.Engine().Modules().lfo.fadeCoefficient, after.Engine().Modules().lfo.fadeCoefficient);
    }
}

TEST(SynthEngineEvents, PortamentoTimeOf127OrZeroMeansNoGlide)
{
    EngineHarness harness;
    // Zero must not end up as a division by the time or a glide that stands still; it gives the
    // same step as 12.7. For scale, the portamento test among the voice tests sends 127 and sees
    // 0.1 semitone per block.
    for (const float time : {12.7f, 0.0f}) {
        harness.Event().mPortamentoTime = time;
        harness.Send(PortamentoSettings);
        EXPECT_EQ(harness.Engine().GetKeyboard().glideStep, 1.0f) << time;
    }
}

TEST(SynthEngineEvents, UnisonDetuneWithZeroAmountStillSpreadsSlightly)
{
    EngineHarness harness;
    harness.Event().mFine = 0.0f;
    harness.Send(UnisonDetune);
    const auto& voices = harness.Engine().GetVoices();
    // Covers every voice slot, not just those in use. Detune only goes upward from 1.0, while pan
    // may fall on either side of the centre, with left and right still adding up to 1.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        EXPECT_GE(voices.detune[v], 1.0f);
        EXPECT_LE(voices.detune[v], 1.0001f);
        EXPECT_LE(std::fabs(voices.panLeft[v] - 0.5f), 0.0100001f);
        EXPECT_FLOAT_EQ(voices.panLeft[v] + voices.panRight[v], 1.0f);
    }
}
