#pragma once

#include "EngineConstants.h"
#include "EngineEvent.h"
#include "EngineOutput.h"
#include "EngineTables.h"
#include "JackRecord.h"
#include "NoteRing.h"
#include "VoiceZeroRest.h"
#include "modules/patching/EngineModules.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The synthesizer core: tables, every module instance, the keyboard and its
// voices, the engine's own jacks and the output stage. The processor embeds
// it by value and is its only caller; HandleEvent and Render run on the same
// thread. Render allocates nothing and takes no lock.
class SynthEngine {
public:
    static constexpr int64_t kDestinationCount = 77;
    static constexpr int64_t kHeldKeySlots = 128;
    static constexpr int64_t kTriggerPulseSamples = 10;
    static constexpr int64_t kAllocationPoly = 1;
    static constexpr int64_t kAllocationLowNote = 4;
    static constexpr int64_t kEnvelopeIdle = 72;

    // Sources of the patch bay that the engine core owns.
    enum CoreSource : int64_t {
        kSourceMixerChannel1 = 19,
        kSourceMixerChannel2 = 20,
        kSourceRightOutput = 21,
        kSourceLeftOutput = 22,
        kSourceExternalInput = 24,
        kSourcePitch025 = 54,
        kSourcePitch1 = 55,
        kSourceTrigger = 56,
        kSourceGate = 57,
        kSourceVelocity = 58,
        kSourcePressure = 59,
        kSourceModWheel = 60,
        kSourcePitchWheel = 61,
        kSourceHold = 62,
    };

    // Input slots the engine core reads (one feeding-jack pointer per voice).
    enum EngineInput : int64_t {
        kInputMixerDirect,
        kInputMixer1,
        kInputMixer2,
        kInputLeftOutput,
        kInputRightOutput,
        kInputExternalVibrato,
        kInputKeyboardTrigger, // voice 0 only is read
        kInputReverb,          // voice 0 only is read
        kInputKeyboardLatch,
        kInputPortamentoTrigger,
        kEngineInputCount
    };

    struct Timing {
        float samplesPerMs = 0.0f;
        float sampleRate = 0.0f;
        float inverseSampleRate = 0.0f;
        int64_t blockLength = 0;
        int64_t historyLength = 0;
        int64_t blockPlusHistory = 0;
    };

    struct Keyboard {
        int64_t holdState = 0;
        int64_t noteTimerLimit = 0;
        int64_t noteTimer = 0;
        int64_t previousNote = 0;
        int64_t allocationMode = 0;
        int64_t lastVoice = 0;
        int64_t heldKeys[kHeldKeySlots] = {};
        int64_t heldCount = 0;
        int64_t soundingCount = 0;
        int64_t legato = 0;
        int64_t portamentoAlwaysOn = 0;
        int64_t portamentoManual = 0;
        float glideStep = 0.0f; // semitones per block; 1.0 = no glide
        int64_t bendRange = 0;  // semitones
        float pitchWheelTarget = 0.0f;
        float pitchWheel = 0.0f; // smoothed
        float modWheelTarget = 0.0f;
        float modWheel = 0.0f; // smoothed
        int64_t triggerMode = 0;
        float externalVibratoDepth = 0.0f;
        int64_t voiceCount = 0;          // in use
        int64_t requestedVoiceCount = 0; // for poly and unison
        int64_t polyFlag = 0;
        int64_t unisonFlag = 0;
        bool renderingStarted = false;
        double unisonState = 0.0;  // logistic-map state of the unison spread
        double unisonFactor = 0.0; // 4r of the map
    };

    struct Voices {
        int64_t note[kMaxVoices] = {};    // > 0 held, negated when released, -1 free
        int64_t state[kMaxVoices] = {};   // kVoiceActive or kVoiceIdle
        int64_t gate[kMaxVoices] = {};    // 0 off, 1 on, 2 on after a one-block gap
        int64_t release[kMaxVoices] = {}; // released since the envelopes last looked
        int64_t triggerAtRest[kMaxVoices] = {}; // 1: the trigger jack's history and block are all zero
        float velocity[kMaxVoices] = {};
        float glidePitch[kMaxVoices] = {};
        int64_t glideFromKey[kMaxVoices] = {}; // 1 once the glide pitch holds a key's pitch
        float pressure[kMaxVoices] = {};
        float pressureTarget[kMaxVoices] = {};
        float detune[kMaxVoices] = {};
        float panLeft[kMaxVoices] = {};
        float panRight[kMaxVoices] = {};
        float mixerLevel1[kMaxVoices] = {};
        float mixerLevel2[kMaxVoices] = {};
        // The state every per-voice module holds for the voice, as last sent
        // to all of them; 0 unknown (construction and voice-count changes
        // write the modules' copies themselves).
        int64_t sentState[kMaxVoices] = {};
    };

