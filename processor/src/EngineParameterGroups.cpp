// The group actions of the parameters: each change re-sends its whole group
// from the stored values of all members.
#include "EngineParameters.h"

#include "ParameterCurves.h"
#include "ParameterTable.h"
#include "SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

// Two kinds of number stand side by side here. 57, 28 and 42 go to PatchJack as the source of a
// cable, while 26, 27 and 69 are the input jacks that receive one.
constexpr int64_t kKeyboardGate = 57;
constexpr int64_t kSampleHoldClock = 28;
constexpr int64_t kAdsrTrigger = 26;
constexpr int64_t kAllTrigger = 27;
constexpr int64_t kKeyboardRepeatJack = 69;
constexpr int64_t kKeyboardRepeatSource = 42;
constexpr int64_t kMaxVoiceCount = 32;

// The knobs of one oscillator: width, fine, coarse, range, sync, saw inversion.
struct OscillatorKnobs {
    // These are parameter indices. The five amounts and the five cables are consecutive runs, and
    // firstJack starts the matching run of input jacks: for the second oscillator amounts 11 to 15
    // go with cables 183 to 187 and jacks 6 to 10.
    uint32_t width, fine, coarse, range, sync, invertSaw;
    uint32_t firstAmount; // FM1..FM4, PWM
    uint32_t firstCable;
    int64_t firstJack;
};
constexpr OscillatorKnobs kOscillators[3] = {
    {0, 1, 2, 118, 119, 280, 3, 178, 0},
    {8, 9, 10, 120, 121, 281, 11, 183, 6},
    {16, 17, 18, 122, 123, 282, 19, 188, 12},
};

// One pair of voltage-processor units and its knobs (link 0 = none).
struct VoltagePair {
    uint32_t mix, lag, am, invert, link;
};
constexpr VoltagePair kVoltagePairs[4] = {
    {58, 62, 66, 132, 0}, {59, 63, 67, 133, 129}, {60, 64, 68, 134, 130}, {61, 65, 69, 135, 131}};

// Snapped amounts of the sequencer's clock-FM detents.
struct FmDetent {
    // Without sync an amount strictly between low and high snaps to centre. With sync the first
    // row whose syncedBelow exceeds the amount wins, so the rows must stay in ascending order. The
    // final 2.0 takes the amounts above the other limits.
    float low, high, centre, syncedBelow;
};
constexpr FmDetent kFmDetents[] = {
    {0.16166668f, 0.17166667f, 1.0f / 6.0f, 0.215f},
    {0.25916f, 0.26916f, 0.26416f, 0.2987f},
    {0.32833335f, 0.33833334f, 1.0f / 3.0f, 0.3804f},
    {0.425827f, 0.435827f, 0.430827f, 0.4654f},
    {0.495f, 0.505f, 0.5f, 0.583f},
    {0.6616667f, 0.6716667f, 2.0f / 3.0f, 2.0f},
};
constexpr float kSyncedFmOff = 0.0833f;

// The group of an index in a run of consecutive members, or -1.
int64_t MemberOf(uint32_t index, uint32_t first, uint32_t count)
{
    // The lower bound is tested first, so the unsigned subtraction cannot wrap.
    return index >= first && index < first + count ? static_cast<int64_t>(index - first) : -1;
}

int64_t OscillatorOf(uint32_t index, bool modulation)
{
    for (int64_t k = 0; k < 3; ++k) {
        const OscillatorKnobs& o = kOscillators[k];
        if (modulation ? MemberOf(index, o.firstAmount, 5) >= 0 || MemberOf(index, o.firstCable, 5) >= 0
                       : index == o.width || index == o.fine || index == o.coarse || index == o.range
                    || index == o.sync || index == o.invertSaw)
            return k;
    }
    return -1;
}

