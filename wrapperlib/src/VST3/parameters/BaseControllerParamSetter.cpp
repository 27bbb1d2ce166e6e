// The controller's parameter setter: every change of a parameter value, from
// the host, the GUI, the engine, MIDI or the controller itself, passes here.
#include "VST3/controller/BaseController.h"

#include "Midi/OutputMidiManager.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/controller/ControllerLog.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

using LogDetail::LogValue;

// Descriptor flag bits the setter reads.
constexpr uint64_t kPresetRoleBits = 0x1 | 0x2 | 0x4;
constexpr uint64_t kStoredInSlotPreferences = 0x4;
constexpr uint64_t kNeverMarksModified = 0x8;
constexpr uint64_t kAlwaysForwarded = 0x80;
constexpr uint64_t kNoDataSizeLimit = 0x200;
// Ids from here on have no descriptor in a slot's tables.
constexpr uint32_t kFirstIdWithoutDescriptor = 4000000;

// The position of name in one of the reserved-name tables (-1: absent).
template <size_t Count>
int IndexOfName(const std::array<const char*, Count>& names, const char* name)
{
    const auto found =
        std::find_if(names.begin(), names.end(), [name](const char* entry) { return std::strcmp(entry, name) == 0; });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

const ParameterDescriptor& DefaultDescriptor()
{
    static const ParameterDescriptor kDefault;
    return kDefault;
}

// Runs its action on every way out of a scope, exceptions included (no
// allocation: the action is held as it is).
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : mAction(std::move(action)) {}
    ~ScopeExit() { mAction(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action mAction;
};

} // namespace

const ParameterDescriptor& BaseController::SetterDescriptorOf(uint32_t id, uint32_t slot) const
{
    if (ParamIds::WithoutInternalFlag(id) >= kFirstIdWithoutDescriptor)
        return DefaultDescriptor();
    const uint32_t instrumentId = mSlotTables[static_cast<size_t>(LookupSlotTable())][slot].mInstrumentId;
    const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrumentId);
    if (descriptors == nullptr)
        return DefaultDescriptor();
    return descriptors->GetDescriptor(id - slot * ParamIds::kPartStride);
}

const ParameterDescriptor& BaseController::DescriptorOfId(uint32_t id) const
{
    const uint32_t part = ParamIds::GetPart(id);
    return part < static_cast<uint32_t>(kSlotCount) ? SetterDescriptorOf(id, part) : DefaultDescriptor();
}

bool BaseController::CheckSlotOfParamId(uint32_t id, uint32_t& slot) const
{
    slot = ParamIds::GetPart(id);
    if (slot < static_cast<uint32_t>(kSlotCount))
        return true;
    ControllerLog().LogArgs("internal", CLog::kError, LogDetail::SourceTag{"ParameterDescriptors.cpp", __LINE__,
                                                                          "GetSlotIdFromParamId"},
                            "out of range slot id ", LogValue("outSlotId", slot),
                            LogValue("mSlotNb", static_cast<uint32_t>(kSlotCount)));
    return false;
}

ParamInterface* BaseController::FindParamForSetter(uint32_t id, uint32_t slot)
{
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(slot));
    return GetParamFromId(slotData, id);
}

bool BaseController::EnterSetter(int32_t kind, int32_t sourceTag, uint32_t id, ParamValue& value, uint32_t& slot,
                                 bool& answer)
{
    if (IsOffMessageThread()) {
        PostMessageToMessageQueue(kind, sourceTag, id, std::move(value));
        answer = true;
        return false;
    }
    answer = false;
    return CheckSlotOfParamId(id, slot);
}

bool BaseController::SetParamValue(int32_t sourceTag, uint32_t id, ParamValue& value)
{
    uint32_t slot = 0;
    bool answer = false;
    if (!EnterSetter(kMessageSetParam, sourceTag, id, value, slot, answer))
        return answer;
    return ApplyParamValue(sourceTag, id, value, FindParamForSetter(id, slot), slot);
}

bool BaseController::SetParamValueIfChanged(int32_t sourceTag, uint32_t id, ParamValue& value)
{
    uint32_t slot = 0;
    bool answer = false;
    if (!EnterSetter(kMessageSetParamIfChanged, sourceTag, id, value, slot, answer))
        return answer;
    ParamInterface* parameter = FindParamForSetter(id, slot);
    if (parameter == nullptr)
        return false;
    const ParamValue& current = parameter->GetValue();
    if (current.IsFloat() != value.IsFloat())
        return false;
    if (current == value)
        return true;
    return ApplyParamValue(sourceTag, id, value, parameter, slot);
}

