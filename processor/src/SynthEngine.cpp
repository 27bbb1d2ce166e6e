/*
 * Brings the engine's state up, back to defaults and down again, and looks after its jacks and
 * cable table. Construct sets the timing figures, allocates the buffers and jacks, initialises the
 * modules and then calls SetDefaults; Destroy releases all of that, and ClearState adds a reset of
 * the plain state. mInitialised becomes 1 only as the last step of a successful Construct and goes
 * back to 0 first in Destroy. Wherever the cable table changes here, mCableGeneration is raised
 * along with it.
 */
#include "SynthEngine.h"

#include "StateBlockLayout.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
constexpr float kConstructionRate = 44100.0f;
constexpr float kMiddleC = 261.62f;
} // namespace

void SynthEngine::ClearState()
{
    // Releases the buffers and jacks before the state around them is overwritten.
    Destroy();
    mInitialised = 0;
    mTiming = Timing{};
    mKeyboard = Keyboard{};
    mVoices = Voices{};
    mSettings = Settings{};
    mOutput = OutputStage{};
    mNoteRing.Clear();
    mCoreCableCount = 0;
    mVoiceZeroRest.Reset();
    mStill.armed = 0;
    // These slots hold pointers; clearing them drops whatever they referred to before Destroy ran.
    for (auto& slots : mInputs)
        std::fill(std::begin(slots), std::end(slots), nullptr);
    std::fill(std::begin(mCableSources), std::end(mCableSources), 0);
    ++mCableGeneration;
}

int SynthEngine::Construct(EngineEvent& event)
{
    // Stays 0 until everything below has succeeded, so a failed construction leaves the engine
    // marked as not ready.
    mInitialised = 0;
    mTiming.sampleRate = kConstructionRate;
    mTiming.samplesPerMs = 44.1f;
    mTiming.inverseSampleRate = 1.0f / kConstructionRate;
    // The coefficient and its complement add up to 1; change them together.
    mOutput.dcCoefficient = 0.999164939f;
    mOutput.dcComplement = 0.000835061f;
    mSettings.masterTune = 1.0f;
    mSettings.masterVolumeTarget = 1.0f;
    mSettings.masterGain = 1.0f;
    mSettings.pan = 0.5f;
    mKeyboard.requestedVoiceCount = 3;
    mKeyboard.voiceCount = 3;

    mTables.Build();
    // The block and history lengths come from the oscillators, which share
    // the engine-wide figures.
    mTiming.blockLength = kBlockLength;
    // The lengths must be set before the buffers and jacks are allocated and before SetDefaults,
    // which divides by the block length.
    mTiming.historyLength = kHistoryLength;
    mTiming.blockPlusHistory = kBlockLength + kHistoryLength;

    // make_unique fills the array with zeros, so the first block starts silent.
    mMonoMix = std::make_unique<float[]>(static_cast<size_t>(mTiming.blockLength));
    mReverbInput = std::make_unique<float[]>(static_cast<size_t>(mTiming.blockLength));
    AllocateEngineJacks();

    // On failure the jacks and buffers allocated so far are released again and the caller gets 1;
    // success returns 0.
    if (!InitModules()) {
        Destroy();
        return 1;
    }
    SetDefaults();
    (void)event;
    mInitialised = 1;
    return 0;
}

// Takes its lengths from mTiming, which must be filled in already. The first argument of Allocate
// is true for the per-voice jacks and false for the single ones.
void SynthEngine::AllocateEngineJacks()
{
    const int64_t history = mTiming.historyLength;
    const int64_t block = mTiming.blockLength;
    for (EngineOutput* perVoice : PerVoiceOutputs())
        perVoice->Allocate(true, history, block);
    for (EngineOutput* single : SingleOutputs())
        single->Allocate(false, history, block);
    // A key's velocity holds one value a whole block (FillConstant): a control-rate source, whose
    // readers may take its first sample (a voltage processor scaling by velocity multiplies).
    for (int64_t v = 0; v < kMaxVoices; ++v)
        mVelocity.Jack(v).staticFlag = 1;
    std::fill(std::begin(mVoices.triggerAtRest), std::end(mVoices.triggerAtRest), 0);
}