int64_t VoltagePairOf(uint32_t index)
{
    for (int64_t k = 0; k < 4; ++k) {
        const VoltagePair& p = kVoltagePairs[k];
        // The test for link 0 keeps parameter 0, the first oscillator's width, from being taken
        // for the link of the pair that has none.
        if (index == p.mix || index == p.lag || index == p.am || index == p.invert || (p.link != 0 && index == p.link))
            return k;
    }
    return -1;
}

int64_t TrackingOf(uint32_t index)
{
    // The four runs hold one member per generator, so the offset within a run is the generator:
    // 72, 76, 80 and 145 all give 2.
    for (uint32_t first : {70u, 74u, 78u, 143u})
        if (const int64_t k = MemberOf(index, first, 4); k >= 0)
            return k;
    return -1;
}

} // namespace

// Fills the tempo fields for the next Send. Without sync the knob is ignored and mDivision keeps
// what an earlier group left there; EngineEvent::SyncedRate does not read it in that case. At
// tempo 120, division -2 gives 120 / 60 / 2 = 1 Hz.
void EngineParameters::Synchronise(bool synced, float rateKnob)
{
    if (synced) {
        mEvent.mTempoSync = 1;
        mEvent.mTempo = static_cast<float>(mTempo);
        mEvent.mDivision = TempoDivision(rateKnob);
    } else {
        mEvent.mTempoSync = 0;
        mEvent.mTempo = 120.0f;
    }
}