    struct Settings {
        float oscillatorWidth[3] = {};
        int64_t oscillatorSync[3] = {};
        int64_t oscillatorFree[3] = {};
        float oscillatorFrequency[3] = {};
        float middleC = 0.0f;
        int64_t filterType = 0;
        float filterValues[4] = {}; // resonance, notch ratio, cutoff, fourth value
        float mixerAmount1 = 0.0f;
        float mixerAmount2 = 0.0f;
        float pan = 0.0f;
        float externalInputGain = 0.0f;
        int64_t externalSignal = 0;
        float reverbAmountLeft = 0.0f;
        float reverbAmountRight = 0.0f;
        int64_t reverbHoldsLeft = 0;
        int64_t reverbHoldsRight = 0;
        int64_t referenceTone = 0;
        float referencePhase = 0.0f;
        float masterTune = 0.0f;
        float masterVolumeTarget = 0.0f;
        float masterGain = 0.0f;
        int64_t delayOn = 0;
        float delayDry = 0.0f;
        int64_t chorusOn = 0;
        float chorusDry = 0.0f;
    };

    struct OutputStage {
        float dcCoefficient = 0.0f;
        float dcComplement = 0.0f;
        float dcMemory = 0.0f;
        float panGainLeft = 0.0f;
        float panGainRight = 0.0f;
        float smooth1ms = 0.0f;
        float smooth3ms = 0.0f;
        float smooth10ms = 0.0f;       // per-voice pressure, mixer levels, pan
        float smoothMaster10ms = 0.0f; // master volume
        int64_t mixHoldsZeros = 0;     // the mono mix buffer still holds the last block's exact zeros
        // The last block's outputs were silent (or no block was rendered yet), or values arrived with
        // a load: gains that glide against zipper noise take their targets at once, since nothing
        // would be heard gliding (or the load's values sound as set).
        int64_t silentBefore = 1;
    };

    SynthEngine() { ClearState(); }
    ~SynthEngine() { Destroy(); }
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // Zeroes every field (releasing whatever was built).
    void ClearState();
    // Builds the engine for 44100 Hz: 0 on success, 1 when a module failed
    // (the engine then stays silent). Allocation failures propagate.
    int Construct(EngineEvent& event);
    // Releases every module and buffer; safe to call twice.
    void Destroy();
    bool IsInitialised() const { return mInitialised != 0; }

    // Writes the default patch into the processor's state block.
    static void ResetToDefaultPatch(uint8_t* stateBlock);

    // One block of stereo audio into outputs the caller has zeroed; the
    // inputs may be null (the right input is not read). True when the block
    // is silence and the outputs were left as the caller's zeros.
    bool Render(const float* leftIn, const float* rightIn, float* leftOut, float* rightOut);
    int HandleEvent(EngineEvent& event, uint32_t code);
    void DisconnectDestination(int64_t destination);

    void AllNotesOff();
    // The effects' and the output stage's values set from now until they next run take effect at
    // once, without their glides, and the next key glides from no key played before: what a load,
    // a state restore or a reset sets sounds as set from the first block.
    void LandValues();
    void SilenceVoices();
    void SetVoiceCount(int64_t count);
    void SetVoicePitch(int64_t voice, float pitch);
    // Whether a cable takes the external input: else Render does not read its inputs.
    bool ReadsInput() const { return mExternalInputJack.UseCount() > 0; }
    // Asks for the lines the next blocks read, to overlap their misses (no effect on results).
    void PrefetchBlock() const;
    // The external-input activity flag, cleared once read.
    int64_t TakeExternalSignal();
    // Hands one tracking generator its drawn curve (255 points).
    void LoadTrackingCurve(int64_t generator, const float* points);

    // Read access for the processor, the patch bay and tests.
    const Timing& GetTiming() const { return mTiming; }
    const Keyboard& GetKeyboard() const { return mKeyboard; }
    const Voices& GetVoices() const { return mVoices; }
    const Settings& GetSettings() const { return mSettings; }
    const OutputStage& GetOutputStage() const { return mOutput; }
    const EngineTables& Tables() const { return mTables; }
    const NoteRing& Notes() const { return mNoteRing; }