void SynthEngine::SetDefaults()
{
    ++mEventGeneration;
    ++mValuesGeneration;
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        mVoices.state[v] = kVoiceIdle;
        mVoices.note[v] = -1;
        mVoices.gate[v] = 0;
        mVoices.glidePitch[v] = 64.0f;
        mVoices.glideFromKey[v] = 0; // no key played yet: the first one does not glide
    }
    for (int64_t i = 0; i < 3; ++i) {
        mSettings.oscillatorWidth[i] = 0.2f;
        mSettings.oscillatorSync[i] = 0;
        mSettings.oscillatorFree[i] = 0;
        mSettings.oscillatorFrequency[i] = kMiddleC;
    }
    mSettings.middleC = kMiddleC;
    mSettings.filterType = 6;
    mSettings.filterValues[0] = 1.0f;     // resonance
    mSettings.filterValues[1] = 1.0f;     // notch ratio
    mSettings.filterValues[2] = 10000.0f; // cutoff in Hz
    mSettings.filterValues[3] = 1.0f;
    mSettings.mixerAmount1 = 0.0f;
    mSettings.mixerAmount2 = 0.0f;
    mKeyboard.polyFlag = 1;
    mKeyboard.unisonFlag = 0;
    mKeyboard.legato = 0;
    mKeyboard.glideStep = 1.0f;
    mKeyboard.pitchWheel = mKeyboard.pitchWheelTarget = 0.0f;
    mKeyboard.modWheel = mKeyboard.modWheelTarget = 0.0f;
    mKeyboard.externalVibratoDepth = 0.0f;
    mKeyboard.portamentoAlwaysOn = 0;
    mKeyboard.portamentoManual = 0;
    // Uses the construction rate of 44100 Hz, so the coefficients hold for that rate until they
    // are computed again for another.
    ComputeSmoothing(kConstructionRate);
    // Factor and start value must be set before BuildUnisonTables, which reads both. A factor just
    // under 4 keeps the sequence strictly between 0 and 1.
    mKeyboard.unisonFactor = 3.9999996;
    mKeyboard.unisonState = 0.1;
    BuildUnisonTables(0.0f, true);
    mNoteRing.Clear();
    std::fill(std::begin(mKeyboard.heldKeys), std::end(mKeyboard.heldKeys), -1);
    mKeyboard.heldCount = 0;
    mKeyboard.soundingCount = 0;
    mKeyboard.allocationMode = kAllocationPoly;
    mKeyboard.lastVoice = 0;
    // The number of whole blocks in 200 ms at 44.1 kHz: 8820 samples in blocks of 64 would give
    // 137.
    mKeyboard.noteTimerLimit = static_cast<int64_t>(44.1 * 200.0 / static_cast<double>(mTiming.blockLength));
    // Starts one past the limit, not at the beginning of a count.
    mKeyboard.noteTimer = mKeyboard.noteTimerLimit + 1;
    mKeyboard.previousNote = 0; // none: a glide starts from a key that was played
    // -1 marks a jack without a cable, the value DisconnectDestination tests for.
    std::fill(std::begin(mCableSources), std::end(mCableSources), -1);
    ++mCableGeneration;
}

// One-pole smoothing coefficients: moving this share of the remaining distance per sample closes
// about 63 % of it in the given time. At 44100 Hz, 10 ms is 441 samples and the coefficient is
// about 0.00227.
void SynthEngine::ComputeSmoothing(float sampleRate)
{
    const double samplesPerMs = 0.001 * static_cast<double>(sampleRate);
    const auto coefficient = [&](double ms) { return static_cast<float>(1.0 - std::exp(-1.0 / (ms * samplesPerMs))); };
    mOutput.smooth10ms = coefficient(10.0);
    mOutput.smoothMaster10ms = coefficient(10.0);
    mOutput.smooth1ms = coefficient(1.0);
    mOutput.smooth3ms = coefficient(3.0);
}