// Finds the group an index belongs to by testing from top to bottom, and the first match ends the
// search. The range tests and the switch therefore see just what the tests above them let through.
// Most groups read the stored values, so the new one must be stored before the call; VoiceGroup
// and the sequencer's FM knob do their own storing.
void EngineParameters::ApplyGroup(uint32_t index, float value)
{
    if (const int64_t k = OscillatorOf(index, false); k >= 0)
        return TuneOscillator(k);
    if (const int64_t k = OscillatorOf(index, true); k >= 0)
        return ModulateOscillator(k);
    if (const int64_t k = VoltagePairOf(index); k >= 0)
        return VoltageProcessorGroup(k);
    if (const int64_t k = TrackingOf(index); k >= 0)
        return TrackingGroup(k);
    if ((index >= 24 && index <= 35) || index == 124 || (index >= 193 && index <= 200))
        return FilterGroup();
    if ((index >= 42 && index <= 45) || (index >= 203 && index <= 208))
        return AmplifierGroup();
    if ((index >= 46 && index <= 48) || (index >= 209 && index <= 213))
        return MixerGroup();
    if ((index >= 82 && index <= 85) || index == 141 || index == 239)
        return LfoGroup();
    if ((index >= 86 && index <= 91) || (index >= 136 && index <= 138) || index == 140 || index == 260)
        return EffectsGroup();
    if ((index >= 108 && index <= 111) || (index >= 163 && index <= 165) || index == 169 || index == 170)
        return SequencerGroup(index, value);
    if (index >= 92 && index <= 107) {
        // Parameter 95 is step 3, and a stored 0.75 becomes 2 * 0.75 - 1 = 0.5, so the knob's 0 to
        // 1 covers -1 to 1. The selector tells the engine whether the value arrives during a
        // preset load.
        mEvent.mStep = index - 92;
        mEvent.mStepValue = 2.0f * Stored(index) - 1.0f;
        mEvent.mSelector = mPresetLoading ? 1 : 0;
        return Send(SequencerStepValue);
    }
    if (index >= 147 && index <= 162) {
        const float position = Stored(index);
        mEvent.mStep = index - 147;
        // The thirds run downwards: the lowest gives mode 2, the middle 1 and the highest 0.
        // SequencerGroup uses the same field with the opposite order.
        mEvent.mStepMode = position < kOneThird ? 2 : (position < kTwoThirds ? 1 : 0);
        return Send(SequencerStepMode);
    }
    // 239 is missing from these ranges because it belongs to LfoGroup, which patches it together
    // with its depth knob.
    if (index == 214 || index == 219 || (index >= 223 && index <= 238) || (index >= 240 && index <= 252))
        return PatchJack(ParameterTable::InputJack(index), Stored(index), 1.0f);
    if (index >= 220 && index <= 222)
        return ElectronicSwitchGroup();
    if (index == 126 || index == 201 || index == 202)
        return EnvelopeTriggers();
    if (index >= 256 && index <= 259)
        return CopyCurve(index - 256);

    switch (index) {
    case 36:
    case 37:
    case 38:
    case 39:
        mEvent.mAttack = Curves::Attack(Stored(36));
        mEvent.mDecay = Curves::Decay(Stored(37));
        mEvent.mRelease = Curves::Decay(Stored(39));
        // Sustain is a level and goes out as stored, without a curve. Its index, 38, lies between
        // decay and release.
        mEvent.mSustain = Stored(38);
        return Send(AdsrSettings);
    case 40:
    case 41:
        mEvent.mAttack = Curves::Attack(Stored(40));
        mEvent.mRelease = Curves::Decay(Stored(41));
        return Send(ArSettings);
    case 49:
    case 50:
        mEvent.mAmounts[0] = Curves::Amount(Stored(49));
        mEvent.mAmounts[1] = Curves::Amount(Stored(50));
        mEvent.mSelector = 6;
        return Send(ReverbSettings);
    case 51:
    case 215:
        mEvent.mAttack = Curves::Lag(Stored(51));
        mEvent.mSustain = 0.5f;
        Send(FollowerSettings);
        // The event carries the knob through a curve, while PatchJack is given the raw knob
        // position as its level. The other groups that patch a jack with a knob do the same.
        return PatchJack(39, Stored(215), Stored(51));
    case 52:
    case 53:
    case 127:
    case 128:
    case 216:
    case 217:
        mEvent.mAmounts[0] = Curves::Amount(Stored(52));
        mEvent.mAmounts[1] = Curves::Amount(Stored(53));
        mEvent.mOption = On(127) ? 1 : 0;
        mEvent.mSelector = On(128) ? 1 : 0;
        Send(RingModulatorSettings);
        PatchJack(40, Stored(216), Stored(52));
        return PatchJack(41, Stored(217), Stored(53));
    case 54:
    case 55:
        mEvent.mAmounts[0] = Curves::NoiseColour(Stored(54));
        mEvent.mAmounts[1] = Curves::Amount(Stored(55));
        return Send(NoiseSettings);
    case 56:
    case 57:
    case 142:
    case 218:
        return SampleHoldGroup();
    case 112:
    case 174:
    case 175:
        mEvent.mLegato = On(175) ? 1 : 0;
        mEvent.mPortamentoOn = On(174) ? 1 : 0;
        // The record is shared by all events, so the selector is cleared here; otherwise the one
        // left by an earlier event would go out with this one.
        mEvent.mSelector = 0;
        mEvent.mPortamentoTime = Curves::Lag(Stored(112));
        return Send(PortamentoSettings);
    case 113:
        mEvent.mAmounts[0] = Curves::Amount(Stored(113));
        return Send(ExternalInputGain);
    case 114:
        // The centre of the wheel, 0.5, becomes 0, and the ends become -1 and 1.
        mEvent.mPitchWheel = 2.0f * value - 1.0f;
        return Send(PitchWheel);
    case 115:
        mEvent.mModWheel = value;
        return Send(ModWheel);
    case 116:
    case 117:
        mEvent.mFine = Curves::FineTune(Stored(117));
        mEvent.mLevel = Curves::Volume(Stored(116));
        return Send(MasterTuneVolume);
    case 125:
        return Send(value > 0.5f ? GatesOn : GatesOff);
    case 166:
    case 167:
    case 168:
        // A change of any of the three sends the step event with the state of 166, followed by a
        // reset and then a run if their switches are on. A reset switch left on would thus be sent
        // again when 166 or 168 changes.
        mEvent.mSelector = On(166) ? 1 : 0;
        Send(SequencerStep);
        if (On(167))
            Send(SequencerReset);
        if (On(168))
            Send(SequencerRun);
        return;
    case 171:
        // The limit has to match the one in the next case, where a stored mode of two thirds or
        // more selects mono.
        return SetDetuneAndDrift(Stored(253) >= kTwoThirds, value);
    case 253: {
        const float mode = Stored(253);
        // The lowest third is poly, the middle unison and the highest mono. Detune and drift are
        // sent ahead of the mode, because the mode decides which of them the knob at 171 controls.
        mEvent.mVoiceMode = mode < kOneThird ? 2 : (mode < kTwoThirds ? 1 : 0);
        SetDetuneAndDrift(mEvent.mVoiceMode == 0, Stored(171));
        return Send(VoiceMode);
    }
    case 172:
        // The lower half gives selector 1, the reverse of 173 and 176. Parameter 292 sends the
        // same event with the upper half giving 1.
        mEvent.mSelector = value < 0.5f ? 1 : 0;
        return Send(KeyboardHold);
    case 173:
        mEvent.mSelector = value >= 0.5f ? 1 : 0;
        return Send(PortamentoManual);
    case 176:
        mEvent.mSelector = value >= 0.5f ? 1 : 0;
        return Send(ReferenceTone);
    case 177:
        mEvent.mBenderRange = value;
        return Send(BenderRange);
    case 255:
        return VoiceGroup(index, value);
    case 291:
        mEvent.mPressure = value;
        // Note -1 addresses all notes. It is set here because the field may still hold the note of
        // an earlier event.
        mEvent.mNote = -1;
        return Send(Pressure);
    case 292:
        mEvent.mSelector = value > 0.5f ? 1 : 0;
        mEvent.mPressure = value;
        mHoldControl = value;
        return Send(KeyboardHold);
    case 293:
    case 294:
        // The value is kept but not tested: a change to 0 calls AllNotesOff as well.
        mAllNotesOff = value;
        return mEngine.AllNotesOff();
    case 295:
        // Exactly 1 begins a load; another value ends it and goes on to the reset pulse. Until
        // then the sequencer's step values are sent with selector 1.
        mPresetLoading = value == 1.0f;
        if (mPresetLoading) {
            // What the load sets sounds as set from its first block.
            mEngine.LandValues();
            return mEngine.AllNotesOff();
        }
        // A reset pulse for the sequencer.
        Set(167, 1.0f);
        // Going back to 0 keeps the reset from being repeated by later changes to 166 or 168.
        return Set(167, 0.0f);
    default:
        return; // stored only, or no action
    }
}