    // The patch bay's view of the engine core's jacks and inputs.
    EngineOutput* CoreOutput(int64_t source);
    JackRecord** InputSlots(EngineInput input) { return mInputs[input]; }
    int64_t CableSource(int64_t destination) const { return mCableSources[destination]; }
    void SetCableSource(int64_t destination, int64_t source)
    {
        mCableSources[destination] = source;
        ++mCableGeneration;
    }
    // Moves on whenever a cable changes: what is worked out from the cables
    // is worked out again only then.
    uint64_t CableGeneration() const { return mCableGeneration; }
    int64_t& CoreCableCount() { return mCoreCableCount; }
    EngineModules& Modules() { return mModules; }
    const EngineModules& Modules() const { return mModules; }
    // Off: voice 0's VCA renders even while it is inaudible (tests compare).
    void SetVoiceRest(bool on)
    {
        mVoiceRest.enabled = on ? 1 : 0;
        mStill.armed = 0;
    }
    bool VoiceZeroResting() const { return mModules.vca.resting[0] != 0; }
    // Voice 0's oscillators and ladder at rest too (VoiceZeroRest).
    const VoiceZeroRest& VoiceZeroDeepRest() const { return mVoiceZeroRest; }
    // Off: the envelopes look at every voice, a stopped sequencer runs its
    // block and the output stage mixes, filters, pans and scales silent
    // blocks like any other (tests compare);
    // on, work whose result is known to be the same is left out.
    void SetSilenceRest(bool on)
    {
        mSilenceRest.enabled = on ? 1 : 0;
        mModules.adsr.restChecks = mModules.ar.restChecks = mSilenceRest.enabled;
        mModules.sequencer.restChecks = mSilenceRest.enabled;
        mStill.armed = 0;
    }
    bool SilenceRestOn() const { return mSilenceRest.enabled != 0; }
    // Blocks whose outputs were left untouched as silence, since construction.
    uint64_t SilentBlocks() const { return mSilenceRest.silentBlocks; }
    // Off: every block takes the path above (tests compare); on, a block in
    // which nothing but the free-running parts can move (no note, event or
    // cable since a block that found every other part at rest) runs those
    // parts alone, exactly as that path would, and leaves the outputs as
    // the caller's zeros while voice 0's VCA rests.
    void SetStillBlock(bool on)
    {
        mStill.enabled = on ? 1 : 0;
        mStill.armed = 0;
    }
    // Blocks rendered still, since construction.
    uint64_t StillBlocks() const { return mStill.blocks; }
    // Renders up to `blocks` still blocks in a row, each exactly as Render
    // would, while each is one that voice 0's rest only moves on through
    // (its VCA resting, the outputs silence): the findings every such block
    // shares are looked at once, and per block only what moves runs. Returns
    // the blocks rendered, all of them or none (the next block is not such a
    // block); their outputs are silence, as Render leaves the caller's zeros.
    int64_t RenderStillRun(int64_t blocks);
    // Off: every block takes Render (tests compare).
    void SetStillRun(bool on) { mStill.runs = on ? 1 : 0; }
    // Blocks RenderStillRun rendered, since construction.
    uint64_t StillRunBlocks() const { return mStill.runBlocks; }
    // The last RenderStillRun rendered its blocks and moved only voice 0's
    // resting oscillators and ladder in them: no LFO, sequencer, patch module
    // or VCA step ran. Every still run after it is such a one too, up to the
    // next event, note, cable or call that changes the engine, and nothing a
    // panel reads of the engine changes in it.
    bool LastStillRunMovedVoiceZeroAlone() const { return mStill.lastRunAlone != 0; }

private:
    // Construction and tear-down of the engine's own parts.
    void SetDefaults();
    void AllocateEngineJacks();
    std::array<EngineOutput*, 8> PerVoiceOutputs();
    std::array<EngineOutput*, 6> SingleOutputs();
    void ComputeSmoothing(float sampleRate);
    void BuildUnisonTables(float amount, bool construction);

