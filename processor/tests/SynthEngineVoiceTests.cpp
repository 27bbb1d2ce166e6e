#include "EnginePatches.h"
#include "EngineTestSupport.h"
#include "ProcessorTestSupport.h"

#include "ParameterTable.h"
#include "StateBlockLayout.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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
    mHarness.NoteOn(72); // voice 1: the first key does not glide
    mHarness.Render();
    mHarness.NoteOff(72);
    mHarness.NoteOn(60); // voice 2, starting from the previous note 72
    for (int block = 1; block <= 5; ++block) {
        mHarness.Render();
        const float pitch = 72.0f - 0.1f * static_cast<float>(block);
        EXPECT_NEAR(mHarness.CoreJack(SynthEngine::kSourcePitch1, 2).First(), (pitch - 60.0f) / 12.0f, 1e-4f) << block;
    }
    mHarness.Render(200);
    EXPECT_FLOAT_EQ(Voices().glidePitch[2], 60.0f); // lands exactly on the note
}

// A voice whose key was let go while its sound rings on (its release), through the processor's
// parameters with the factory preset Default: eight voices, the keyboard on the envelopes.
class RingingVoices : public testing::Test {
protected:
    void SetUp() override
    {
        Patches::DefaultPreset(*mProcessor);
        mProcessor.Set(39, 1.0f); // ADSR release 30 s: a released key rings on
        mProcessor.Render(4);
    }
    const SynthEngine::Voices& Voices() const { return mProcessor.Engine().GetVoices(); }
    int64_t VoiceOf(int64_t note) const
    {
        for (int64_t v = 0; v < kMaxVoices; ++v)
            if (Voices().note[v] == note)
                return v;
        return -1;
    }
    PatchedProcessor mProcessor;
};

// The same key struck again takes the voice still ringing it, not the next one in turn: two voices
// of one pitch would meet at whatever phase their oscillators stand and could cancel each other.
TEST_F(RingingVoices, AKeyStruckAgainTakesTheVoiceThatRingsIt)
{
    mProcessor.NoteOn(60);
    mProcessor.Render(20);
    const int64_t voice = VoiceOf(60);
    ASSERT_GE(voice, 0);
    for (int strike = 0; strike < 5; ++strike) {
        mProcessor.NoteOff(60);
        mProcessor.Render(20);
        ASSERT_EQ(Voices().note[voice], -60) << "released and ringing";
        mProcessor.NoteOn(60);
        mProcessor.Render(1);
        EXPECT_EQ(VoiceOf(60), voice) << strike;
        EXPECT_EQ(std::count(std::begin(Voices().note), std::end(Voices().note), -60), 0) << strike;
    }
}

// Another key takes a voice that has fallen silent before one that still rings, even where the
// ringing one comes first in turn.
TEST_F(RingingVoices, ANewKeyTakesASilentVoiceBeforeARingingOne)
{
    mProcessor.Set(254, 2.0f / 9.0f); // three voices
    mProcessor.Set(39, 0.5f);         // ADSR release 100 ms
    mProcessor.Render(4);
    for (const int note : {60, 62, 64}) // voices 1, 2 and 0
        mProcessor.NoteOn(note);
    mProcessor.Render(1);
    ASSERT_EQ(VoiceOf(60), 1);
    ASSERT_EQ(VoiceOf(62), 2);
    mProcessor.NoteOff(62);
    mProcessor.Render(1000); // voice 2 falls silent
    mProcessor.NoteOff(60);
    mProcessor.Render(2);    // voice 1 rings, and comes first in turn
    mProcessor.NoteOn(65);
    mProcessor.Render(1);
    EXPECT_EQ(VoiceOf(65), 2);
    EXPECT_EQ(VoiceOf(-60), 1) << "the ringing key kept its voice";
}