// Sends one oscillator's tuning. The coarse knob has two meanings: in the lowest fifth of the
// range knob it passes through the low-frequency curve with range 0, and above that it goes out
// raw with range 1 to 4. A range knob at 0.5 gives 2.
void EngineParameters::TuneOscillator(int64_t oscillator)
{
    const OscillatorKnobs& o = kOscillators[oscillator];
    mEvent.mOscillator = oscillator;
    // The first oscillator's width knob is stored but not used.
    mEvent.mWidth = oscillator == 0 ? 0.499f : Curves::PulseWidth(Stored(o.width));
    mEvent.mFine = Curves::FineTune(Stored(o.fine));
    mEvent.mCoarse = Stored(o.coarse);
    mEvent.mInvertSaw = Stored(o.invertSaw);
    const float range = Stored(o.range);
    if (range < 0.2f) {
        mEvent.mRange = 0;
        mEvent.mCoarse = Curves::LowFrequency(Stored(o.coarse));
    } else {
        mEvent.mRange = range < 0.4f ? 1 : (range < 0.6f ? 2 : (range < 0.8f ? 3 : 4));
    }
    // Sync exists for the first oscillator alone, where it is also a cable: source 9 goes to jack
    // 5 when on, and -1 when off. The others send 0 whatever their stored switch says.
    mEvent.mSync = 0;
    if (oscillator == 0) {
        mEvent.mSync = On(o.sync) ? 1 : 0;
        PatchJack(5, mEvent.mSync != 0 ? 9.0f : -1.0f, 1.0f);
    }
    Send(OscillatorTuning);
}

