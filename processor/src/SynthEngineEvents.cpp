// Event dispatch: every change of the running engine outside rendering.
#include "SynthEngine.h"

#include "mapping/CheckedConversion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Ondrel::Processor {

namespace {
constexpr float kDefaultRate = 44100.0f;
// c = 2^(-k / fs) gives the output DC blocker the same time constant
// (about 27 ms) at every sample rate.
constexpr double kDcExponent = 53.150849518197795;
// Indexed by range minus one for ranges 1 to 5: range 3 leaves middle C as it is, range 1 drops it
// two octaves, range 5 raises it two.
constexpr float kOctaveFactors[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
} // namespace

// Always returns 0: results from the modules are dropped, and a code without a case here goes to
// them.
int SynthEngine::HandleEvent(EngineEvent& event, uint32_t code)
{
    // Both counters move before the dispatch, for every code, so an armed still block no longer
    // holds and values pushed to the modules count as outdated even if the event repeats a
    // setting.
    ++mEventGeneration;
    ++mValuesGeneration;
    switch (code) {
    case NoteEvent:
        QueueNote(event);
        break;
    case OscillatorTuning:
        SetOscillatorTuning(event);
        break;
    case FilterNoteValues:
        // Stored in the event's own order (resonance, notch ratio, cutoff,
        // fourth value): the resonance knob drives the resonance.
        mSettings.filterType = event.mFilterType;
        std::copy(std::begin(event.mFilterValues), std::end(event.mFilterValues), mSettings.filterValues);
        break;
    case VoiceMode:
        ChangeVoiceMode(event.mVoiceMode);
        break;
    case SampleRate:
        SetSampleRate(event.mSampleRate);
        break;
    case PortamentoSettings:
        mKeyboard.legato = event.mLegato;
        mKeyboard.portamentoAlwaysOn = event.mPortamentoOn;
        // Time 0 would divide by zero and means no glide. Otherwise longer times give smaller
        // steps: 127 gives 0.1 semitones per block.
        mKeyboard.glideStep = event.mPortamentoTime == 0.0f ? 1.0f : 12.7f / event.mPortamentoTime;
        break;
    case BenderRange:
        // Maps 0 to 1 semitone and 1 to 48; values outside that span are clamped.
        mKeyboard.bendRange = ClampedToInt<int64_t>(event.mBenderRange * 47.0f + 1.0f, 1, 48);
        break;
    case PitchWheel:
        mKeyboard.pitchWheelTarget = event.mPitchWheel;
        break;
    case ModWheel:
        mKeyboard.modWheelTarget = event.mModWheel;
        break;
    case Pressure:
        // A negative note addresses every active voice. Otherwise only voices holding that key
        // match, since a released voice stores its note negated. Only the target is set.
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            if (mVoices.state[v] == kVoiceActive && (event.mNote < 0 || mVoices.note[v] == event.mNote))
                mVoices.pressureTarget[v] = event.mPressure;
        }
        break;
    case VoiceCount:
        ResetKeyboard();
        StopSequencer();
        // At least one voice: a count of 0 would leave the keyboard with
        // nothing to allocate.
        mKeyboard.requestedVoiceCount = std::clamp<int64_t>(event.mVoiceCount, 1, kMaxVoices);
        // In the other modes the request is only stored and the current voice count stays.
        if (mKeyboard.polyFlag != 0 || mKeyboard.unisonFlag != 0)
            SetVoiceCount(mKeyboard.requestedVoiceCount);
        mKeyboard.triggerMode = event.mSelector;
        break;
    case ReferenceTone:
        mSettings.referenceTone = event.mSelector != 0 ? 1 : 0;
        break;
    case KeyboardHold:
        mKeyboard.holdState = event.mSelector;
        break;
    case UnisonDetune:
        BuildUnisonTables(event.mFine, false);
        break;
    case MasterTuneVolume:
        mSettings.masterTune = event.mFine;
        // Decibels to linear gain: 0 gives 1.0, -20 gives 0.1.
        mSettings.masterVolumeTarget = static_cast<float>(std::pow(10.0, static_cast<double>(event.mLevel) / 20.0));
        break;
    case MixerSettings:
        mSettings.mixerAmount1 = event.mAmounts[0];
        mSettings.mixerAmount2 = event.mAmounts[1];
        mSettings.pan = event.mAmounts[2];
        break;
    case GatesOn:
    case GatesOff:
        // Only voices in use are touched, and gates open at once, without the one-block gap of
        // gate value 2.
        for (int64_t v = 0; v < mKeyboard.voiceCount; ++v)
            mVoices.gate[v] = code == GatesOn ? 1 : 0;
        break;
    case ExternalVibratoDepth:
        mKeyboard.externalVibratoDepth = event.mAmounts[0];
        break;
    case ExternalInputGain:
        mSettings.externalInputGain = 2.0f * event.mAmounts[0];
        break;
    case ReverbSettings:
        mSettings.reverbAmountLeft = event.mAmounts[0];
        mSettings.reverbAmountRight = event.mAmounts[1];
        HandleModuleEvent(event, code);
        break;
    case PortamentoManual:
        mKeyboard.portamentoManual = event.mSelector;
        break;
    case DelaySettings:
        // The module takes the event by reference and runs first, so the fields read below are as
        // it leaves them. The dry share complements the wet: 0.3 wet gives 0.7 dry.
        HandleModuleEvent(event, code);
        mSettings.delayOn = event.mSelector;
        mSettings.delayDry = 1.0f - event.mDryWet;
        break;
    case ChorusSettings:
        HandleModuleEvent(event, code);
        mSettings.chorusOn = event.mSelector;
        mSettings.chorusDry = 1.0f - event.mDryWet;
        break;
    default:
        HandleModuleEvent(event, code);
        break;
    }
    return 0;
}