// Under the hold a released key's gate stays high: struck again, its voice gets a gap of one block
// and a new rising gate, so that the envelopes start again, in every voice mode, legato or not.
TEST_F(RingingVoices, UnderTheHoldAKeyStruckAgainStartsItsEnvelopesAgain)
{
    struct Mode {
        const char* name;
        float voiceMode; // parameter 253
        float legato;    // parameter 175
    };
    const Mode modes[] = {{"poly", 0.0f, 0.0f}, {"unison", 0.5f, 0.0f}, {"mono", 1.0f, 0.0f},
                          {"mono legato", 1.0f, 1.0f}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        PatchedProcessor processor;
        Patches::DefaultPreset(*processor);
        processor.Set(39, 1.0f); // ADSR release 30 s: a released key rings on
        processor.Set(253, mode.voiceMode);
        processor.Set(175, mode.legato);
        processor.Set(292, 1.0f); // the hold pedal down
        processor.Render(4);
        for (int strike = 0; strike < 3; ++strike) {
            processor.NoteOn(60);
            processor.Render(20);
            const auto& notes = processor.Engine().GetVoices().note;
            const int64_t voice = std::find(std::begin(notes), std::end(notes), 60) - std::begin(notes);
            ASSERT_LT(voice, kMaxVoices);
            processor.NoteOff(60);
            processor.Render(20);
            const JackRecord& gate = (*processor).Engine().CoreOutput(SynthEngine::kSourceGate)->Jack(voice);
            ASSERT_EQ(gate.First(), 1.0f) << "held by the pedal";
            processor.NoteOn(60);
            processor.Render(1);
            EXPECT_EQ(gate.First(), 0.0f) << "the gap, strike " << strike;
            processor.Render(1);
            EXPECT_EQ(gate.First(), 1.0f) << "strike " << strike;
            processor.NoteOff(60);
            processor.Render(20);
        }
    }
}

// A parameter that acts on every voice at once (the envelopes' manual gate, the keyboard hold, the
// voice mode, the voice count, the keyboard repeat, the voice detune) set again to the value it holds
// changes nothing: a host hands every value over again now and then (Qtractor when it starts a
// plug-in, an automation lane in play), and each of them used to let go of the keys being played,
// the pedal's held ones too, or to draw every voice's detune and place in the stereo field anew.
struct RepeatedSwitch {
    const char* name;
    uint32_t index;
};

class HandedOverAgain : public ::testing::TestWithParam<RepeatedSwitch> {};

TEST_P(HandedOverAgain, KeepsTheKeysPlayedAndHeld)
{
    const RepeatedSwitch c = GetParam();
    // The same keys, the pedal holding one and the hand the other, in two instances: one hears the
    // value handed over, the other nothing.
    const auto play = [](PatchedProcessor& processor) {
        Patches::DefaultPreset(*processor);
        processor.Set(292, 1.0f);
        processor.NoteOn(48);
        processor.Render(4);
        processor.NoteOff(48);
        processor.NoteOn(60);
        return processor.Render(40);
    };
    PatchedProcessor processor;
    PatchedProcessor untouched;
    const std::vector<float> before = play(processor);
    play(untouched);
    processor.Set(c.index, processor.Get(c.index));
    const std::vector<float> after = processor.Render(40);
    EXPECT_NEAR(20.0 * std::log10(PatchedProcessor::Rms(after)), 20.0 * std::log10(PatchedProcessor::Rms(before)), 1.0)
        << c.name << " handed over at its value";
    EXPECT_EQ(after, untouched.Render(40)) << c.name << " handed over changed the sound";
    const SynthEngine::Voices& voices = processor.Engine().GetVoices();
    EXPECT_NE(std::find(std::begin(voices.note), std::end(voices.note), 60), std::end(voices.note))
        << "the played key keeps its voice";
}