void EngineParameters::ModulateOscillator(int64_t oscillator)
{
    const OscillatorKnobs& o = kOscillators[oscillator];
    mEvent.mOscillator = oscillator;
    for (uint32_t k = 0; k < 5; ++k)
        mEvent.mAmounts[k] = Curves::Amount(Stored(o.firstAmount + k));
    Send(OscillatorModulation);
    // Cable k, knob k and jack firstJack + k belong together, so the three runs must keep the same
    // order.
    for (uint32_t k = 0; k < 5; ++k)
        PatchJack(o.firstJack + k, Stored(o.firstCable + k), Stored(o.firstAmount + k));
}

void EngineParameters::FilterGroup()
{
    constexpr uint32_t kFm1Amount = 33;
    constexpr uint32_t kFm1Cable = 198;
    constexpr float kSnappedFm = 0.41111f;
    const float resonance = Stored(26);
    mEvent.mFilterValues[0] = Curves::Resonance(resonance);
    mEvent.mFilterValues[1] = Curves::Notch(Stored(27));
    // Fine tune acts as a factor on the cutoff, not as an offset.
    mEvent.mFilterValues[2] = Curves::FineTune(Stored(24)) * Curves::Cutoff(Stored(25));
    mEvent.mFilterValues[3] = 0.0f;
    const float type = Stored(124);
    // The knob is cut into fifths that select the type codes. The last one, 12, also replaces the
    // resonance set above with a curve of its own, so this must stay ahead of the Send.
    if (type < 0.2f) {
        mEvent.mFilterType = 10;
    } else if (type < 0.4f) {
        mEvent.mFilterType = 7;
    } else if (type < 0.6f) {
        mEvent.mFilterType = 5;
    } else if (type < 0.8f) {
        mEvent.mFilterType = 6;
    } else {
        mEvent.mFilterType = 12;
        mEvent.mFilterValues[0] = Curves::SteepResonance(resonance);
    }
    Send(FilterNoteValues);
    for (uint32_t k = 0; k < 5; ++k)
        mEvent.mAmounts[k] = Curves::Amount(Stored(28 + k));
    Send(FilterAudioLevels);
    for (uint32_t k = 0; k < 3; ++k)
        mEvent.mAmounts[k] = Curves::Amount(Stored(kFm1Amount + k));
    // The normalled first FM input snaps to a ninth near its detent.
    const float fm1 = mEvent.mAmounts[0];
    // The snap applies when the cable is stored as -1, and to amounts between 0.11 and 0.112. The
    // knob is stored again as well, so that the patch loop below, which reads parameter 33 at k =
    // 5, uses the snapped position too.
    if (Stored(kFm1Cable) == -1.0f && fm1 > 0.11f && fm1 < 0.112f) {
        mEvent.mAmounts[0] = 0.1111111f;
        Store(kFm1Amount, kSnappedFm);
    }
    Send(FilterModulationLevels);
    // One loop covers both sends: k 0 to 4 are the audio inputs and 5 to 7 the modulation inputs,
    // on jacks 18 to 25.
    for (uint32_t k = 0; k < 8; ++k)
        PatchJack(18 + k, Stored(193 + k), Stored(28 + k));
}

void EngineParameters::AmplifierGroup()
{
    for (uint32_t k = 0; k < 4; ++k)
        mEvent.mAmounts[k] = Curves::Amount(Stored(42 + k));
    mEvent.mSelector = On(207) ? 1 : 0;
    mEvent.mOption = On(208) ? 1 : 0;
    Send(VcaSettings);
    for (uint32_t k = 0; k < 4; ++k)
        PatchJack(28 + k, Stored(203 + k), Stored(42 + k));
}

