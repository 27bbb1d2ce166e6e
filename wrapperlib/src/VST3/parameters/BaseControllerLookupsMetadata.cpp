// The controller's parameter metadata: display names, defaults, knob mappings
// and units of live parameters and their descriptors, and descriptor queries
// by parameter name.
#include "VST3/controller/BaseController.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "VST3/controller/ControllerLog.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Ondrel::WrapperLib {
// Resolves parameter ids to live parameters and descriptors, and keeps this instance's mapping and
// unit choices beside the shared descriptors. A setter changes the live parameter that
// FindCurrentParameter gives it; mapping and unit are also stored in mParamMetadata, under the
// instrument and the id, and the getters prefer that entry to the descriptor. Changed titles and
// units go on to AnnounceNewTitles, which tells the host at once, notes them for later or stays
// silent. The queries by name take an instrument id and read its descriptors alone, not the live
// parameters.
void BaseController::LogOutOfRangePart(uint32_t id, uint32_t part)
{
    ControllerLog().LogArgs("internal", CLog::kError, "out of range param id ", id, ". Deduced slot id :", part);
}

// Moves the id to part 0 and keeps its index and internal bit, because an instrument's descriptors
// are keyed the same whichever part it plays in. Index 5 of part 3 and index 5 of part 0 thus
// share one descriptor.
uint32_t BaseController::DescriptorIndex(uint32_t id)
{
    return ParamIds::Make(0, ParamIds::GetIndex(id), ParamIds::IsInternal(id));
}

// Null covers three cases: a part out of range, which is also logged, an instrument without
// descriptors, and an index without one. The setters below use it purely as an existence test
// before they store anything.
const ParameterDescriptor* BaseController::FindPartDescriptor(uint32_t id)
{
    const uint32_t part = ParamIds::GetPart(id);
    if (part >= static_cast<uint32_t>(kSlotCount)) {
        LogOutOfRangePart(id, part);
        return nullptr;
    }
    ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
        mSlotTables[static_cast<size_t>(LookupSlotTable())][part].mInstrumentId);
    if (descriptors == nullptr)
        return nullptr;
    try {
        return &descriptors->GetDescriptorForOndrelMandatoryParameter(DescriptorIndex(id));
    } catch (const std::exception&) {
        return nullptr; // no descriptor of that index: nothing to change
    }
}

// An empty name asks for the descriptor's display name again; if the instrument has no
// descriptors, the title becomes empty.
void BaseController::SetParamDisplayName(uint32_t id, const std::string& name)
{
    BaseParameter* parameter = FindCurrentParameter(id);
    if (parameter == nullptr)
        return;
    std::string shown = name;
    if (shown.empty()) {
        // The part needs no range check here: FindCurrentParameter has already answered null for a
        // part of kSlotCount or more.
        const auto* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
            mSlotTables[0][ParamIds::GetPart(id)].mInstrumentId);
        if (descriptors != nullptr)
            shown = descriptors->GetDescriptor(DescriptorIndex(id)).mDisplayName;
    }
    // Back to the title it has (its display name, as a rule): the host has nothing to re-read.
    if (parameter->GetName() == shown)
        return;
    // The name must be in place before the announcement, since the host may read the titles again
    // during that call.
    parameter->SetName(shown);
    AnnounceNewTitles(id);
}

void BaseController::AnnounceNewTitles(uint32_t id)
{
    // The host learns of new titles only for its own parameters, and not while
    // the start-up or a binding makes titles change anyway; a state tells of
    // them once, with its values.
    if (!HostAttached() || ParamIds::IsInternal(id) || !mIsInitialised || mBindingParameters)
        return;
    if (IsStateBeingApplied())
        mTitlesChangedInState = true;
    else
        mHostHandler->restartComponent(Steinberg::Vst::kParamTitlesChanged);
}

// Only the live parameter changes. The descriptor keeps its own default, and that is the one
// TestParamFlagByName reports.
void BaseController::SetParamDefaultValue(uint32_t id, float value)
{
    if (BaseParameter* parameter = FindCurrentParameter(id))
        parameter->SetDefaultValue(value);
}

// Gives the instrument half of the mParamMetadata key. A part out of range yields 0 without a log
// entry, so the getters can call it with whatever id they receive.
uint32_t BaseController::InstrumentOfPart(uint32_t id) const
{
    const uint32_t part = ParamIds::GetPart(id);
    if (part >= static_cast<uint32_t>(kSlotCount))
        return 0;
    return mSlotTables[static_cast<size_t>(LookupSlotTable())][part].mInstrumentId;
}