bool BaseController::ValidateParamValue(const ParamValue& value, const ParameterDescriptor& descriptor) const
{
    const ParamValue& expected = descriptor.mDefaultValue;
    bool valid = true;
    if ((descriptor.mFlags & kNoDataSizeLimit) == 0 && value.GetSize() > expected.GetSize()) {
        ControllerLog().LogArgs("parameters", CLog::kError, "parameter value size set (", value.GetSize(),
                                ") is bigger than the param data descriptor size (", expected.GetSize(), ")",
                                descriptor.mName);
        valid = false;
    }
    if (value.IsFloat() != expected.IsFloat()) {
        ControllerLog().LogArgs("parameters", CLog::kError, "Invalid parameter type", descriptor.mName);
        valid = false;
    }
    return valid;
}

bool BaseController::ApplyParamValue(int32_t sourceTag, uint32_t id, ParamValue& value, ParamInterface* parameter,
                                     uint32_t slot)
{
    if (parameter == nullptr)
        return false;
    const bool singleShot = sourceTag == kSourceSingleShotEdit;
    if (singleShot)
        BeginEdit(sourceTag, id);
    const bool startsAutomation =
        sourceTag == kSourceHost && !ParamIds::IsInternal(id) && mParamIdAutomation == ParamIds::kInvalid;
    // The single-shot gesture and the automation record end however the core is left.
    ScopeExit scope([this, singleShot, sourceTag, id] {
        if (sourceTag == kSourceHost && mParamIdAutomation == id) {
            ControllerLog().LogArgs("parameters", CLog::kInfo, "Reset mParamIdAutomation to -1");
            mParamIdAutomation = ParamIds::kInvalid;
        }
        if (singleShot)
            EndEdit(sourceTag, id);
    });

    if (sourceTag != kSourceStoreOnly && sourceTag != kSourceLockedRestore && sourceTag != kSourcePropagation)
        RecordParamChangeForUndo(sourceTag, id, value);

    const ParameterDescriptor& descriptor = SetterDescriptorOf(id, slot);
    if (!ValidateParamValue(value, descriptor))
        return false;

    if (sourceTag == kSourceEngine && (descriptor.mVstFlags & VstFlags::kProgramChange) != 0) {
        // A program change the host gave the processor (Pro Tools' all go there) comes back from it,
        // in order: it selects a preset, the value itself is not stored.
        HandleProgramChange(id, GetGlobalInputMidiChannel(), value.IsFloat() ? value.GetFloat() : 0.0f,
                            ProgramChangeSides::Side::kProcessor);
        return true;
    }

    if (startsAutomation) {
        ControllerLog().LogArgs("parameters", CLog::kInfo, "Set mParamIdAutomation to ", id);
        mParamIdAutomation = id;
    }

    MarkPresetModifiedByChange(sourceTag, *parameter, value, descriptor, slot);
    TellHostOfUnseenChange(sourceTag, id, *parameter, value, descriptor);

    if (sourceTag == kSourceDisplayOnly) {
        parameter->NotifyListeners(value, static_cast<uint32_t>(sourceTag));
        return false;
    }
    const bool notify = sourceTag != kSourceStoreOnly && sourceTag != kSourceLockedRestore;
    if (auto* stored = dynamic_cast<BaseParameter*>(parameter))
        stored->SetValue(std::move(value), static_cast<uint32_t>(sourceTag),
                         notify ? BaseParameter::kNotifyAlways : BaseParameter::kNotifyNever);

    // Linked parameters follow (this product has no hardware part transfer by held part buttons).
    if (parameter->GetValue().IsFloat())
        ApplyLinkedParamChanges(sourceTag, id, slot, parameter->GetValue().GetFloat());
    if (sourceTag >= 11)
        ApplyMidiChannelChange(id);
    ApplyMappingHooks(sourceTag, id, descriptor, parameter->GetValue());

    ForwardParamValue(sourceTag, id, *parameter, descriptor, slot);
    return true;
}

void BaseController::MarkPresetModifiedByChange(int32_t sourceTag, const ParamInterface& parameter,
                                                const ParamValue& value, const ParameterDescriptor& descriptor,
                                                uint32_t slot)
{
    if (!mPresetManager || sourceTag == kSourceStoreOnly || sourceTag == kSourceLockedRestore
        || sourceTag == kSourcePropagation)
        return;
    if (sourceTag == kSourceEngine && !descriptor.mUpdatePresetChangeFromEngine)
        return;
    if ((descriptor.mFlags & kNeverMarksModified) != 0 || (descriptor.mFlags & kPresetRoleBits) == 0)
        return;
    // Loading a preset or a state, binding an engine, building a part's GUI or
    // switching the mapping slot is no edit.
    if (IsBusy() || mPresetManager->IsPresetLoading() || mInitialMapping || mParamMappingMgr.IsSwitchingSlot())
        return;
    // A value the parameter already holds changes no preset, also from the host:
    // hosts send every value again after loading a project.
    if (parameter.GetValue() == value)
        return;
    // The descriptors carry no sub-part index: the part itself is the edited one.
    mPresetManager->MarkParameterModified(parameter.GetId(), static_cast<int>(slot), -1);
}

