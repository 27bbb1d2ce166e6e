// The keyboard: the note queue, voice allocation, gates, triggers, pitch and
// the controller jacks.
#include "SynthEngine.h"

#include <algorithm>

namespace Ondrel::Processor {

namespace {
// One sample of the mod wheel's glide. A step too small to move it lands it
// on its target: a wheel let back to 0 comes to rest at exactly 0, which an
// amplitude it scales needs to fall silent.
float ModWheelStep(float current, float target, float coefficient)
{
    const float next = current + (target - current) * coefficient;
    return VectorOps::SameBits(next, current) ? target : next;
}

constexpr int64_t kLowestNote = 21;
constexpr int64_t kHighestNote = 127;
constexpr int64_t kHighestVelocity = 126;
constexpr float kGateThreshold = 0.1f;
constexpr float kLatchThreshold = 0.4f;
} // namespace

void SynthEngine::QueueNote(const EngineEvent& event)
{
    const int64_t note = event.mNote;
    if (event.mSelector == EngineEvent::kNoteOn) {
        if (note < kLowestNote || note > kHighestNote)
            return;
        const int64_t velocity = std::min(std::max<int64_t>(event.mVelocity, 0), kHighestVelocity);
        mNoteRing.Push(note, velocity);
        return;
    }
    if (note == -1) {
        mNoteRing.Push(-1, event.mVelocity);
        return;
    }
    if (note < kLowestNote || note > kHighestNote)
        return;
    mNoteRing.Push(-note, event.mVelocity);
}

void SynthEngine::AllNotesOff()
{
    mNoteRing.Push(-1, 0);
    SilenceVoices();
}

void SynthEngine::DrainNoteRing()
{
    NoteRing::Entry entry;
    while (mNoteRing.Pop(entry)) {
        ++mEventGeneration;
        ++mValuesGeneration;
        if (entry.note == -1)
            ResetKeyboard();
        else if (entry.note < 0)
            NoteOff(std::clamp<int64_t>(-entry.note, kLowestNote, kHighestNote));
        else if (entry.note > 0)
            NoteOn(entry.note, entry.velocity);
    }
}

// All notes off; also the first steps of voice-mode and voice-count changes.
void SynthEngine::ResetKeyboard()
{
    StopSequencer();
    mKeyboard.heldCount = 0;
    mKeyboard.soundingCount = 0;
    if (mKeyboard.renderingStarted) {
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            if (mVoices.note[v] > 0)
                mVoices.note[v] = -mVoices.note[v];
            mVoices.gate[v] = 0;
            mVoices.release[v] = 1;
        }
    }
    std::fill(std::begin(mKeyboard.heldKeys), std::end(mKeyboard.heldKeys), -1);
}

void SynthEngine::RemoveHeldKey(int64_t note)
{
    for (int64_t& key : mKeyboard.heldKeys) {
        if (key == note) {
            key = -1;
            --mKeyboard.heldCount;
        }
    }
}

bool SynthEngine::IsHeld(int64_t note) const
{
    int64_t seen = 0;
    for (int64_t slot = 0; slot < kHeldKeySlots && seen < mKeyboard.heldCount; ++slot) {
        if (mKeyboard.heldKeys[slot] == -1)
            continue;
        ++seen;
        if (mKeyboard.heldKeys[slot] == note)
            return true;
    }
    return false;
}

bool SynthEngine::AnyVoicePlays(int64_t note) const
{
    return std::find(std::begin(mVoices.note), std::end(mVoices.note), note) != std::end(mVoices.note);
}