void EngineParameters::MixerGroup()
{
    mEvent.mAmounts[0] = Curves::Amount(Stored(46));
    mEvent.mAmounts[1] = Curves::Amount(Stored(47));
    mEvent.mAmounts[2] = Curves::Linear(Stored(48));
    Send(MixerSettings);
    PatchJack(33, Stored(209), Stored(46));
    PatchJack(34, Stored(210), Stored(47));
    // These three inputs have no knob in this group, so they are patched at level 1. The linear
    // amount from 48 has no jack here.
    PatchJack(35, Stored(211), 1.0f);
    PatchJack(36, Stored(212), 1.0f);
    PatchJack(32, Stored(213), 1.0f);
}

void EngineParameters::SampleHoldGroup()
{
    mEvent.mAmounts[0] = Curves::Amount(Stored(56));
    // This switch synchronises when it is off.
    if (Stored(142) < 0.5f) {
        Synchronise(true, Stored(57));
        // With sync on, knob 57 selects the division, so the free rate is filled from knob 82, the
        // rate knob of LfoGroup.
        mEvent.mRates[0] = Curves::Rate(Stored(82));
    } else {
        Synchronise(false, 0.0f);
        mEvent.mRates[0] = Curves::Rate(Stored(57));
    }
    Send(SampleHoldSettings);
    PatchJack(42, Stored(218), Stored(56));
}

// Drives two units from one set of knobs: pair 1 is units 2 and 3. Mix and am are crossfades, so a
// mix of 0.25 gives the first unit Amount(0.75) and the second Amount(0.25). The selector from the
// invert switch stays in the record for all eight events.
void EngineParameters::VoltageProcessorGroup(int64_t pair)
{
    const VoltagePair& p = kVoltagePairs[pair];
    const int64_t a = 2 * pair;
    const float mix = Stored(p.mix);
    const float am = Stored(p.am);
    const int64_t linked = p.link != 0 && On(p.link) ? 1 : 0;
    mEvent.mSelector = On(p.invert) ? 1 : 0;
    mEvent.mOption = 0;
    mEvent.mSubUnit = a;
    mEvent.mLevel = Curves::Amount(1.0f - mix);
    mEvent.mRange = 0;
    Send(VoltageProcessorMix);
    mEvent.mAttack = Curves::Lag(Stored(p.lag));
    Send(VoltageProcessorLag);
    mEvent.mOption = linked;
    Send(VoltageProcessorOption);
    mEvent.mLevel = Curves::Bipolar(am);
    Send(VoltageProcessorAm);

    // The second unit takes the opposite side of both crossfades. It has no lag, and its option is
    // always 1, whereas the first unit's follows the link switch.
    mEvent.mSubUnit = a + 1;
    mEvent.mLevel = Curves::Amount(mix);
    mEvent.mRange = 0;
    Send(VoltageProcessorMix);
    mEvent.mAttack = 0.0f;
    Send(VoltageProcessorLag);
    mEvent.mOption = 1;
    Send(VoltageProcessorOption);
    mEvent.mLevel = Curves::Bipolar(1.0f - am);
    Send(VoltageProcessorAm);
}

void EngineParameters::TrackingGroup(int64_t generator)
{
    const uint32_t k = static_cast<uint32_t>(generator);
    const float frequency = Stored(78 + k);
    mEvent.mSubUnit = generator;
    mEvent.mAmounts[0] = Curves::Bipolar(Stored(70 + k));
    mEvent.mAttack = Curves::Lag(Stored(74 + k));
    Synchronise(On(143 + k), frequency);
    // A knob at exactly 0 bypasses the curve and sends a rate of 0.
    mEvent.mRates[0] = frequency == 0.0f ? 0.0f : Curves::Rate(frequency);
    Send(TrackingSettings);
}