// Handed over as a note starts (a host's first blocks after it started the plug-in, the note in the
// first, the values in the next of the engine's blocks): the note starts as the next one does, over
// its first 20 ms.
TEST_P(HandedOverAgain, KeepsTheStartOfANote)
{
    const RepeatedSwitch c = GetParam();
    PatchedProcessor processor;
    Patches::DefaultPreset(*processor);
    processor.Render(4);
    const size_t early = static_cast<size_t>(0.02 * 44100.0);
    std::vector<double> starts;
    for (int note = 0; note < 2; ++note) {
        processor.NoteOn(60);
        std::vector<float> out = processor.Render(1);
        if (note == 0)
            processor.Set(c.index, processor.Get(c.index));
        const std::vector<float> rest = processor.Render(39);
        out.insert(out.end(), rest.begin(), rest.end());
        starts.push_back(20.0 * std::log10(PatchedProcessor::Rms(std::vector<float>(out.begin(), out.begin() + early))));
        processor.NoteOff(60);
        processor.Render(100);
    }
    EXPECT_NEAR(starts[0], starts[1], 1.0) << c.name << " handed over as the note started";
}

INSTANTIATE_TEST_SUITE_P(KeyboardSwitches, HandedOverAgain,
                         ::testing::Values(RepeatedSwitch{"ManualGate", 125}, RepeatedSwitch{"KeyboardHold", 172},
                                           RepeatedSwitch{"VoiceMode", 253}, RepeatedSwitch{"Voices", 254},
                                           RepeatedSwitch{"KeyboardRepeat", 255}, RepeatedSwitch{"VoiceDetune", 171}),
                         [](const ::testing::TestParamInfo<RepeatedSwitch>& info) { return std::string(info.param.name); });

// The keyboard hold (its switch, latched below 0.5) and the hold pedal (down above 0.5) select the
// one hold the gates follow: each takes effect whenever its own value changes the state it selects,
// whatever the other did before, and a value handed over again at its own state does nothing. From
// every start a player meets: a fresh engine, after the pedal went down and up, after a preset, after
// a state was restored.
struct HoldStart {
    const char* name;
    void (*prepare)(PatchedProcessor&);
};

struct HoldStep {
    uint32_t index;
    float value;
};

struct HoldCase {
    const char* name;
    std::vector<HoldStep> steps;
    bool held; // the gate after the key is let go
};

class HoldFromAnyStart : public ::testing::TestWithParam<HoldStart> {};

constexpr uint32_t kKeyboardHold = 172;
constexpr uint32_t kHoldPedal = 292;