void SynthEngine::NoteOff(int64_t note)
{
    Keyboard& keys = mKeyboard;
    if (keys.soundingCount == keys.heldCount) {
        RemoveHeldKey(note);
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            if (mVoices.note[v] != note)
                continue;
            if (keys.renderingStarted) {
                mVoices.note[v] = -note;
                mVoices.gate[v] = 0;
                mVoices.release[v] = 1;
            }
            keys.soundingCount = std::max<int64_t>(keys.soundingCount - 1, 0);
        }
        keys.heldCount = std::max<int64_t>(keys.heldCount, 0);
        return;
    }
    if (!AnyVoicePlays(note)) {
        RemoveHeldKey(note);
        keys.heldCount = std::max<int64_t>(keys.heldCount, 0);
        return;
    }
    // A voice plays the released key while other held keys have none of
    // their own: hand the voice to the lowest of them, without a new gate.
    int64_t replacement = -1;
    for (int64_t& key : keys.heldKeys) {
        if (key == note)
            key = -1;
        else if (key != -1 && !AnyVoicePlays(key) && (replacement == -1 || key < replacement))
            replacement = key;
    }
    keys.heldCount = std::max<int64_t>(keys.heldCount - 1, 0);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        if (mVoices.note[v] != note)
            continue;
        if (replacement != -1) {
            mVoices.note[v] = replacement;
            SetVoicePitch(v, static_cast<float>(replacement));
        } else if (keys.renderingStarted) {
            // No key left to take the voice: release it rather than let it hang.
            mVoices.note[v] = -note;
            mVoices.gate[v] = 0;
            mVoices.release[v] = 1;
            keys.soundingCount = std::max<int64_t>(keys.soundingCount - 1, 0);
        }
    }
}

void SynthEngine::NoteOn(int64_t note, int64_t velocity)
{
    Keyboard& keys = mKeyboard;
    const int64_t previousNote = keys.previousNote;
    if (keys.noteTimer > keys.noteTimerLimit) {
        keys.previousNote = note;
        keys.noteTimer = 0;
    }
    if (IsHeld(note)) {
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            if (mVoices.note[v] != note)
                continue;
            SetVoicePitch(v, static_cast<float>(note));
            mVoices.gate[v] = 2;
            RetriggerVoiceModules(v);
            LatchEnvelope(v);
            break;
        }
        return;
    }
    const auto freeSlot = std::find(std::begin(keys.heldKeys), std::end(keys.heldKeys), -1);
    if (freeSlot != std::end(keys.heldKeys)) {
        *freeSlot = note;
        ++keys.heldCount;
    }
    if (keys.allocationMode == kAllocationPoly)
        AssignPoly(note, velocity, previousNote);
    else if (keys.allocationMode == kAllocationLowNote)
        AssignLowNote(note, velocity);
}

// A free voice (its key let go, or never given one) for a new key, looked for in turn from the
// voice after the last one: the voice still ringing that same key when there is one (a second voice
// of the same pitch would meet it at whatever phase its oscillators stand and could cancel it),
// else one whose envelopes have ended or were reset (its oscillators start afresh), else the first
// free one; -1 when every voice holds a key. A key that rings on under -26 dB takes no part: its
// sound could move a second voice's by half a decibel at most, and a fresh voice starts as drawn.
int64_t SynthEngine::FreeVoiceFor(int64_t note, int64_t count) const
{
    constexpr float kAudibleRing = 0.05f;
    int64_t free = -1;
    int64_t silent = -1;
    for (int64_t step = 1; step <= count; ++step) {
        const int64_t v = (mKeyboard.lastVoice + step) % count;
        if (mVoices.note[v] >= 0)
            continue;
        const float ringing = std::max(Envelope::Level(mModules.adsr, v), Envelope::Level(mModules.ar, v));
        if (mVoices.note[v] == -note && ringing >= kAudibleRing)
            return v;
        if (silent < 0 && Envelope::IsSilent(mModules.adsr, v) && Envelope::IsSilent(mModules.ar, v))
            silent = v;
        if (free < 0)
            free = v;
    }
    return silent >= 0 ? silent : free;
}