void BaseController::TellHostOfUnseenChange(int32_t sourceTag, uint32_t id, const ParamInterface& parameter,
                                            const ParamValue& value, const ParameterDescriptor& descriptor)
{
    // The editor's and a learned controller's changes: the host's own, restores and the plug-in's own
    // follow-ups are no news to it.
    const bool byUser = sourceTag == kSourceMidi || sourceTag == kSourceSingleShotEdit || sourceTag >= 11;
    if (!byUser || !descriptor.HasFlag(ParamFlags::kSavedInState))
        return;
    // A host parameter's float value reaches the host as an edit of it.
    if (!ParamIds::IsInternal(id) && value.IsFloat())
        return;
    if (IsBusy() || (mPresetManager && mPresetManager->IsPresetLoading()) || mInitialMapping
        || mParamMappingMgr.IsSwitchingSlot() || parameter.GetValue() == value)
        return;
    MarkHostProjectChanged();
}

void BaseController::MarkHostProjectChanged()
{
    if (mIsInitialised && !IsStateBeingApplied())
        mHostHandler->MarkDirty();
}

void BaseController::ApplyLinkedParamChanges(int32_t sourceTag, uint32_t id, uint32_t slot, float value)
{
    mLinkedChanges.clear(); // keeps its capacity: no allocation per change
    GetLinkedParamChanges(static_cast<uint8_t>(slot), id, mLinkedChanges, value);
    if (mLinkedChanges.empty())
        return;
    // The hook may be re-entered by the changes made here: walk a copy.
    const std::vector<std::pair<uint32_t, float>> changes = mLinkedChanges;
    for (const auto& [other, otherValue] : changes) {
        ParamValue linked = ParamValue::FromFloat(otherValue);
        SetParamValue(sourceTag, other, linked);
    }
}

void BaseController::ApplyMappingHooks(int32_t sourceTag, uint32_t id, const ParameterDescriptor& descriptor,
                                       const ParamValue& value)
{
    const uint64_t roles = descriptor.mMappingFlags & MappingFlags::kAnyMappingRole;
    // Store-only, restored, display-only, mapping display and mapped destination writes never propagate.
    if (roles == 0 || sourceTag == kSourceStoreOnly || sourceTag == kSourceLockedRestore
        || sourceTag == kSourceDisplayOnly || sourceTag == kSourcePropagation || sourceTag == kSourceMappingManager)
        return;
    const auto source = static_cast<int32_t>(id);
    const float number = value.IsFloat() ? value.GetFloat() : 0.0f;
    if ((roles & MappingFlags::kMappable) != 0) {
        if (descriptor.mNbMapping == 1)
            mParamMappingMgr.OnDirectSourceChanged(sourceTag, source, number);
        else
            mParamMappingMgr.PropagateMacroValue(source, number);
    }
    if ((roles
         & (MappingFlags::kMappingAmount | MappingFlags::kMappingAmountEnvelope | MappingFlags::kMappingMinimum
            | MappingFlags::kMappingMaximum))
        != 0)
        mParamMappingMgr.OnMappingRangeParamChanged(sourceTag, source, number);
    const uint64_t index = static_cast<uint64_t>(std::max(descriptor.mMappingIndex, 0));
    int32_t destination = -1;
    if ((roles & MappingFlags::kMappingBaseValue) != 0
        && mParamMappingMgr.GetDestinationOfMappableParam(descriptor.mMappableParamName, destination, index))
        mParamMappingMgr.ApplyDestinationValue(sourceTag, destination, number);
    if ((roles & MappingFlags::kMappingTotalValue) != 0
        && mParamMappingMgr.GetDestinationOfMappableParam(descriptor.mMappableParamName, destination, index)
        && destination != -1) {
        ParamValue total = value;
        SetParamValue(sourceTag, static_cast<uint32_t>(destination), total);
    }
    if ((roles & MappingFlags::kMacroNameParam) != 0)
        mParamMappingMgr.OnMacroNameParamChanged(source);
}

void BaseController::GetLinkedParamChanges(uint8_t /*slot*/, uint32_t /*id*/,
                                           std::vector<std::pair<uint32_t, float>>& /*changes*/, float /*value*/)
{
    // No parameter of this instrument drives another one.
}