    // Keyboard (notes, voices, gates, pitch).
    void QueueNote(const EngineEvent& event);
    void DrainNoteRing();
    void NoteOff(int64_t note);
    void NoteOn(int64_t note, int64_t velocity);
    void AssignPoly(int64_t note, int64_t velocity, int64_t previousNote);
    int64_t FreeVoiceFor(int64_t note, int64_t count) const;
    void AssignLowNote(int64_t note, int64_t velocity);
    void LatchEnvelope(int64_t voice);
    void RemoveHeldKey(int64_t note);
    bool IsHeld(int64_t note) const;
    bool AnyVoicePlays(int64_t note) const;
    void UpdateControllerJacks();
    // The mod wheel's glide leaves it as it is (it stands at its target).
    bool ModWheelStands() const;
    // UpdateControllerJacks would change nothing.
    bool ControllersStill() const;
    void UpdateGateAndTrigger(int64_t voice);
    void UpdateVoiceState(int64_t voice);
    // What decides in a render whether a voice rests, read once per render:
    // the trigger mode, the mixer's first amount and the envelopes' use change
    // only through events and cables, never while a block renders.
    struct RestRule {
        bool keyboardTrigger; // trigger modes 1 and 2 follow a cable: every voice takes the full step
        int64_t firstResting; // voice 0 never rests, nor voices 1 to 7 while the mixer's first input is up
        bool adsrInUse;
        bool arInUse;
    };
    RestRule RestRuleOfThisRender() const
    {
        const int64_t mode = mKeyboard.triggerMode;
        return RestRule{mode != 1 && mode != 2, mSettings.mixerAmount1 != 0.0f ? 8 : 1, mModules.adsr.inUse != 0,
                        mModules.ar.inUse != 0};
    }
    // Checked inline for every voice in every block, so that a voice at rest
    // costs a few instructions: its key is up, its gate was low and its
    // trigger jack holds zeros, so the gate stays low and the trigger at rest
    // (in the trigger modes that read the keyboard).
    bool GateAndTriggerAtRest(const RestRule& rule, int64_t voice) const
    {
        return rule.keyboardTrigger && mVoices.gate[voice] == 0 && mVoices.triggerAtRest[voice] != 0
            && mGate.Jack(voice).First() == 0.0f;
    }
    bool MayRest(int64_t voice) const { return voice != 0 && !(voice < 8 && mSettings.mixerAmount1 != 0.0f); }
    // An idle voice whose envelopes are idle stays idle and sends nothing
    // (MayRest and EnvelopesIdle, with the rule's constants).
    bool StaysIdle(const RestRule& rule, int64_t voice) const
    {
        return mVoices.state[voice] == kVoiceIdle && voice >= rule.firstResting
            && (!rule.adsrInUse || mModules.adsr.stage[voice] == Envelope::kIdle)
            && (!rule.arInUse || mModules.ar.stage[voice] == Envelope::kIdle);
    }
    void UpdateActiveVoice(int64_t voice, bool pressureInUse);
    bool PitchAsPushed(int64_t voice, float glide, float vibrato) const;
    void ResetKeyboard();
    void ChangeVoiceMode(int64_t mode);

    // Output stage.
    bool RenderOutputStage(float* leftOut, float* rightOut);
    void RenderExternalInput(const float* leftIn);
    void RenderMixerChannels();
    bool RenderReferenceTone();
    bool Adds(int64_t voice, const float* samples, float level) const;
    bool MixVoices();
    bool BlockDc(bool mixSilent);
    void PanTargets(float& targetLeft, float& targetRight) const;
    bool PanToStereo(float* left, float* right, bool mixSilent);
    bool AddOutputInputs(float* left, float* right);
    bool AddReverb(float* left, float* right);
    void ApplyMasterVolume(float* left, float* right, bool outputsSilent);

    // Events handled by the engine itself.
    void SetOscillatorTuning(EngineEvent& event);
    void SetSampleRate(float sampleRate);