void SynthEngine::AssignPoly(int64_t note, int64_t velocity, int64_t previousNote)
{
    Keyboard& keys = mKeyboard;
    const int64_t count = std::max<int64_t>(keys.voiceCount, 1);
    int64_t chosen = FreeVoiceFor(note, count);
    if (chosen >= 0) {
        ++keys.soundingCount;
        // A voice the hold keeps sounding has its gate still high: a gap makes the new key's edge.
        mVoices.gate[chosen] = mGate.Jack(chosen).First() > kGateThreshold ? 2 : 1;
    } else {
        chosen = (keys.lastVoice + 1) % count;
        mVoices.gate[chosen] = 2;
    }
    mVoices.note[chosen] = note;
    mVoices.velocity[chosen] = mTables.Velocity(velocity);
    SetVoicePitch(chosen, static_cast<float>(note));
    RetriggerVoiceModules(chosen);
    LatchEnvelope(chosen);
    if (previousNote > 0) {
        mVoices.glidePitch[chosen] = static_cast<float>(previousNote);
        mVoices.glideFromKey[chosen] = 1;
    }
    keys.lastVoice = chosen;
}

void SynthEngine::AssignLowNote(int64_t note, int64_t velocity)
{
    Keyboard& keys = mKeyboard;
    const int64_t count = keys.voiceCount;
    const bool wasSounding = keys.soundingCount != 0;
    bool plays = true;
    if (!wasSounding) {
        keys.soundingCount = 1;
    } else {
        int64_t highest = mVoices.note[0];
        for (int64_t v = 1; v < count; ++v)
            highest = std::max(highest, mVoices.note[v]);
        plays = note < highest;
    }
    if (!plays)
        return;
    const bool pitchOnly = keys.legato != 0 && wasSounding;
    for (int64_t v = 0; v < count; ++v) {
        mVoices.note[v] = note;
        mVoices.velocity[v] = mTables.Velocity(velocity);
        SetVoicePitch(v, static_cast<float>(note));
        if (pitchOnly)
            continue;
        // With no key down a gate the hold keeps high takes a gap, as in poly: the new key's edge.
        const bool heldHigh = !wasSounding && mGate.Jack(v).First() > kGateThreshold;
        mVoices.gate[v] = ((keys.legato == 0 && wasSounding) || heldHigh) ? 2 : 1;
        RetriggerVoiceModules(v);
        LatchEnvelope(v);
    }
    keys.lastVoice = 0;
}

void SynthEngine::LatchEnvelope(int64_t voice)
{
    if (mVoices.release[voice] == 0)
        return;
    ClearEnvelopeLatch(voice);
    mVoices.release[voice] = 0;
}

void SynthEngine::SetVoicePitch(int64_t voice, float pitch)
{
    float semitones = mKeyboard.pitchWheel * static_cast<float>(mKeyboard.bendRange) + pitch;
    if (const JackRecord* vibrato = JackRecord::Source(mInputs[kInputExternalVibrato], voice))
        semitones += vibrato->First() * 8.0f * mKeyboard.externalVibratoDepth;
    const float octaves = (semitones - 60.0f) / 12.0f;
    mPitch025.FillConstant(voice, 0.25f * octaves);
    mPitch1.FillConstant(voice, 1.0f * octaves);
    mVelocity.FillConstant(voice, mVoices.velocity[voice]);
}

void SynthEngine::UpdateControllerJacks()
{
    Keyboard& keys = mKeyboard;
    keys.pitchWheel += (keys.pitchWheelTarget - keys.pitchWheel) * mOutput.smooth1ms;
    // A wheel that stands (its glide's step leaves it as it is) fills its jack with one value, which
    // a jack already holding it throughout keeps as it is.
    if (mPitchWheelJack.Track())
        mPitchWheelJack.FillConstant(0, keys.pitchWheel);
    if (mModWheelJack.Track()) {
        if (ModWheelStands()) {
            mModWheelJack.FillConstant(0, keys.modWheel);
        } else {
            JackRecord& jack = mModWheelJack.Jack(0);
            jack.ShiftHistory();
            for (int64_t i = 0; i < jack.blockLength; ++i) {
                keys.modWheel = ModWheelStep(keys.modWheel, keys.modWheelTarget, mOutput.smooth3ms);
                jack.samples[i] = keys.modWheel;
            }
            mModWheelJack.ForgetFill(0);
        }
    } else {
        keys.modWheel = 0.0f;
    }
    if (mHoldJack.Track())
        mHoldJack.FillConstant(0, static_cast<float>(keys.holdState));
}