// Gives each voice a slight detuning and stereo position from a chaotic sequence. The sequence
// goes on from unisonState, so repeated calls with the same amount give different tables. With
// construction set, the amount is ignored.
void SynthEngine::BuildUnisonTables(float amount, bool construction)
{
    double x = mKeyboard.unisonState;
    const double factor = mKeyboard.unisonFactor;
    for (int64_t i = 0; i < kMaxVoices; ++i) {
        // From the start value 0.1 the first step gives about 0.36, so at construction voice 0
        // gets a detune of about 1.000036 and a spread of about 0.0166.
        x = factor * x * (1.0 - x);
        const float jitter = static_cast<float>(x * 0.0001);
        double spread = 0.0;
        if (construction) {
            mVoices.detune[i] = 1.0f + jitter;
            spread = x * (0.1 * x + 0.01);
        } else {
            // The detuning grows with the voice number: at amount 1, voice 4 gets 1.0275 plus the
            // jitter, while voice 0 gets only the jitter.
            mVoices.detune[i] = static_cast<float>(1.0 + 0.006875 * amount * static_cast<double>(i)) + jitter;
            spread = x * (0.1 * amount + 0.01);
        }
        // The two sides always add up to 1 apart from rounding.
        mVoices.panLeft[i] = static_cast<float>(0.5 + spread);
        mVoices.panRight[i] = static_cast<float>(0.5 - spread);
    }
    mKeyboard.unisonState = x;
}

// Called by ClearState and by a Construct whose modules failed to initialise, so each release here
// has to cope with a partly built engine.
void SynthEngine::Destroy()
{
    mInitialised = 0;
    FreeModules();
    for (EngineOutput* output : PerVoiceOutputs())
        output->Free();
    for (EngineOutput* output : SingleOutputs())
        output->Free();
    mMonoMix.reset();
    mReverbInput.reset();
    mTables.Free();
}

// Writes only into the caller's block; the running engine keeps its current values.
void SynthEngine::ResetToDefaultPatch(uint8_t* stateBlock)
{
    StateBlockLayout::WriteDefaultPatch(stateBlock);
}

// Both allocation and release walk this list and the one below, so a new jack must be added to one
// of them or it is neither allocated nor freed. The pointers refer to members and last as long as
// the engine.
std::array<EngineOutput*, 8> SynthEngine::PerVoiceOutputs()
{
    return {&mPitch025, &mPitch1, &mTrigger, &mGate, &mVelocity, &mPressure, &mMixerChannel1, &mMixerChannel2};
}

std::array<EngineOutput*, 6> SynthEngine::SingleOutputs()
{
    return {&mModWheelJack, &mPitchWheelJack, &mHoldJack, &mLeftOutputJack, &mRightOutputJack, &mExternalInputJack};
}

// Covers the same fourteen jacks as the two lists above. Any other source gives null, which the
// caller must check.
EngineOutput* SynthEngine::CoreOutput(int64_t source)
{
    switch (source) {
    case kSourceMixerChannel1: return &mMixerChannel1;
    case kSourceMixerChannel2: return &mMixerChannel2;
    case kSourceRightOutput: return &mRightOutputJack;
    case kSourceLeftOutput: return &mLeftOutputJack;
    case kSourceExternalInput: return &mExternalInputJack;
    case kSourcePitch025: return &mPitch025;
    case kSourcePitch1: return &mPitch1;
    case kSourceTrigger: return &mTrigger;
    case kSourceGate: return &mGate;
    case kSourceVelocity: return &mVelocity;
    case kSourcePressure: return &mPressure;
    case kSourceModWheel: return &mModWheelJack;
    case kSourcePitchWheel: return &mPitchWheelJack;
    case kSourceHold: return &mHoldJack;
    default: return nullptr;
    }
}

void SynthEngine::DisconnectDestination(int64_t destination)
{
    if (destination < 0 || destination >= kDestinationCount)
        return;
    const int64_t source = mCableSources[destination];
    // Disconnecting an empty jack changes nothing and leaves the generation count alone.
    if (source == -1)
        return;
    // The entry is cleared before ReleaseCable runs, so the table already shows the jack as free;
    // the old source was saved above because ReleaseCable still needs it.
    mCableSources[destination] = -1;
    ++mCableGeneration;
    ReleaseCable(destination, source);
}

// Reading also clears the signal, so a second call returns 0 until a new one has been set.
int64_t SynthEngine::TakeExternalSignal()
{
    const int64_t signal = mSettings.externalSignal;
    mSettings.externalSignal = 0;
    return signal;
}

} // namespace Ondrel::Processor