    // ---- Module slots -------------------------------------------------
    // Each module of the instrument is called from one of these hooks, in
    // SynthEngineModules.cpp. Until a module lands its hook does nothing;
    // adding a module fills its slot below and its hooks, nothing else.
    bool InitModules();                        // construction, after the tables
    void FreeModules();
    void ReadModuleUse();                      // in-use flags, once per block
    // `still`: a still block, which leaves out what StillBlockFits found at rest.
    void ProcessControlModules(bool still);    // LFO, sequencer, ADSR, AR
    void ProcessVoiceModules(bool still);      // tracking .. VCA, in the fixed order
    void RunSequencer();
    void ProcessTrackingGenerators();
    // The oscillators a still block runs, in their order.
    struct StillOscillators {
        Oscillator* running[EngineModules::kOscillatorCount] = {};
        int64_t count = 0;
        static StillOscillators All(EngineModules& m)
        {
            StillOscillators all;
            for (const int64_t i : m.oscillatorOrder.running)
                all.running[all.count++] = &m.oscillators[i];
            return all;
        }
    };
    // The still block's voice modules from the oscillators on: voice 0's
    // oscillators (those given), ladder and VCA (where `vca`), and the
    // patch's modules where in use.
    void StillVoiceModules(bool patchModules, const StillOscillators& oscillators, bool vca);
    bool VoiceZeroMovesAlone(const StillOscillators& oscillators) const;
    void ProcessPatchModules();                // voltage processor .. follower
    // Whether voice 0's VCA may rest this block (its mayRest).
    bool VoiceZeroMayRest() { return mVoiceRest.enabled != 0 && VcaOnlyHeard(); }
    // What voice 0's rest is told of this block's sources, with the
    // envelopes left out as given.
    VoiceZeroRest::Sources VoiceZeroSources(const int64_t (&envelopeLeftOut)[2]) const
    {
        VoiceZeroRest::Sources sources;
        sources.envelopeLeftOut[0] = envelopeLeftOut[0] != 0;
        sources.envelopeLeftOut[1] = envelopeLeftOut[1] != 0;
        sources.constants[0] = &mPitch025;
        sources.constants[1] = &mPitch1;
        sources.constants[2] = &mVelocity;
        sources.valuesGeneration = mValuesGeneration;
        return sources;
    }
    void SendVoiceState(int64_t voice, int64_t state);
    void PushVoiceToModules(int64_t voice);    // filter and oscillator per-note values
    // An envelope whose output nobody uses counts as idle.
    bool EnvelopesIdle(int64_t voice) const
    {
        return Envelope::IsIdle(mModules.adsr, voice) && Envelope::IsIdle(mModules.ar, voice);
    }
    // Voice 0 never goes idle: its VCA may leave out an inaudible block
    // (Vca::Rests) while nothing but the mixer and the outputs hears it.
    struct VoiceRest {
        int64_t enabled = 1;
        int64_t onlyHeard = 0;       // the VCA's output feeds the mixer and the outputs alone
        int64_t filterIntoVca = 0;   // the filter's output feeds the VCA's audio inputs alone
        int64_t patchHearsFilter = 0; // a patch module (follower .. voltage processors) takes the filter's output
        uint64_t generation = ~0ull; // the cable generation onlyHeard was worked out for
    };
    bool VcaOnlyHeard()
    {
        if (mVoiceRest.generation != mCableGeneration)
            FindVcaHearing();
        return mVoiceRest.onlyHeard != 0;
    }
    bool PatchHearsFilter()
    {
        if (mVoiceRest.generation != mCableGeneration)
            FindVcaHearing();
        return mVoiceRest.patchHearsFilter != 0;
    }
    void FindVcaHearing();
    void RetriggerVoiceModules(int64_t voice); // LFO update 6
    void ClearEnvelopeLatch(int64_t voice);    // ADSR update 56
    void StopSequencer();                      // sequencer update 20
    void SetModuleVoiceCount(int64_t count);
    void SilenceModules();
    void ModulesSampleRate(float sampleRate);
    void ProcessReverb(const float* input);
    float ReverbSample(int64_t side, int64_t index) const;
    void HoldReverbOutput(int64_t side, bool hold);
    bool ProcessEffects(float* left, float* right);
    int HandleModuleEvent(EngineEvent& event, uint32_t code);
    void ReleaseCable(int64_t destination, int64_t source);
    //
    // Slots (filled as the modules land):
    //   Oscillator x3 + OscillatorControl   sources 0..14, update codes 2..9
    //   Filter + its record                 update codes 0..6, 11
    //   envelope record, AdsrEnvelope, ArEnvelope
    //   Vca (set up by the engine itself)   source 18
    //   VoltageProcessor, NoiseGenerator, Lfo, EnvelopeFollower,
    //   RingModulator, SampleAndHold, ElectronicSwitch,
    //   TrackingGenerator x4 + shared record,
    //   StereoDelay, Chorus + record, Reverb, Sequencer
    // ---------------------------------------------------------------------

    Timing mTiming;
    Keyboard mKeyboard;
    Voices mVoices;
    Settings mSettings;
    OutputStage mOutput;
    EngineTables mTables;
    NoteRing mNoteRing;

    std::unique_ptr<float[]> mMonoMix;
    std::unique_ptr<float[]> mReverbInput;