bool SynthEngine::ModWheelStands() const
{
    const Keyboard& keys = mKeyboard;
    return VectorOps::SameBits(ModWheelStep(keys.modWheel, keys.modWheelTarget, mOutput.smooth3ms), keys.modWheel);
}

// UpdateControllerJacks changes nothing: both wheels stand, and each jack in
// use already holds its value throughout (one out of use was cleared by its
// last Track; the mod wheel's value is then 0).
bool SynthEngine::ControllersStill() const
{
    using VectorOps::SameBits;
    const Keyboard& keys = mKeyboard;
    const bool pitchWheelStands =
        SameBits(keys.pitchWheel + (keys.pitchWheelTarget - keys.pitchWheel) * mOutput.smooth1ms, keys.pitchWheel);
    const bool modWheelStill = mModWheelJack.Idle() ? SameBits(keys.modWheel, 0.0f)
                                                    : ModWheelStands() && mModWheelJack.HoldsStill(keys.modWheel);
    return pitchWheelStands && modWheelStill && mPitchWheelJack.HoldsStill(keys.pitchWheel)
        && mHoldJack.HoldsStill(static_cast<float>(keys.holdState));
}

void SynthEngine::UpdateGateAndTrigger(int64_t voice)
{
    JackRecord& gateJack = mGate.Jack(voice);
    JackRecord& triggerJack = mTrigger.Jack(voice);
    const int64_t mode = mKeyboard.triggerMode;
    int64_t& triggerAtRest = mVoices.triggerAtRest[voice];
    const JackRecord* latch = JackRecord::Source(mInputs[kInputKeyboardLatch], voice);
    const bool latched = latch != nullptr ? (latch->samples == nullptr || latch->First() > kLatchThreshold)
                                          : mKeyboard.holdState != 0;
    const float previousGate = gateJack.First();
    const JackRecord* triggerIn = mInputs[kInputKeyboardTrigger][0];
    if ((mode == 1 || mode == 2) && triggerIn == nullptr)
        return;

    float newGate = 0.0f;
    if (mode == 1) {
        newGate = triggerIn->First();
    } else {
        int64_t gate = mVoices.gate[voice];
        bool forcedGap = false;
        if (gate == 2) {
            mVoices.gate[voice] = 1;
            gate = 1;
            forcedGap = true;
        }
        if (mode == 2) {
            const bool triggered = triggerIn->First() > kGateThreshold;
            const int64_t g = forcedGap ? 0 : gate;
            newGate = static_cast<float>((latched && g == 0) ? triggered : (triggered ? g : 0));
        } else if (forcedGap) {
            newGate = 0.0f;
        } else {
            const bool previouslyHigh = previousGate > kGateThreshold;
            newGate = (latched && previouslyHigh) ? 1.0f : static_cast<float>(gate);
        }
    }

    if (newGate == previousGate && triggerAtRest != 0)
        return; // history and block are zero: shifting and clearing would leave them so
    const bool triggerWasHigh = mode == 1 ? triggerJack.First() != 0.0f : triggerJack.First() > kGateThreshold;
    triggerJack.ShiftHistory();
    if (newGate == previousGate) {
        triggerJack.Fill(0.0f);
        triggerAtRest = VectorOps::AllZero(triggerJack.samples - triggerJack.history, triggerJack.history) ? 1 : 0;
        return;
    }
    triggerAtRest = 0;
    gateJack.ShiftHistory();
    gateJack.Fill(newGate);
    triggerJack.Fill(0.0f);
    if (newGate != 0.0f && !triggerWasHigh)
        std::fill(triggerJack.samples, triggerJack.samples + std::min(kTriggerPulseSamples, triggerJack.blockLength),
                  1.0f);
}

void SynthEngine::UpdateVoiceState(int64_t voice)
{
    bool idle = EnvelopesIdle(voice);
    if (!MayRest(voice))
        idle = false;
    if (idle) {
        if (mVoices.state[voice] == kVoiceActive) {
            mVoices.state[voice] = kVoiceIdle;
            mVoices.pressure[voice] = 0.0f;
            mVoices.pressureTarget[voice] = 0.0f;
            SendVoiceState(voice, kVoiceIdle);
        }
        return;
    }
    mVoices.state[voice] = kVoiceActive;
    // Every module already holding the state learns nothing from it again.
    if (mVoices.sentState[voice] != kVoiceActive)
        SendVoiceState(voice, kVoiceActive);
}