void BaseController::ApplyMidiChannelChange(uint32_t id)
{
    static const int kMidiChannel = IndexOfName(ReservedParamIds::InternalNames(), "MIDI Channel");
    static const int kFirstKeyboardNote = IndexOfName(ReservedParamIds::CommonNames(), "KeyboardNote1");
    const uint64_t channel = GetReservedInternalParamId(kMidiChannel, 0);
    if (!OptionalParamId::IsFound(channel) || static_cast<uint32_t>(OptionalParamId::IdOf(channel)) != id)
        return;
    const auto allSoundsOff = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        mSlotTables[static_cast<size_t>(LookupSlotTable())][0].mInstrumentId, "VST3_CtrlAllSoundsOff");
    if (!allSoundsOff)
        return;
    // A new channel: whatever sounds on the old one is switched off.
    for (const float state : {1.0f, 0.0f}) {
        ParamValue value = ParamValue::FromFloat(state);
        SetParamValue(kSourceController, *allSoundsOff, value);
    }
    const uint64_t firstNote = GetCommonParamId(kFirstKeyboardNote, 0);
    if (!OptionalParamId::IsFound(firstNote))
        return;
    for (uint32_t note = 0; note < 128; ++note) {
        const uint32_t noteId = static_cast<uint32_t>(OptionalParamId::IdOf(firstNote)) + note;
        const float held = GetParamNormalizedValue(noteId);
        if (held == 0.0f || held == -1.0f)
            continue;
        BeginEdit(kSourceController, noteId);
        ParamValue off = ParamValue::FromFloat(0.0f);
        SetParamValue(kSourceController, noteId, off);
        EndEdit(kSourceController, noteId);
    }
}

bool BaseController::IsMidiControllerParam(uint32_t id, int kind) const
{
    if (kind < 0 || kind >= ReservedParamIds::kMidiControllerCount)
        return false;
    const ReservedParamIds::MidiControllerRecord& record =
        mReservedIds[static_cast<size_t>(LookupSlotTable())].midiControllerIds[static_cast<size_t>(kind)];
    const auto isId = [id](const ReservedParamIds::FoundId& entry) {
        return entry.mFound && static_cast<uint32_t>(entry.mId) == id;
    };
    return isId(record.mController) || std::any_of(record.mChannels.begin(), record.mChannels.end(), isId);
}

bool BaseController::ShouldForward(int32_t sourceTag, uint32_t id, const ParameterDescriptor& descriptor) const
{
    if ((descriptor.mFlags & kAlwaysForwarded) != 0)
        return true;
    if (!mIsInitialised || mTerminating.load())
        return false;
    if (sourceTag >= 11 || sourceTag == kSourceController || sourceTag == kSourceMappingManager
        || sourceTag == kSourceSingleShotEdit)
        return true;
    if (mHostCategory != kHostCategoryFruityLoops)
        return false;
    // FruityLoops learns MIDI-driven changes only through edits, and does not
    // record its own pitch-bend and mod-wheel changes otherwise.
    if (sourceTag == kSourceMidi)
        return true;
    return sourceTag == kSourceHost && (descriptor.mVstFlags & VstFlags::kCanAutomate) == 0
        && (IsMidiControllerParam(id, kMidiControllerPitchBend) || IsMidiControllerParam(id, kMidiControllerModWheel));
}