void BaseController::SetParamMapping(uint32_t id, const MappingTools::PotardMappingVariant& mapping)
{
    if (id == ParamIds::kInvalid)
        return;
    // The cast gives null both for a missing parameter and for one that is no VstParam; the choice
    // is still stored below if a descriptor exists.
    if (auto* parameter = dynamic_cast<VstParam*>(FindCurrentParameter(id)))
        parameter->SetMapping(mapping);
    // The descriptor is every instance's: this instance keeps its own choice beside it.
    if (FindPartDescriptor(id) != nullptr)
        mParamMetadata.SetMapping(InstrumentOfPart(id), id, mapping);
}

void BaseController::SetParamUnits(uint32_t id, const std::string& units)
{
    if (id == ParamIds::kInvalid)
        return;
    BaseParameter* parameter = FindCurrentParameter(id);
    // Compared before SetUnit runs; afterwards the two would be equal and the host would not hear
    // of the change.
    const bool changed = parameter != nullptr && parameter->GetUnit() != units;
    if (parameter != nullptr)
        parameter->SetUnit(units);
    if (FindPartDescriptor(id) != nullptr)
        mParamMetadata.SetUnit(InstrumentOfPart(id), id, units);
    // The host shows its parameter's units from the information it read with the title.
    if (changed)
        AnnounceNewTitles(id);
}

// Returns a reference, either to this instance's stored mapping or to the one in the descriptor,
// so nothing is copied here.
const MappingTools::PotardMappingVariant& BaseController::GetParamMapping(uint32_t id) const
{
    const MappingTools::PotardMappingVariant* own = mParamMetadata.FindMapping(InstrumentOfPart(id), id);
    return own != nullptr ? *own : GetParamDescriptor(id).mMapping;
}

std::string BaseController::GetParamUnit(uint32_t id) const
{
    const std::string* own = mParamMetadata.FindUnit(InstrumentOfPart(id), id);
    return own != nullptr ? *own : GetParamDescriptor(id).mUnit;
}

bool BaseController::ParamNameExists(const std::string& name, uint32_t instrumentId) const
{
    return CSingleton<InstrumentParamDescArray>::GetInstance()->GetParamIdFromName(instrumentId, name).has_value();
}

// False can mean an unknown name, an instrument without descriptors or a flag that is not set. The
// default is written before the flag is tested, so it can arrive together with a false answer; it
// stays untouched when the lookup fails or the default is no float.
bool BaseController::TestParamFlagByName(const std::string& name, uint64_t flag, float* defaultValue,
                                         uint32_t instrumentId) const
{
    const auto& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const auto id = table.GetParamIdFromName(instrumentId, name);
    if (!id)
        return false;
    const ParameterDescriptors* descriptors = table.Find(instrumentId);
    if (descriptors == nullptr)
        return false;
    const uint32_t part = ParamIds::GetPart(*id);
    if (part >= static_cast<uint32_t>(kSlotCount))
        LogOutOfRangePart(*id, part);
    const ParameterDescriptor& descriptor = part < static_cast<uint32_t>(kSlotCount)
                                                ? descriptors->GetDescriptor(DescriptorIndex(*id))
                                                : descriptors->GetDefaultDescriptor();
    if (defaultValue != nullptr && descriptor.mDefaultValue.IsFloat())
        *defaultValue = descriptor.mDefaultValue.GetFloat();
    // The macro-change flag overrides the preset flag: a descriptor with both bits answers false
    // for kSavedInPreset, yet is still tested normally for the other flags.
    if (flag == ParamFlags::kSavedInPreset && descriptor.HasFlag(ParamFlags::kSavedInPresetOnMacroChange))
        return false;
    return descriptor.HasFlag(flag);
}

// Set defaultValue before the call: an unknown name or a default that is no float leaves it as it
// was.
bool BaseController::IsOptimizedSaveParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return TestParamFlagByName(name, ParamFlags::kOptimizedSave, &defaultValue, instrumentId);
}

bool BaseController::IsSavedInStateParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return TestParamFlagByName(name, ParamFlags::kSavedInState, &defaultValue, instrumentId);
}

bool BaseController::IsSavedInPresetParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return TestParamFlagByName(name, ParamFlags::kSavedInPreset, &defaultValue, instrumentId);
}

bool BaseController::IsResetOnLoadParam(const std::string& name, uint32_t instrumentId) const
{
    return TestParamFlagByName(name, ParamFlags::kResetOnLoad, nullptr, instrumentId);
}

} // namespace Ondrel::WrapperLib