void SynthEngine::UpdateActiveVoice(int64_t voice, bool pressureInUse)
{
    if (pressureInUse) {
        JackRecord& jack = mPressure.Jack(voice);
        jack.ShiftHistory();
        float current = mVoices.pressure[voice];
        const float target = mVoices.pressureTarget[voice];
        for (int64_t i = 0; i < jack.blockLength; ++i) {
            current += (target - current) * mOutput.smooth10ms;
            jack.samples[i] = current;
        }
        mVoices.pressure[voice] = current;
    } else {
        mVoices.pressure[voice] = 0.0f;
    }

    bool portamento = false;
    if (const JackRecord* trigger = JackRecord::Source(mInputs[kInputPortamentoTrigger], voice))
        portamento = trigger->First() > kLatchThreshold;
    else
        portamento = mKeyboard.portamentoAlwaysOn != 0 || mKeyboard.portamentoManual != 0;

    const int64_t note = mVoices.note[voice];
    float& glide = mVoices.glidePitch[voice];
    if (note > 0) {
        const auto target = static_cast<float>(note);
        const float step = mKeyboard.glideStep;
        if (step != 1.0f && portamento && mVoices.glideFromKey[voice] != 0) {
            if (glide < target)
                glide = std::min(glide + step, target);
            else if (glide > target)
                glide = std::max(glide - step, target);
        } else {
            glide = target;
        }
        mVoices.glideFromKey[voice] = 1;
    }
    // Pitch and module values as the last block pushed them, into jacks that
    // already hold them throughout: pushing again would change nothing.
    const JackRecord* vibrato = JackRecord::Source(mInputs[kInputExternalVibrato], voice);
    const float vibratoValue = vibrato != nullptr ? vibrato->First() : 0.0f;
    if (PitchAsPushed(voice, glide, vibratoValue))
        return;
    SetVoicePitch(voice, glide);
    PushVoiceToModules(voice);
    mPushed[voice] = PushedPitch{
        mEventGeneration, mCableGeneration, glide, mKeyboard.pitchWheel, vibratoValue, mVoices.velocity[voice]};
}

bool SynthEngine::PitchAsPushed(int64_t voice, float glide, float vibrato) const
{
    using VectorOps::SameBits;
    const PushedPitch& pushed = mPushed[voice];
    if (mSilenceRest.enabled == 0 || pushed.events != mEventGeneration || pushed.cables != mCableGeneration
        || !SameBits(pushed.glide, glide) || !SameBits(pushed.wheel, mKeyboard.pitchWheel)
        || !SameBits(pushed.vibrato, vibrato) || !SameBits(pushed.velocity, mVoices.velocity[voice]))
        return false;
    return mPitch025.HoldsFill(voice) && mPitch1.HoldsFill(voice) && mVelocity.HoldsFill(voice);
}

// The keyboard's steps of a block change nothing: every gate and trigger at
// rest in a mode that reads the keys, every voice but 0 staying idle, voice
// 0's pitch as pushed, the wheels and the pedal still in their jacks, the
// pressure and the external input out of use.
bool SynthEngine::KeyboardStill() const
{
    // This block's loops found every gate and trigger at rest and voices 1..
    // staying idle: nothing in it changed them after, nor would the next
    // block's loops (releases are cleared at each block's end).
    if (mSilenceRest.keyboardGatesLow == 0 || mStill.othersIdle == 0)
        return false;
    return ControllersStill() && mExternalInputJack.Idle() && mPressure.Idle() && VoiceZeroStill();
}

