// The controller's parameter setter: every change of a parameter value, from
// the host, the GUI, the engine, MIDI or the controller itself, passes here.
#include "VST3/BaseController.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/ControllerLog.h"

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

bool BaseController::SetParamValue(int32_t sourceTag, uint32_t id, ParamValue& value)
{
    if (IsOffMessageThread()) {
        PostMessageToMessageQueue(kMessageSetParam, sourceTag, id, std::move(value));
        return true;
    }
    uint32_t slot = 0;
    if (!CheckSlotOfParamId(id, slot))
        return false;
    return ApplyParamValue(sourceTag, id, value, FindParamForSetter(id, slot), slot);
}

bool BaseController::SetParamValueIfChanged(int32_t sourceTag, uint32_t id, ParamValue& value)
{
    if (IsOffMessageThread()) {
        PostMessageToMessageQueue(kMessageSetParamIfChanged, sourceTag, id, std::move(value));
        return true;
    }
    uint32_t slot = 0;
    if (!CheckSlotOfParamId(id, slot))
        return false;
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

    // TEMPORARY: the undo recording of the change (sources other than silent stores) joins here.

    const ParameterDescriptor& descriptor = SetterDescriptorOf(id, slot);
    if (!ValidateParamValue(value, descriptor))
        return false;

    // TEMPORARY: the Pro Tools program-change rule needs the host category and
    // the program-change handling of the MIDI mapping, not built yet.

    if (startsAutomation) {
        ControllerLog().LogArgs("parameters", CLog::kInfo, "Set mParamIdAutomation to ", id);
        mParamIdAutomation = id;
    }

    // TEMPORARY: marking the current preset modified needs the preset manager.

    auto* stored = dynamic_cast<BaseParameter*>(parameter);
    if (sourceTag == kSourceDisplayOnly) {
        parameter->NotifyListeners(value, static_cast<uint32_t>(sourceTag));
        return false;
    }
    const bool notify = sourceTag != kSourceStoreOnly && sourceTag != kSourceLockedRestore;
    if (stored != nullptr)
        stored->SetValue(std::move(value), static_cast<uint32_t>(sourceTag),
                         notify ? BaseParameter::kNotifyAlways : BaseParameter::kNotifyNever);

    // TEMPORARY: the hardware part transfer, linked parameters, the MIDI channel
    // change and the macro and mapping propagation arrive with their subsystems.

    ForwardParamValue(sourceTag, id, *parameter, descriptor, slot);
    return true;
}

bool BaseController::ShouldForward(int32_t sourceTag, const ParameterDescriptor& descriptor) const
{
    if ((descriptor.mFlags & kAlwaysForwarded) != 0)
        return true;
    if (!mIsInitialised || mTerminating.load())
        return false;
    // TEMPORARY: the FruityLoops rules (host category 3) need the host category.
    return sourceTag >= 11 || sourceTag == kSourceController || sourceTag == kSourceMappingManager
        || sourceTag == kSourceSingleShotEdit;
}

void BaseController::ForwardParamValue(int32_t sourceTag, uint32_t id, ParamInterface& parameter,
                                       const ParameterDescriptor& descriptor, uint32_t slot)
{
    const bool forward = ShouldForward(sourceTag, descriptor);
    if ((forward || sourceTag == kSourceEngine) && mIsInitialised
        && (descriptor.mFlags & kStoredInSlotPreferences) != 0)
        SaveSlotPreferences(static_cast<int>(slot));
    if (!forward)
        return;
    const ParamValue& current = parameter.GetValue();
    if (slot == 0 && !ParamIds::IsInternal(id)) {
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[performEdit] ", id, " ", parameter.GetName());
        const double normalized = current.GetFloat();
        if (performEdit(id, normalized) != kResultOk)
            ControllerLog().LogArgs("message", CLog::kWarning, "could not send vst param perform edit : id ", id,
                                    " name ", parameter.GetName(), " value ", normalized);
        return;
    }
    SendParamDataToProcessor(id, current);
}

void BaseController::SendParamDataToProcessor(uint32_t id, const ParamValue& /*value*/)
{
    // TEMPORARY: the processor host's data manager is wired by the processing set-up.
    ControllerLog().LogArgs("parameters", CLog::kError, "Processor: could not process internal paramdata (id:", id,
                            ", name:", ") PluginManager or ProcessDataMgr not initialized");
}

} // namespace Ondrel::WrapperLib
