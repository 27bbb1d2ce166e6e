#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// Event codes of SynthEngine::HandleEvent.
enum EngineEventCode : uint32_t {
    NoteEvent = 0,
    AdsrSettings = 1,
    ArSettings = 2,
    OscillatorTuning = 3,
    OscillatorModulation = 4,
    FilterNoteValues = 5,
    FilterAudioLevels = 6,
    FilterModulationLevels = 7,
    VoltageProcessorMix = 9,
    VoltageProcessorAm = 16,
    VoltageProcessorOption = 17,
    VcaSettings = 18,
    VoiceMode = 19,
    SampleRate = 20,
    PortamentoSettings = 21,
    BenderRange = 22,
    PitchWheel = 23,
    ModWheel = 24,
    Pressure = 25,
    NoiseSettings = 32,
    DelaySettings = 33,
    ChorusSettings = 34,
    LfoSettings = 35,
    SequencerStepValue = 36,
    SequencerSettings = 37,
    SequencerStep = 38,
    SequencerReset = 39,
    SequencerRun = 40,
    SequencerStepMode = 41,
    VoiceCount = 48,
    ReferenceTone = 49,
    KeyboardHold = 50,
    FollowerSettings = 51,
    SampleHoldSettings = 52,
    RingModulatorSettings = 53,
    UnisonDetune = 54,
    VoiceDrift = 55,
    MasterTuneVolume = 56,
    MixerSettings = 57,
    GatesOn = 64,
    GatesOff = 65,
    TrackingSettings = 66,
    VoltageProcessorLag = 67,
    ExternalVibratoDepth = 68,
    ExternalInputGain = 69,
    ReverbSettings = 70,
    PortamentoManual = 71,
};

// The processor's one event record, reused for every event: each code reads
// only its own fields and writers leave the other fields as they were.
struct EngineEvent {
    float mSampleRate = 0.0f;
    int64_t mSelector = 0; // 3 = note on for NoteEvent; else a switch or small index
    int64_t mNote = 0;     // -1 = all notes
    int64_t mVelocity = 0;
    float mAttack = 0.0f;
    float mDecay = 0.0f;
    float mRelease = 0.0f;
    float mSustain = 0.0f;
    int64_t mOscillator = 0;
    int64_t mRange = 0;
    float mWidth = 0.0f;
    float mFine = 0.0f;
    float mCoarse = 0.0f;
    int64_t mSync = 0;
    float mInvertSaw = 0.0f;
    int64_t mVoiceCount = 0;
    int64_t mVoiceMode = 0; // 0 mono, 1 unison, 2 poly
    int64_t mLegato = 0;
    int64_t mSequencerOption = 0;
    int64_t mPortamentoOn = 0;
    float mPortamentoTime = 0.0f;
    int64_t mFilterType = 0;
    float mFilterValues[4] = {};
    float mBenderRange = 0.0f;
    float mPitchWheel = 0.0f;
    float mModWheel = 0.0f;
    float mPressure = 0.0f;
    int64_t mSubUnit = 0;
    float mLevel = 0.0f;
    int64_t mOption = 0;
    float mAmounts[5] = {};
    float mTimeLeft = 0.0f;
    float mTimeRight = 0.0f;
    float mFeedbackLeft = 0.0f;
    float mFeedbackRight = 0.0f;
    int64_t mTempoSync = 0;
    float mTempo = 0.0f;
    int64_t mDivision = 0;
    int64_t mDivision2 = 0;
    float mDryWet = 0.0f;
    int64_t mChorusMode = 0;
    float mChorusDepth = 0.0f;
    float mChorusRate = 0.0f;
    float mRates[4] = {};
    int64_t mStep = 0;
    float mStepValue = 0.0f;
    int64_t mStepMode = 0;

    static constexpr int64_t kNoteOn = 3;
    static constexpr int64_t kNoteOff = 4;

    // Rate in Hz of a tempo-synchronised unit: tempo/60 times a non-negative
    // division, divided by a negative one; `freeRate` when sync is off.
    float SyncedRate(float freeRate) const
    {
        if (mTempoSync == 0)
            return freeRate;
        const float beatsPerSecond = mTempo / 60.0f;
        return mDivision >= 0 ? beatsPerSecond * static_cast<float>(mDivision)
                              : beatsPerSecond / static_cast<float>(-mDivision);
    }
};

} // namespace Ondrel::Processor