TEST_P(HoldFromAnyStart, EachSwitchTakesEffectWhenItsOwnValueChangesTheHold)
{
    const std::vector<HoldCase> cases = {
        {"SwitchLatches", {{kKeyboardHold, 0.0f}}, true},
        {"SwitchLatchesAtAnyValueBelowHalf", {{kKeyboardHold, 0.3f}}, true},
        {"SwitchOff", {{kKeyboardHold, 1.0f}}, false},
        {"SwitchOnThenOff", {{kKeyboardHold, 0.0f}, {kKeyboardHold, 1.0f}}, false},
        {"PedalDown", {{kHoldPedal, 1.0f}}, true},
        {"PedalDownThenUp", {{kHoldPedal, 1.0f}, {kHoldPedal, 0.0f}}, false},
        {"PedalUpThenSwitchLatches", {{kHoldPedal, 1.0f}, {kHoldPedal, 0.0f}, {kKeyboardHold, 0.0f}}, true},
        {"SwitchLatchesThenPedalUpAgain", {{kKeyboardHold, 0.0f}, {kHoldPedal, 0.0f}}, true},
        {"SwitchOffThenPedalDown", {{kKeyboardHold, 1.0f}, {kHoldPedal, 1.0f}}, true},
        {"PedalDownThenSwitchOffAgain", {{kKeyboardHold, 1.0f}, {kHoldPedal, 1.0f}, {kKeyboardHold, 1.0f}}, true},
        {"SwitchLatchesThenPedalDownAndUp", {{kKeyboardHold, 0.0f}, {kHoldPedal, 1.0f}, {kHoldPedal, 0.0f}}, false},
        {"PedalDownThenSwitchLatchesAndOff",
         {{kHoldPedal, 1.0f}, {kKeyboardHold, 0.0f}, {kKeyboardHold, 1.0f}}, false},
    };
    for (const HoldCase& c : cases) {
        PatchedProcessor processor;
        GetParam().prepare(processor);
        processor.Set(39, 0.5f);  // ADSR release 100 ms
        processor.Set(126, 1.0f); // the keyboard triggers the envelopes
        for (const HoldStep& step : c.steps)
            processor.Set(step.index, step.value);
        processor.NoteOn(60);
        processor.Render(20);
        processor.NoteOff(60);
        processor.Render(400); // past the release
        int64_t voice = -1;
        const SynthEngine::Voices& voices = processor.Engine().GetVoices();
        for (int64_t v = 0; v < kMaxVoices; ++v)
            if (voices.note[v] == 60 || voices.note[v] == -60)
                voice = v;
        ASSERT_GE(voice, 0) << c.name;
        const JackRecord& gate = (*processor).Engine().CoreOutput(SynthEngine::kSourceGate)->Jack(voice);
        EXPECT_EQ(gate.First(), c.held ? 1.0f : 0.0f) << GetParam().name << ", " << c.name;
        const float tail = static_cast<float>(PatchedProcessor::Rms(processor.Render(20)));
        if (c.held)
            EXPECT_GT(tail, 1e-3f) << GetParam().name << ", " << c.name << ": the held key sounds on";
        else
            EXPECT_LT(tail, 1e-4f) << GetParam().name << ", " << c.name << ": the let-go key fell silent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HoldFromAnyStart,
    ::testing::Values(
        HoldStart{"FreshEngine", [](PatchedProcessor&) {}},
        HoldStart{"AfterThePedal",
                  [](PatchedProcessor& p) {
                      p.Set(kHoldPedal, 1.0f);
                      p.Render(2);
                      p.Set(kHoldPedal, 0.0f);
                      p.Render(2);
                  }},
        HoldStart{"AfterAPreset", [](PatchedProcessor& p) { Patches::DefaultPreset(*p); }},
        HoldStart{"AfterALatchingPreset",
                  [](PatchedProcessor& p) {
                      Patches::DefaultPreset(*p);
                      p.Set(kKeyboardHold, 0.0f);
                  }},
        HoldStart{"AfterAStateRestore",
                  [](PatchedProcessor& p) {
                      Patches::DefaultPreset(*p);
                      p.Set(kKeyboardHold, 0.0f);
                      p.Render(2);
                      std::vector<uint8_t> state(StateBlockLayout::kSize);
                      uint64_t size = state.size();
                      p->GetState(state.data(), &size);
                      p->SetState(state.data(), size);
                  }}),
    [](const ::testing::TestParamInfo<HoldStart>& info) { return std::string(info.param.name); });

// The first note after a patch is set, in the block right after it (a preset load opens the
// oscillators' outputs on silent voices, and a host's first note may come at once), starts as the
// next note of the same key does: its first 20 ms within 1 dB, at every rate a host runs. Its voice
// used to keep the restart the opening gave it, at the width and frequency the voice had then.
struct FirstNoteCase {
    float rate;
    int64_t source; // the oscillator 1 wave the filter hears (patch-bay numbering)
    int32_t key;
};

class FirstNoteAfterLoad : public ::testing::TestWithParam<FirstNoteCase> {};

TEST_P(FirstNoteAfterLoad, StartsAsTheNextDoes)
{
    const FirstNoteCase c = GetParam();
    PatchedProcessor processor;
    float rate = c.rate;
    ASSERT_TRUE(processor->SetSampleRate(&rate));
    Patches::DefaultPreset(*processor);
    processor.Set(194, Patches::Source(c.source)); // the filter's audio 2
    const int noteBlocks = static_cast<int>(c.rate / kBlockLength);
    const int restBlocks = static_cast<int>(2.0f * c.rate / kBlockLength);
    const size_t early = static_cast<size_t>(0.02f * c.rate);
    std::vector<double> starts;
    for (int note = 0; note < 2; ++note) {
        processor.NoteOn(c.key);
        const std::vector<float> out = processor.Render(noteBlocks);
        starts.push_back(20.0 * std::log10(PatchedProcessor::Rms(std::vector<float>(out.begin(), out.begin() + early))));
        processor.NoteOff(c.key);
        processor.Render(restBlocks);
    }
    EXPECT_NEAR(starts[0], starts[1], 1.0) << "the first note's first 20 ms against the next's (dB)";
}

INSTANTIATE_TEST_SUITE_P(
    FirstKey, FirstNoteAfterLoad,
    ::testing::Values(FirstNoteCase{44100, 2, 36}, FirstNoteCase{44100, 2, 48}, FirstNoteCase{44100, 3, 36},
                      FirstNoteCase{48000, 2, 36}, FirstNoteCase{48000, 2, 48}, FirstNoteCase{48000, 3, 36},
                      FirstNoteCase{88200, 2, 36}, FirstNoteCase{88200, 2, 48}, FirstNoteCase{88200, 3, 36},
                      FirstNoteCase{96000, 2, 36}, FirstNoteCase{96000, 2, 48}, FirstNoteCase{96000, 3, 36}),
    [](const ::testing::TestParamInfo<FirstNoteCase>& info) {
        return std::to_string(static_cast<int>(info.param.rate)) + "Hz_" +
               (info.param.source == 2 ? "triangle" : "pulse") + "_key" + std::to_string(info.param.key);
    });

// The first key a voice ever plays starts on its own pitch, with portamento on, in every voice
// mode and at every rate: there is no earlier key to glide from. A key struck soon after it glides
// from it, right from a new instance's start: the keys' timer counts the same 200 ms at every rate.
TEST(FirstKey, DoesNotGlideFromAKeyNeverPlayed)
{
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f}) {
        for (const float mode : {0.0f, 1.0f}) { // polyphonic, monophonic
            SCOPED_TRACE(std::to_string(rate) + (mode == 0.0f ? " Hz, poly" : " Hz, mono"));
            PatchedProcessor processor;
            processor->SetSampleRate(&rate);
            Patches::DefaultPreset(*processor);
            processor.Set(253, mode);
            processor.Set(174, 1.0f); // portamento on
            processor.Set(112, 1.0f); // the slowest glide
            processor.Render(4);
            processor.NoteOn(48);
            processor.Render(2);
            const SynthEngine::Voices& voices = processor.Engine().GetVoices();
            const int64_t voice = std::find(std::begin(voices.note), std::end(voices.note), 48) - std::begin(voices.note);
            ASSERT_LT(voice, kMaxVoices);
            EXPECT_FLOAT_EQ(voices.glidePitch[voice], 48.0f);
            // A later key glides from it.
            processor.NoteOff(48);
            processor.NoteOn(60);
            processor.Render(2);
            const int64_t next = std::find(std::begin(voices.note), std::end(voices.note), 60) - std::begin(voices.note);
            ASSERT_LT(next, kMaxVoices);
            EXPECT_GT(voices.glidePitch[next], 48.0f);
            EXPECT_LT(voices.glidePitch[next], 59.0f);
        }
    }
}

