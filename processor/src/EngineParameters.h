#pragma once

#include "EngineEvent.h"
#include "OutputParameterChange.h"
#include "ParameterTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Ondrel::Processor {

class SynthEngine;

// What the processor does with its 298 parameters: stores each value in its
// state-block slot (or beside the block), turns it into engine events and
// patch cables group by group, reports values, the four tracking curves and
// the two output parameters. Called only from the host's processing thread;
// allocates nothing.
class EngineParameters {
public:
    static constexpr uint32_t kVoiceCountParameter = ParameterTable::kVoiceCountParameter;
    static constexpr uint32_t kSequencerFmParameter = 109;
    static constexpr uint32_t kTooltipUpdate = 297;
    static constexpr uint32_t kLastReapplied = 292;
    static constexpr int32_t kCurveBytes = 1020;

    EngineParameters(uint8_t* stateBlock, EngineEvent& event, SynthEngine& engine);

    // A value from the host: a parameter that acts on every voice at once (KeyboardSwitch), set to
    // the state it was last applied at, does nothing.
    void Set(uint32_t index, float value);
    float Get(uint32_t index);
    bool SetData(uint32_t index, const void* data, int32_t* size);
    bool GetData(uint32_t index, void* buffer, int32_t* size) const;
    bool OutputChanges(OutputParameterChange** records, int32_t* count);
    // Whether OutputChanges would report a change now.
    bool OutputChangePending() const;
    // Reads every parameter 0..292 and applies it again.
    void Reapply();
    // Connects or disconnects one destination jack: a source number (-2 cut,
    // other negatives normalled, 0..62 a source) while the amount is not 0.
    void PatchJack(int64_t jack, float source, float amount);

    bool IsPresetLoading() const { return mPresetLoading; }
    double Tempo() const { return mTempo; }
    void SetTempo(double tempo) { mTempo = tempo; }

private:
    float Stored(uint32_t index) const;
    bool On(uint32_t index) const { return Stored(index) >= 0.5f; }
    void Store(uint32_t index, float value);
    void Send(uint32_t code);
    void Disconnect(int64_t jack);
    int64_t CableSource(int64_t jack) const;
    void Synchronise(bool synced, float rateKnob);
    void SetDetuneAndDrift(bool mono, float detune);
    float SequencerLed(uint32_t index) const;
    bool TrackingCanClose() const;

    struct SwitchState {
        size_t which;
        int64_t state;
    };
    static constexpr int64_t kNotApplied = -1;
    static std::optional<SwitchState> KeyboardSwitch(uint32_t index, float value);
    // Stores the value and applies its group.
    void Apply(uint32_t index, float value);
    void ApplyGroup(uint32_t index, float value);
    void TuneOscillator(int64_t oscillator);
    void ModulateOscillator(int64_t oscillator);
    void FilterGroup();
    void AmplifierGroup();
    void MixerGroup();
    void SampleHoldGroup();
    void VoltageProcessorGroup(int64_t pair);
    void TrackingGroup(int64_t generator);
    void LfoGroup();
    void EffectsGroup();
    void VoiceGroup(uint32_t index, float value);
    void SequencerGroup(uint32_t index, float value);
    void EnvelopeTriggers();
    void ElectronicSwitchGroup();
    void CopyCurve(int64_t generator);

    uint8_t* mState;
    EngineEvent& mEvent;
    SynthEngine& mEngine;

    bool mPresetLoading = false;
    // The last state applied of each switch KeyboardSwitch names; 1 and 6 are the two holds.
    int64_t mSwitchStates[7] = {kNotApplied, kNotApplied, kNotApplied, kNotApplied,
                                kNotApplied, kNotApplied, kNotApplied};
    static constexpr bool IsHold(size_t which) { return which == 1 || which == 6; }
    float mVoiceCountKnob = 2.0f;
    float mSequencerFmKnob = 0.0f;
    float mAllNotesOff = 0.0f;
    float mHoldControl = 0.0f;
    double mTempo = 120.0;

    OutputParameterChange mOutputChanges[2];
    float mLastReported[2] = {-1.0f, -1.0f};
    // TrackingCanClose's answer for the engine's cables of this generation.
    mutable uint64_t mTrackingGeneration = ~uint64_t{0};
    mutable bool mTrackingCanClose = true;
};

} // namespace Ondrel::Processor