void SynthEngine::SetOscillatorTuning(EngineEvent& event)
{
    const int64_t i = std::clamp<int64_t>(event.mOscillator, 0, 2);
    // Clamped in the event itself, so the module called at the end receives the same width that is
    // stored here.
    event.mWidth = std::clamp(event.mWidth, 0.0f, 0.99f);
    mSettings.oscillatorWidth[i] = event.mWidth;
    // Range 0 runs the oscillator free, with the coarse value as its frequency, kept above zero.
    // Ranges 1 to 5 derive it from middle C. Any other range keeps the previous frequency and
    // mode, while width and sync still change.
    if (event.mRange == 0) {
        mSettings.oscillatorFree[i] = 1;
        mSettings.oscillatorFrequency[i] = std::max(event.mCoarse, 0.0001f);
    } else if (event.mRange >= 1 && event.mRange <= 5) {
        mSettings.oscillatorFree[i] = 0;
        // The coarse value spans 48 table steps: 0.25 selects step 12.
        const auto step = ClampedToInt<int64_t>(event.mCoarse * 48.0f, 0, EngineTables::kSemitoneSteps - 1);
        mSettings.oscillatorFrequency[i] =
            mSettings.middleC * kOctaveFactors[event.mRange - 1] * mTables.SemitoneRatio(step) * event.mFine;
    }
    mSettings.oscillatorSync[i] = event.mSync;
    HandleModuleEvent(event, OscillatorTuning);
}

void SynthEngine::SetSampleRate(float sampleRate)
{
    // Zero, negative, infinite and NaN rates fall back to the default, which keeps the divisions
    // below finite.
    const float fs = (sampleRate > 0.0f && std::isfinite(sampleRate)) ? sampleRate : kDefaultRate;
    mTiming.sampleRate = fs;
    mTiming.samplesPerMs = 0.001f * fs;
    mTiming.inverseSampleRate = 1.0f / fs;
    const double c = std::exp2(-kDcExponent / static_cast<double>(fs));
    mOutput.dcCoefficient = static_cast<float>(c);
    // Subtracted in double before narrowing, because c lies close to 1: at 44100 Hz it is about
    // 0.999165, leaving about 0.000835.
    mOutput.dcComplement = static_cast<float>(1.0 - c);

    // Covers every voice slot, not just those in use, so the engine's states and the modules'
    // copies agree.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        mVoices.state[v] = kVoiceIdle;
        SendVoiceState(v, kVoiceIdle);
    }
    ModulesSampleRate(fs);
    ComputeSmoothing(fs);
    // A timer past its limit (no key within the last 200 ms, as after construction) stays past the
    // new rate's: the next key starts the count again at every rate.
    const bool lapsed = mKeyboard.noteTimer > mKeyboard.noteTimerLimit;
    // 200 ms counted in whole blocks, so the block length must already be set. With 64-sample
    // blocks, 44100 Hz gives 137 and 48000 Hz gives 150.
    mKeyboard.noteTimerLimit =
        static_cast<int64_t>(200.0 * 0.001 * static_cast<double>(fs) / static_cast<double>(mTiming.blockLength));
    // In that example a timer at 138 has lapsed at 44100 Hz but would fall back under 150, so it
    // is raised to 151.
    if (lapsed)
        mKeyboard.noteTimer = std::max(mKeyboard.noteTimer, mKeyboard.noteTimerLimit + 1);
}

} // namespace Ondrel::Processor
