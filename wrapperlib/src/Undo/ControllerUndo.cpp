/*
 * Decides which parameter changes and preset loads reach the undo history held in mSystem. Record
 * filters a change by source, flags and current state, may name its transaction, updates the
 * snapshot and then hands over a ParameterUndoableChange; gestures pass the same gate. A preset
 * load is bracketed by BeginPresetLoadCapture and EndPresetLoadCapture: the first switches the
 * history off and keeps the old preset, the second switches it back and adds one
 * PresetUndoableChange. The recording switch governs both paths.
 */
#include "Undo/ControllerUndo.h"

#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Undo/IPresetUndoTarget.h"
#include "Undo/ParameterUndoableChange.h"
#include "Undo/PresetUndoableChange.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {

constexpr int32_t kSourceHost = 0;
constexpr int32_t kSourceEngine = 3;
constexpr int32_t kSourceDisplayOnly = 6;
constexpr int32_t kFirstGuiSource = 11;

// The instruments whose parameter changes name their transactions.
constexpr uint32_t kSequencerInstrument = 22;
constexpr uint32_t kVoiceConversionInstrument = 26;
constexpr int kVoiceTracks = 10;

// Parameters saved in presets and those always forwarded are the user's to undo.
constexpr uint64_t kRecordableRoles = ParamFlags::kSavedInPreset | 0x80;

constexpr std::string_view kSequencerPrefix = "ArpSeq_";

struct GenerationName {
    std::string_view parameter;
    const char* transaction;
};

constexpr std::array<GenerationName, 7> kGenerationNames{{
    {"ArpSeq_GeneratePitch", "Pitch Random Generation"},
    {"ArpSeq_GenerateOnOff", "OnOff Random Generation"},
    {"ArpSeq_GenerateOctave", "Octave Random Generation"},
    {"ArpSeq_GenerateVelocity", "Velocity Random Generation"},
    {"ArpSeq_GenerateGateLength", "Gate Length Random Generation"},
    {"ArpSeq_GenerateSlide", "Slide Random Generation"},
    {"ArpSeq_ClearPitch", "Sequencer Reset Pitch"},
}};

// Parameters of the sequencer's steps: the prefix followed by the step.
constexpr std::array<std::string_view, 7> kStepPrefixes{"ArpSeq_Pitch",    "ArpSeq_Octave",     "ArpSeq_Velocity",
                                                        "ArpSeq_TrigProba", "ArpSeq_OnOff", "ArpSeq_GateLength",
                                                        "ArpSeq_Slide"};

// A value that is not a float is never above the threshold.
bool FloatAbove(const ParamValue& value, float threshold)
{
    return value.IsFloat() && value.GetFloat() > threshold;
}

} // namespace

ControllerUndo::ControllerUndo(IUndoParamTarget& params, IPresetUndoTarget* presetSide)
    : mParams(params), mPresetSide(presetSide)
{
}

ControllerUndo::ControllerUndo(IUndoParamTarget& params, IPresetUndoTarget* presetSide, UndoSystem::Clock clock,
                               UndoSystem::Poster poster)
    : mParams(params), mPresetSide(presetSide), mSystem(std::move(clock), std::move(poster))
{
}

// Engine and GUI changes (source 11 and up) are recorded unless a flag opts the parameter out.
// Host changes, source 0, fall through to the last line and are refused.
bool ControllerUndo::SourceRecorded(int32_t source, uint64_t flags)
{
    if (source == kSourceEngine)
        return (flags & ParamFlags::kEngineChangesOutOfUndo) == 0;
    if (source >= kFirstGuiSource)
        return (flags & ParamFlags::kGuiChangesOutOfUndo) == 0;
    return source == 5 || source == 9 || source == 10; // MIDI, mapping manager, single-shot edits
}

// Every condition must hold. The IsApplying test keeps the values that an undo or redo writes back
// from becoming new steps; of the recordable roles, one bit is enough.
bool ControllerUndo::GateOpen(int32_t source, uint64_t flags, bool stateBeingApplied) const
{
    return mRecording && !mSystem.IsApplying() && mSystem.GetEnabled() && !stateBeingApplied &&
           (flags & ParamFlags::kOutOfUndo) == 0 &&
           (flags & kRecordableRoles) != 0 && SourceRecorded(source, flags);
}