    // Engine-core output jacks.
    EngineOutput mPitch025, mPitch1, mTrigger, mGate, mVelocity, mPressure;
    EngineOutput mModWheelJack, mPitchWheelJack, mHoldJack;
    EngineOutput mMixerChannel1, mMixerChannel2;
    EngineOutput mLeftOutputJack, mRightOutputJack, mExternalInputJack;
    int64_t mCoreCableCount = 0;

    JackRecord* mInputs[kEngineInputCount][kMaxVoices] = {};
    int64_t mCableSources[kDestinationCount] = {};
    struct PushedPitch {
        uint64_t events = 0; // mEventGeneration at the push; 0: none
        uint64_t cables = 0;
        float glide = 0.0f;
        float wheel = 0.0f;
        float vibrato = 0.0f;
        float velocity = 0.0f;
    };
    PushedPitch mPushed[kMaxVoices];
    struct SilenceRest {
        int64_t enabled = 1;
        uint64_t silentBlocks = 0;
        int64_t keyboardGatesLow = 0;      // this block: every voice's gate and trigger at rest
        int64_t gatesFromKeyboard = 0;     // both envelopes' gates come from the keyboard or nowhere
        uint64_t gateGeneration = ~0ull;   // the cable generation gatesFromKeyboard was worked out for
        int64_t envelopeLeftOut[2] = {};   // this block: the ADSR, the AR left out (outputs as they were)
    };
    bool GatesFromKeyboard();
    bool EnvelopeStaysAtRest(const Envelope& envelope);
    bool EnvelopeRestsWhileGatesLow(const Envelope& envelope);

    // The still block (SetStillBlock). At the end of a block that was not
    // still, StillBlockFits finds whether the next block would change
    // nothing but the free-running parts: the keyboard, every voice but 0
    // and its modules, voice 0's pitch, the envelopes, the controller jacks
    // and the output stage at rest, each in a state the engine's own
    // blocks leave as it is. Only an event, a note or a cable changes any
    // of that: while the generations stand, the finding holds.
    struct StillBlock {
        int64_t enabled = 1;
        int64_t armed = 0;
        uint64_t events = 0; // mEventGeneration and mCableGeneration at the finding
        uint64_t cables = 0;
        uint64_t blocks = 0;
        // Found with it: what a still block does in their place.
        int64_t envelopeLeftOut[2] = {}; // 1: left out (counted); 0: out of use
        int64_t sequencerRests = 0;      // 1: its stopped rest, counted; 0: its block runs
        int64_t lfoRests = 0;            // 1: its outputs stand at zero, only its phases move
        int64_t patchModulesIdle = 0;    // 1: tracking .. follower out of use and cleared
        int64_t othersIdle = 0;          // the last voice loop found voices 1.. staying idle
        int64_t runs = 1;                // RenderStillRun renders (SetStillRun)
        uint64_t runBlocks = 0;
        int64_t lastRunAlone = 0;        // LastStillRunMovedVoiceZeroAlone
    };
    bool StillBlockNow() const
    {
        return mStill.armed != 0 && mStill.events == mEventGeneration && mStill.cables == mCableGeneration;
    }
    void ArmStillBlock();
    bool StillBlockFits();
    bool StillRunFits();
    bool KeyboardStill() const;
    bool VoiceZeroStill() const;
    bool EngineJack(const JackRecord* jack) const;
    bool StandsInStill(const JackRecord* jack) const;
    bool LfoRestsInStill() const;
    bool ControlModulesStill();
    bool PatchModulesIdle() const;
    // Whether the voltage processor's block would change nothing in a still block: out of use, or
    // settled on sources that no still block writes.
    bool VoltageProcessorStill() const;
    bool OutputStageStill() const;
    bool MixHearsVcaZeroAlone() const;
    // What a still run reads and counts per call, together on a few cache
    // lines: the finding, the generations it was made at, the rests' flags.
    alignas(64) StillBlock mStill;
    uint64_t mCableGeneration = 0;
    // Counts the engine's events and note, voice and module changes: what a
    // voice's pitch and module values are made from, but for the few values
    // kept with each voice's last push.
    uint64_t mEventGeneration = 1;
    // As mEventGeneration, and counts each push of a voice's values into the
    // modules too: what voice 0's rest played from may have moved.
    uint64_t mValuesGeneration = 1;
    VoiceRest mVoiceRest;
    SilenceRest mSilenceRest;
    int64_t mInitialised = 0;
    VoiceZeroRest mVoiceZeroRest;

    EngineModules mModules;
};

} // namespace Ondrel::Processor