void EngineParameters::LfoGroup()
{
    mEvent.mRates[1] = 0.5f;
    mEvent.mRates[2] = Curves::DelayTime(Stored(84));
    mEvent.mRates[3] = 0.1f;
    // The amounts are shared with other groups and must be cleared before LfoSettings. Element 0
    // is then reused for the depth from knob 83, which therefore goes out in the second event and
    // not the first.
    mEvent.mAmounts[0] = mEvent.mAmounts[1] = 0.0f;
    mEvent.mAmounts[2] = Curves::Amount(Stored(85));
    Synchronise(On(141), Stored(82));
    mEvent.mRates[0] = Curves::Rate(Stored(82));
    Send(LfoSettings);
    mEvent.mAmounts[0] = Curves::Amount(Stored(83));
    Send(ExternalVibratoDepth);
    PatchJack(37, Stored(239), Stored(83));
}

void EngineParameters::EffectsGroup()
{
    const bool flapOpen = On(260);
    mEvent.mChorusRate = Curves::LowFrequency(Stored(86));
    mEvent.mChorusDepth = 0.15f * Stored(87);
    mEvent.mDryWet = Curves::Mix(Stored(88));
    mEvent.mChorusMode = 0;
    // Chorus and delay each count as on when the flap switch 260 is on and their own mix knob is
    // not 0. Both use mSelector and mDryWet, so the chorus must be sent before the delay fills
    // them.
    mEvent.mSelector = flapOpen && Stored(88) != 0.0f ? 1 : 0;
    Send(ChorusSettings);

    // Left and right have a division each, which Synchronise, with its single division, does not
    // cover. Knobs 136 and 137 also supply the free times below, sent in either mode.
    if (On(138)) {
        mEvent.mDivision = TempoDivision(Stored(136));
        mEvent.mDivision2 = TempoDivision(Stored(137));
        mEvent.mTempo = static_cast<float>(mTempo);
        mEvent.mTempoSync = 1;
    } else {
        mEvent.mTempo = 120.0f;
        mEvent.mTempoSync = 0;
        mEvent.mDivision = 1;
    }
    mEvent.mTimeLeft = Curves::DelayTime(Stored(136));
    mEvent.mTimeRight = Curves::DelayTime(Stored(137));
    mEvent.mFeedbackLeft = Stored(89);
    mEvent.mFeedbackRight = Stored(90);
    mEvent.mSelector = flapOpen && Stored(91) != 0.0f ? 1 : 0;
    mEvent.mDryWet = Curves::Mix(Stored(91));
    Send(DelaySettings);
}

void EngineParameters::VoiceGroup(uint32_t index, float value)
{
    if (index == kVoiceCountParameter) {
        // A knob outside 0..1 would give no voice or negative indices.
        mVoiceCountKnob = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        // The stored value is a step number from 0 to 9, not a knob position: a knob at 0.5 gives
        // 4.5 + 0.5 = 5. The unrounded knob is kept in mVoiceCountKnob.
        Store(index, static_cast<float>(static_cast<int64_t>(9.0f * mVoiceCountKnob + 0.5f)));
    } else {
        Store(index, value);
    }
    const float repeat = Stored(255);
    int64_t source = -1;
    // The outer thirds both patch the repeat source and differ in the selector, 1 or 2. The middle
    // third sends selector 0 and source -1.
    if (repeat < kOneThird) {
        mEvent.mSelector = 1;
        source = kKeyboardRepeatSource;
    } else if (repeat >= kTwoThirds) {
        mEvent.mSelector = 2;
        source = kKeyboardRepeatSource;
    } else {
        mEvent.mSelector = 0;
    }
    PatchJack(kKeyboardRepeatJack, static_cast<float>(source), 1.0f);
    const int64_t voices = ParameterTable::VoiceCount(static_cast<int64_t>(Stored(kVoiceCountParameter)));
    mEvent.mVoiceCount = std::clamp<int64_t>(voices, 1, kMaxVoiceCount);
    Send(VoiceCount);
}