namespace {

// The index of the parameter with this name.
uint32_t ParameterIndex(const char* name)
{
    for (uint32_t i = 0; i < ParameterTable::kCount; ++i)
        if (ParameterTable::Name(i) != nullptr && std::strcmp(ParameterTable::Name(i), name) == 0)
            return i;
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

// How many of the pages that hold [data, data + bytes) hold memory of this process's own (a page
// written since it was mapped; a page only read maps the system's shared zero page, which costs
// nothing), from /proc/self/pagemap: present and mapped exclusively. -1 where the map is not readable.
long OwnPages(const void* data, size_t bytes)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(data) / page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes + page - 1) / page;
    const int map = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (map < 0)
        return -1;
    std::vector<uint64_t> entries(end - first);
    const auto want = static_cast<ssize_t>(entries.size() * sizeof(uint64_t));
    const ssize_t got = pread(map, entries.data(), static_cast<size_t>(want), static_cast<off_t>(first * sizeof(uint64_t)));
    close(map);
    if (got != want)
        return -1;
    constexpr uint64_t kPresent = uint64_t{1} << 63;
    constexpr uint64_t kExclusive = uint64_t{1} << 56;
    return static_cast<long>(std::count_if(entries.begin(), entries.end(),
        [](uint64_t e) { return (e & kPresent) != 0 && (e & kExclusive) != 0; }));
}

} // namespace

