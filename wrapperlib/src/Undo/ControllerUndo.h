#pragma once

#include "Params/ParamValue.h"
#include "Preset/data/PresetData.h"
#include "Undo/UndoSystem.h"

#include <cstdint>
#include <set>

namespace Ondrel::WrapperLib {

class IPresetUndoTarget;
class IUndoParamTarget;
struct ParameterDescriptor;

// The controller's side of the undo history: which parameter changes and
// gestures become undo steps, the names some of them give their transaction,
// the recording switch, and a preset load captured as one step.
class ControllerUndo {
public:
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;

    // One change the setter is about to store.
    struct Change {
        int32_t source;
        uint32_t id;
        const ParamValue& oldValue;
        const ParamValue& newValue;
        const ParameterDescriptor& descriptor;
        // The instrument of the parameter's slot; 0 for an empty slot.
        uint32_t slotInstrumentId = 0;
        // False when the id names no slot: the change then gives no transaction name.
        bool slotKnown = true;
        bool stateBeingApplied = false;
        // Host automation of a mapping source: its first editable destination.
        uint32_t editableMappedDestination = kNoParam;
    };

    // presetSide may be null (no preset manager): preset loads are then not captured.
    ControllerUndo(IUndoParamTarget& params, IPresetUndoTarget* presetSide);
    ControllerUndo(IUndoParamTarget& params, IPresetUndoTarget* presetSide, UndoSystem::Clock clock,
                   UndoSystem::Poster poster);

    UndoSystem& GetSystem() { return mSystem; }
    const UndoSystem& GetSystem() const { return mSystem; }

    // The recording step before a value is stored; true when the change was
    // handed to the history (the controller's recorded-value hook then runs).
    bool Record(const Change& change);
    // The undo side of an edit gesture, for the changes that would be recorded.
    void GestureBegin(int32_t source, uint32_t id, const ParameterDescriptor& descriptor, bool stateBeingApplied);
    void GestureEnd(int32_t source, uint32_t id, const ParameterDescriptor& descriptor, bool stateBeingApplied);

    // Off: nothing is recorded; clearWhenOff also empties the history.
    void SetRecording(bool on, bool clearWhenOff);
    bool IsRecording() const { return mRecording; }

    // A preset load opens and closes a capture: the whole load is one step.
    void BeginPresetLoadCapture(int32_t part, bool stateBeingApplied, bool initialised);
    void EndPresetLoadCapture(bool stateBeingApplied, bool initialised);
    bool IsCapturing() const { return mCapturing; }

    // The preset values the last preset load's undo restores, kept up to date by the recording.
    const PresetData& GetCapturedSnapshot() const { return mCapturedSnapshot; }

private:
    static bool SourceRecorded(int32_t source, uint64_t flags);
    bool GateOpen(int32_t source, uint64_t flags, bool stateBeingApplied) const;
    // False when the change must not be recorded (the skip-once rule).
    bool PassesSkipOnce(const Change& change);
    void NameTransaction(const Change& change);
    void NameSequencerTransaction(const Change& change);
    bool IsUnnamedSequencerStep(const Change& change) const;
    void NameVoiceConversion(const Change& change);
    void UpdateSnapshot(const Change& change);
    // Gives the history back its enabled state; nothing when no capture is open.
    void CloseCapture();

    IUndoParamTarget& mParams;
    IPresetUndoTarget* mPresetSide;
    UndoSystem mSystem;
    bool mRecording = true;
    std::set<uint32_t> mSkipOnce;
    bool mVoiceConversionOpen = false;
    PresetData mCapturedSnapshot;

    bool mCapturing = false;
    bool mSavedEnabled = true;
    int32_t mCapturedPart = 0;
    bool mModifiedBeforeLoad = false;
    PresetData mPresetBeforeLoad;
};

} // namespace Ondrel::WrapperLib