void BaseController::ForwardParamValue(int32_t sourceTag, uint32_t id, ParamInterface& parameter,
                                       const ParameterDescriptor& descriptor, uint32_t slot)
{
    const bool forward = ShouldForward(sourceTag, id, descriptor);
    if ((forward || sourceTag == kSourceEngine) && mIsInitialised
        && (descriptor.mFlags & kStoredInSlotPreferences) != 0)
        SaveSlotPreferences(static_cast<int>(slot), id);
    if (!forward) {
        // The processor leaves the host's MIDI controllers to this thread (it passes on those the
        // host gives it alone): the engine takes an assigned controller's value from here.
        if (sourceTag == kSourceMidi) {
            if (!mEngineHoldsValue)
                SendParamDataToProcessor(id, parameter.GetValue(), mCatchingUpHelper);
            // The host shows, saves and automates the parameter: it hears of the move by an edit.
            if (slot == 0)
                NoteMidiMove(id, descriptor);
        }
        return;
    }
    const ParamValue& current = parameter.GetValue();
    if (slot == 0 && !ParamIds::IsInternal(id)) {
        if (IsStateBeingApplied()) {
            // A restored value is no user edit: the engine takes it here, and the host
            // hears of all of them at once when the state is in place.
            SendParamDataToProcessor(id, current);
            return;
        }
        if (mHostCategory == kHostCategoryProTools && mParamIdAutomation != ParamIds::kInvalid
            && mParamIdAutomation != id) {
            // This host drops edits of other parameters while it automates one.
            ControllerLog().LogArgs("parameters", CLog::kWarning, "dont performEdit ", id, " (", parameter.GetName(),
                                    ") during parameter ", mParamIdAutomation,
                                    " automation. Send directly to the processor.");
            SendParamDataToProcessor(id, current);
            return;
        }
        // A source with a single destination: its gesture and value reach the host as the destination's.
        if (IsSingleDestinationSource(descriptor))
            return;
        // The host may only read this one: it hears of it by its value, never as an edit.
        if ((descriptor.mVstFlags & VstFlags::kReadOnly) != 0) {
            SendParamDataToProcessor(id, current);
            return;
        }
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[performEdit] ", id, " ", parameter.GetName());
        const double normalized = current.GetFloat();
        if (performEdit(id, normalized) != kResultOk)
            ControllerLog().LogArgs("message", CLog::kWarning, "could not send vst param perform edit : id ", id,
                                    " name ", parameter.GetName(), " value ", normalized);
        return;
    }
    if (slot >= 1 && sourceTag >= 11) {
        // A source of a part's mappings reaches the engine through its destinations.
        SourceMappingList driven;
        mParamMappingMgr.OnSourceParamChanged(id, driven);
        if (!driven.Empty())
            return;
    }
    // The engine plays the limited voices, whatever the user chose.
    if (const std::optional<float> limited = GetVoiceLimitedValue(id)) {
        const ParamValue effective = ParamValue::FromFloat(*limited);
        SendParamDataToProcessor(id, effective);
        return;
    }
    SendParamDataToProcessor(id, current);
}

std::optional<float> BaseController::GetParamFloatValue(uint32_t id, SlotData& slotData)
{
    const ParamInterface* parameter = GetParamFromId(slotData, id);
    if (parameter == nullptr || !parameter->GetValue().IsFloat())
        return std::nullopt;
    return parameter->GetValue().GetFloat();
}

void BaseController::NudgeParamValue(uint32_t id, EncoderDelta delta)
{
    if (id == ParamIds::kInvalid)
        return;
    uint32_t slot = 0;
    if (!CheckSlotOfParamId(id, slot))
        return;
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(slot));
    const std::optional<float> current = GetParamFloatValue(id, slotData);
    if (!current)
        return;
    float step = (static_cast<float>(delta.steps) + delta.fraction) / 127.0f;
    const ItemList* items = SetterDescriptorOf(id, slot).mItemList;
    const size_t itemCount = items != nullptr ? items->mItemNames.size() : 0;
    if (itemCount > 0) {
        // A list moves by at least one item.
        const float item = 1.0f / static_cast<float>(itemCount);
        step = delta.steps > 0 ? std::max(step, item) : std::min(step, -item);
    }
    ParamValue value = ParamValue::FromFloat(std::clamp(*current + step, 0.0f, 1.0f));
    SetParamValue(kSourceController, id, value);
}

int BaseController::ScaleEncoderTicks(int ticks)
{
    const bool fine = mOutputMidiManager && mOutputMidiManager->GetCurrentControllerName() == "Petrel mkII";
    return mEncoderTicks.Scale(ticks, fine);
}

void BaseController::SendParamDataToProcessor(uint32_t id, const ParamValue& value, int32_t caughtUpHelper)
{
    const ParameterDescriptor& descriptor = DescriptorOfId(id);
    // An internal parameter the engine has no index for (the learn mode, the
    // editor's visibility...) is the controller's alone: nothing to send.
    if (ParamIds::IsInternal(id) && descriptor.mProcessorTarget != ProcessorTarget::kNotSent
        && descriptor.mEngineParamIndex == PlugInHandler::kNoParameter)
        return;
    ControllerAudioPath* audio = GetAudioPath();
    ProcessDataManager* data = audio != nullptr ? audio->DataManager() : nullptr;
    if (data != nullptr
        && data->PushParamDataToProcessorFromUIThread(id, value.GetData(), static_cast<uint32_t>(value.GetSize()),
                                                      caughtUpHelper))
        return;
    ControllerLog().LogArgs("parameters", CLog::kError, "Processor: could not process internal paramdata (id:", id,
                            ", name:", descriptor.mName,
                            data != nullptr ? ")" : ") PluginManager or ProcessDataMgr not initialized");
}

} // namespace Ondrel::WrapperLib