// The voices an instance never plays cost it no memory: an instance of the Default (8 voices) played
// as a musician plays it (chords of more keys than it has voices at full velocity, a run, a repeated
// key, the pedal over a release, the wheels) at each rate leaves the pages of every oscillator's rings
// for voices 8 to 31 unwritten (read, they map the system's zero page).
TEST(VoiceMemory, TheRingsOfVoicesNeverPlayedStayUntouched)
{
    constexpr int64_t kPlayed = 8;
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        PatchedProcessor p;
        float fs = rate;
        p->SetSampleRate(&fs);
        Patches::DefaultPreset(*p);
        const int second = static_cast<int>(rate / kBlockLength);
        for (int32_t key : {36, 43, 48, 52, 55, 60, 64, 67, 72, 76})
            p.NoteOn(key, 127);
        p.Render(second / 2);
        for (int32_t key : {36, 43, 48, 52, 55, 60, 64, 67, 72, 76})
            p.NoteOff(key);
        for (int32_t k = 0; k < 24; ++k) {
            p.NoteOn(48 + (k * 5) % 36, 127);
            p.Render(2);
            p.NoteOff(48 + (k * 5) % 36);
        }
        for (int k = 0; k < 6; ++k) {
            p.NoteOn(69, 127);
            p.Render(6);
            p.NoteOff(69);
            p.Render(2);
        }
        p.Set(ParameterIndex("HOLD_CONTROL"), 1.0f);
        p.Set(ParameterIndex("PITCH_WHEEL_CONTROL"), 0.9f);
        p.Set(ParameterIndex("MODULATION_WHEEL_CONTROL"), 0.7f);
        for (int32_t key : {41, 53, 57, 60, 65, 69, 72, 77, 81})
            p.NoteOn(key, 127);
        p.Render(second / 4);
        for (int32_t key : {41, 53, 57, 60, 65, 69, 72, 77, 81})
            p.NoteOff(key);
        p.Render(second / 4);
        p.Set(ParameterIndex("HOLD_CONTROL"), 0.0f);
        ASSERT_GT(PatchedProcessor::Rms(p.Render(second / 4)), 0.0001) << "the instance sounded";
        const size_t ring = kPlayed * Oscillator::kRingSize;
        const size_t rest = (kMaxVoices - kPlayed) * Oscillator::kRingSize;
        const Oscillator& first = p.Engine().Modules().oscillators[0];
        if (OwnPages(first.pulseRing.get(), kPlayed * Oscillator::kRingSize * sizeof(float)) <= 0)
            GTEST_SKIP() << "/proc/self/pagemap tells no page of the played voices' rings as written";
        for (const Oscillator& osc : p.Engine().Modules().oscillators) {
            EXPECT_EQ(OwnPages(osc.sawRing.get() + ring, rest * sizeof(float)), 0) << "saw";
            EXPECT_EQ(OwnPages(osc.pulseRing.get() + ring, rest * sizeof(float)), 0) << "pulse";
            EXPECT_EQ(OwnPages(osc.lfTriangleRing.get() + ring, rest * sizeof(float)), 0) << "triangle";
            EXPECT_EQ(OwnPages(osc.sineRing.get() + ring, rest * sizeof(float)), 0) << "sine";
            EXPECT_EQ(OwnPages(osc.positionRing.get() + ring, rest * sizeof(int64_t)), 0) << "positions";
        }
    }
}