void EngineParameters::SequencerGroup(uint32_t index, float value)
{
    const bool synced = On(165);
    // A move of the FM knob is snapped here and the result stored; changes to other members
    // re-send the stored value without snapping again. The unsnapped position stays in
    // mSequencerFmKnob. Free, an amount of 0.168 becomes 1/6 and 0.3 stays; synced, 0.3 passes the
    // limits 0.215 and 0.2987 and becomes 1/3.
    if (index == kSequencerFmParameter) {
        mSequencerFmKnob = value;
        const float a = Curves::Amount(value);
        float snapped = value;
        if (!synced) {
            for (const FmDetent& d : kFmDetents)
                if (a > d.low && a < d.high)
                    snapped = Curves::Amount.Inverse(d.centre);
        } else if (a < kSyncedFmOff) {
            snapped = 0.0f;
        } else {
            for (const FmDetent& d : kFmDetents)
                if (a < d.syncedBelow) {
                    // The inverse curve turns the centre back into a knob position, since Amount
                    // is applied to the stored value again before sending.
                    snapped = Curves::Amount.Inverse(d.centre);
                    break;
                }
        }
        Store(index, snapped);
    }
    Synchronise(synced, Stored(108));
    if (!synced)
        mEvent.mDivision = 1;
    mEvent.mRates[0] = Curves::Rate(Stored(108));
    mEvent.mSelector = Stored(163) < 0.5f ? 1 : 0;
    mEvent.mSequencerOption = On(164) ? 1 : 0;
    const float skip = Stored(169);
    mEvent.mStepMode = skip < kOneThird ? 0 : (skip < kTwoThirds ? 1 : 2);
    mEvent.mOption = On(170) ? 1 : 0;
    mEvent.mAmounts[0] = Curves::Amount(Stored(kSequencerFmParameter));
    mEvent.mAmounts[1] = Curves::Bipolar(Stored(110));
    mEvent.mWidth = Curves::SequencerWidth(Stored(111));
    Send(SequencerSettings);
}

// The knob controls drift in mono and unison detune otherwise; the one it does not control is set
// to 0.1. Both events read mFine, so it is rewritten between the two sends.
void EngineParameters::SetDetuneAndDrift(bool mono, float detune)
{
    mEvent.mFine = detune;
    Send(mono ? VoiceDrift : UnisonDetune);
    mEvent.mFine = 0.1f;
    Send(mono ? UnisonDetune : VoiceDrift);
}

// Routes the two trigger jacks. With 126 on, the common trigger takes the keyboard gate whatever
// 202 holds, and the ADSR trigger falls back to that gate.
void EngineParameters::EnvelopeTriggers()
{
    const float all = Stored(202);
    const float adsr = Stored(201);
    // A stored source: 0 and up a cable, -2 cut, others normalled.
    const auto route = [this](int64_t jack, float source, float fallback) {
        if (source >= 0.0f)
            PatchJack(jack, source, 1.0f);
        else if (source == -2.0f)
            Disconnect(jack);
        else
            PatchJack(jack, fallback, 1.0f);
    };
    if (On(126)) {
        PatchJack(kAllTrigger, static_cast<float>(kKeyboardGate), 1.0f);
        route(kAdsrTrigger, adsr, static_cast<float>(kKeyboardGate));
        return;
    }
    route(kAllTrigger, all, static_cast<float>(kSampleHoldClock));
    // An ADSR trigger without a cable or cut of its own follows the common one: with 201 at -1 and
    // 202 at 12 both jacks get source 12, and with 202 at -2 both are cut. The fallback 0 in the
    // first call is never reached.
    if (adsr >= 0.0f || adsr == -2.0f)
        route(kAdsrTrigger, adsr, 0.0f);
    else
        route(kAdsrTrigger, all, static_cast<float>(kSampleHoldClock));
}

void EngineParameters::ElectronicSwitchGroup()
{
    PatchJack(44, Stored(220), 1.0f);
    PatchJack(45, Stored(221), 1.0f);
    // With neither 220 nor 221 holding a source, jack 46 is disconnected even if 222 names one. A
    // single source on either side is enough to patch it.
    if (Stored(220) < 0.0f && Stored(221) < 0.0f)
        Disconnect(46);
    else
        PatchJack(46, Stored(222), 1.0f);
}

} // namespace Ondrel::Processor