// UpdateVoiceState and UpdateActiveVoice leave voice 0 as it is: sounding,
// no pressure, the glide at its key and the pitch as pushed, its vibrato
// (if any) from a jack no still block writes.
bool SynthEngine::VoiceZeroStill() const
{
    using VectorOps::SameBits;
    const float glide = mVoices.glidePitch[0];
    const int64_t note = mVoices.note[0];
    const JackRecord* vibrato = JackRecord::Source(mInputs[kInputExternalVibrato], 0);
    return mVoices.state[0] == kVoiceActive && mVoices.sentState[0] == kVoiceActive
        && SameBits(mVoices.pressure[0], 0.0f) && (vibrato == nullptr || StandsInStill(vibrato))
        && (note <= 0 || SameBits(glide, static_cast<float>(note)))
        && PitchAsPushed(0, glide, vibrato != nullptr ? vibrato->First() : 0.0f);
}

// The keyboard's and controllers' jacks: still blocks leave out every step
// that writes them (the output stage's, which writes the others, is found
// to leave them out of use).
bool SynthEngine::EngineJack(const JackRecord* jack) const
{
    const EngineOutput* outputs[] = {&mPitch025, &mPitch1, &mTrigger, &mGate, &mVelocity, &mPressure,
        &mModWheelJack, &mPitchWheelJack, &mHoldJack, &mMixerChannel1, &mMixerChannel2, &mLeftOutputJack,
        &mRightOutputJack, &mExternalInputJack};
    for (const EngineOutput* output : outputs)
        if (output->Owns(jack))
            return true;
    return false;
}

// Whether no still block writes `jack` (found with mStill.lfoRests).
bool SynthEngine::StandsInStill(const JackRecord* jack) const
{
    return EngineJack(jack) || (mStill.lfoRests != 0 && Lfo::Owns(mModules.lfo, jack));
}

// The LFO's blocks write none of its outputs, and go on so through still
// blocks: its amplitude input (if any) comes from jacks no still block writes.
bool SynthEngine::LfoRestsInStill() const
{
    const Lfo& lfo = mModules.lfo;
    if (!Lfo::LeavesOutputsAlone(lfo))
        return false;
    for (int64_t v = 0; v < lfo.voiceCount; ++v)
        if (lfo.amSource[v] != nullptr && !EngineJack(lfo.amSource[v]))
            return false;
    return true;
}

void SynthEngine::SetVoiceCount(int64_t count)
{
    const int64_t voices = std::clamp<int64_t>(count, 1, kMaxVoices);
    mKeyboard.voiceCount = voices;
    SetModuleVoiceCount(voices);
    for (int64_t v = voices; v < kMaxVoices; ++v) {
        mVoices.state[v] = kVoiceIdle;
        for (EngineOutput* output : PerVoiceOutputs())
            output->ZeroVoice(v);
    }
}

void SynthEngine::SilenceVoices()
{
    SilenceModules();
    // The voices keep their pitches: voice 0 plays on through a silence, and its oscillators would
    // hear a zeroed pitch as the middle key over the samples before the next block (where a late
    // edge reads back), so that their phases came out of a load elsewhere than a fresh instance's.
    for (EngineOutput* output : PerVoiceOutputs())
        if (output != &mPitch025 && output != &mPitch1)
            output->ZeroAll();
    mOutput.dcMemory = 0.0f;
}

void SynthEngine::ChangeVoiceMode(int64_t mode)
{
    ResetKeyboard();
    StopSequencer();
    struct ModeSetting {
        int64_t poly;
        int64_t unison;
        int64_t allocation;
        bool allRequestedVoices; // else one voice
    };
    static constexpr ModeSetting kModes[3] = {
        {0, 0, kAllocationLowNote, false}, // mono
        {0, 1, kAllocationLowNote, true},  // unison
        {1, 0, kAllocationPoly, true},     // poly
    };
    if (mode < 0 || mode > 2)
        return;
    const ModeSetting& setting = kModes[mode];
    mKeyboard.polyFlag = setting.poly;
    mKeyboard.unisonFlag = setting.unison;
    mKeyboard.allocationMode = setting.allocation;
    SetVoiceCount(setting.allRequestedVoices ? mKeyboard.requestedVoiceCount : 1);
}

} // namespace Ondrel::Processor