// The order matters: the skip-once rule consumes its entry first, and naming and the snapshot come
// before the gate, so they also happen for changes the gate refuses. Host automation of a saved
// parameter, for example, updates the snapshot but adds no step.
bool ControllerUndo::Record(const Change& change)
{
    if (change.source == kSourceDisplayOnly || !mRecording || change.descriptor.mName.empty())
        return false;
    if (!PassesSkipOnce(change))
        return false;
    if (change.slotKnown) {
        // Leaves before the snapshot too, so a dropped playback step does not alter it.
        if (IsUnnamedSequencerStep(change))
            return false;
        NameTransaction(change);
    }
    const uint64_t flags = change.descriptor.mFlags;
    if ((flags & ParamFlags::kSavedInPreset) != 0)
        UpdateSnapshot(change);
    if (!GateOpen(change.source, flags, change.stateBeingApplied) || change.oldValue == change.newValue)
        return false;
    std::unique_ptr<UndoableChange> recorded =
        std::make_unique<ParameterUndoableChange>(change.id, change.oldValue, change.newValue, mParams);
    // The result stays true even when the history refuses or merges the change.
    mSystem.AddChange(recorded); // a refused or merged change is destroyed here
    return true;
}

// Host automation of a mapped parameter marks the destination, and the next change of that
// destination is dropped once. If parameter 5 drives 9, automating 5 stores 9; the next change of
// 9 erases the entry and is refused, the one after passes. Repeated automation before the echo
// still leaves one entry, as this is a set.
bool ControllerUndo::PassesSkipOnce(const Change& change)
{
    if (change.source == kSourceHost && change.editableMappedDestination != kNoParam) {
        // The destination follows this automation: its own echo is not a user change.
        mSkipOnce.insert(change.editableMappedDestination);
        return true;
    }
    return mSkipOnce.erase(change.id) == 0;
}

void ControllerUndo::NameTransaction(const Change& change)
{
    if (change.slotInstrumentId == kSequencerInstrument)
        NameSequencerTransaction(change);
    else if (change.slotInstrumentId == kVoiceConversionInstrument)
        NameVoiceConversion(change);
}

void ControllerUndo::NameSequencerTransaction(const Change& change)
{
    const std::string& name = change.descriptor.mName;
    if (!name.starts_with(kSequencerPrefix))
        return;
    // These names match whatever the new value is; the two parameters below name a transaction
    // only above 0.5, so their return to 0 names nothing.
    for (const GenerationName& generation : kGenerationNames) {
        if (name == generation.parameter) {
            mSystem.SetPendingName(generation.transaction);
            return;
        }
    }
    if (name == "ArpSeq_Randomize" && FloatAbove(change.newValue, 0.5f))
        mSystem.SetPendingName("Sequencer Regen");
    else if (name == "ArpSeq_Apply" && FloatAbove(change.newValue, 0.5f))
        mSystem.SetPendingName("Sequencer Apply Random Values");
}

bool ControllerUndo::IsUnnamedSequencerStep(const Change& change) const
{
    // The sequencer's own playback changes stay out of the history; those of a
    // named generation join it.
    if (change.slotInstrumentId != kSequencerInstrument || change.source != kSourceEngine)
        return false;
    const std::string& name = change.descriptor.mName;
    bool isStep = false;
    // The name must be longer than the prefix: "ArpSeq_Pitch3" is a step, "ArpSeq_Pitch" alone is
    // not. What follows the prefix is not checked.
    for (std::string_view prefix : kStepPrefixes)
        isStep = isStep || (name.size() > prefix.size() && name.starts_with(prefix));
    // A step is dropped only if it would open a transaction of its own with no recent name to
    // explain it; otherwise it joins the one under way.
    return isStep && !mSystem.HasRecentName() && mSystem.WouldStartNewTransaction();
}

// Spans several calls: an analyse parameter reaching exactly 1 opens a named transaction, which
// stays open until a wavetable path change ends it. Whole names are compared, so "Voice1" does not
// match a parameter of "Voice10".
void ControllerUndo::NameVoiceConversion(const Change& change)
{
    const std::string& name = change.descriptor.mName;
    for (int track = 1; track <= kVoiceTracks; ++track) {
        const std::string voice = "Voice" + std::to_string(track);
        if (name == voice + "_Sunvale_Voice_Analyse" && change.newValue == 1.0f) {
            mSystem.BeginTransaction("Track " + std::to_string(track) + " Convert To Synthesis", false);
            mVoiceConversionOpen = true;
            return;
        }
        if (mVoiceConversionOpen && name == voice + "_WavetableVoicePath") {
            mSystem.EndTransaction(true);
            mVoiceConversionOpen = false;
            return;
        }
    }
}

void ControllerUndo::UpdateSnapshot(const Change& change)
{
    const std::string& name = change.descriptor.mName;
    if (change.newValue.IsFloat()) {
        mCapturedSnapshot.parameters[name] = change.newValue.GetFloat();
        return;
    }
    // Data values are copied by size, so NUL bytes inside them survive.
    const auto* bytes = static_cast<const char*>(change.newValue.GetData());
    mCapturedSnapshot.textParameters[name].assign(bytes, change.newValue.GetSize());
}

void ControllerUndo::GestureBegin(int32_t source, uint32_t id, const ParameterDescriptor& descriptor,
                                  bool stateBeingApplied)
{
    if (GateOpen(source, descriptor.mFlags, stateBeingApplied))
        mSystem.OnParamGestureBegin(id);
}

void ControllerUndo::GestureEnd(int32_t source, uint32_t id, const ParameterDescriptor& descriptor,
                                bool stateBeingApplied)
{
    if (GateOpen(source, descriptor.mFlags, stateBeingApplied))
        mSystem.OnParamGestureEnd(id);
}

// Without clearWhenOff the steps already recorded stay and can still be undone after a pause.
void ControllerUndo::SetRecording(bool on, bool clearWhenOff)
{
    mRecording = on;
    if (!on && clearWhenOff)
        mSystem.Clear();
}

void ControllerUndo::BeginPresetLoadCapture(int32_t part, bool stateBeingApplied, bool initialised)
{
    // A second begin during an open capture is ignored. Going on would save the already disabled
    // state as the one to restore and replace the old preset with a half-loaded one.
    if (mCapturing || mSystem.IsApplying() || stateBeingApplied || !initialised || !mRecording)
        return;
    // Without a preset browser the load could never be undone: no capture, and
    // the history keeps recording.
    if (mPresetSide == nullptr || !mPresetSide->HasPresetBrowser())
        return;
    // Saved before the switch-off, so a history that was already disabled stays disabled after the
    // load.
    mSavedEnabled = mSystem.GetEnabled();
    mSystem.SetEnabled(false); // the values the load writes are not recorded one by one
    mCapturedPart = part;
    // Must be read before the load overwrites the parameter values.
    mPresetBeforeLoad = mPresetSide->GetEditedPreset();
    mModifiedBeforeLoad = mPresetSide->IsCurrentPresetModified();
    mCapturing = true;
}

void ControllerUndo::EndPresetLoadCapture(bool stateBeingApplied, bool initialised)
{
    if (!mRecording || stateBeingApplied || !initialised) {
        // A capture opened before must not leave the history disabled.
        CloseCapture();
        // A load by a host state restore or during start-up is not undoable.
        if (mRecording)
            mSystem.Clear();
        return;
    }
    if (!mCapturing || mSystem.IsApplying())
        return;
    // Copied first because CloseCapture resets the part to 0.
    const int32_t part = mCapturedPart;
    // Must come before AddChange, or the load would meet a history that is still switched off.
    CloseCapture();
    if (mPresetSide == nullptr || !mPresetSide->HasPresetBrowser())
        return;
    std::unique_ptr<UndoableChange> load = std::make_unique<PresetUndoableChange>(
        *mPresetSide, std::move(mPresetBeforeLoad), mPresetSide->GetCurrentPreset(),
        PresetUndoableChange::Marks{mModifiedBeforeLoad, false}, part);
    // The moved-from preset is put back into a defined, empty state.
    mPresetBeforeLoad = PresetData();
    mSystem.AddChange(load);
}

void ControllerUndo::CloseCapture()
{
    // Without this test, a stray close would overwrite the current enabled state with an old saved
    // one.
    if (!mCapturing)
        return;
    mSystem.SetEnabled(mSavedEnabled);
    mCapturing = false;
    mCapturedPart = 0;
}

} // namespace Ondrel::WrapperLib
