// What the macro panel asks of the manager: the reserved parameters it reads and
// writes, whether a macro drives something, and its edit gestures.
#include "Mapping/ParamMappingMgr.h"

#include "Params/ParamValue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

constexpr int32_t kTagWrite = 2;

} // namespace

// Three answers: no value when the reserved parameter or its stored value is missing, false when
// the value is not a float or not above 0, true otherwise.
std::optional<bool> ParamMappingMgr::ReadMidiLearnOn() const
{
    const int32_t id = ReservedId("MIDI Assign");
    const ParamValue* value = id == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(id));
    if (value == nullptr)
        return std::nullopt;
    return value->IsFloat() && value->GetFloat() > 0.0f;
}

// The target is an id stored as a float. A missing, non-float, infinite or NaN value gives -1, the
// same answer as no target.
int32_t ParamMappingMgr::ReadMapAssignTargetParam() const
{
    const int32_t id = ReservedId("CurrentMapAssignTargetParamId");
    const ParamValue* value = id == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(id));
    if (value == nullptr || !value->IsFloat() || !std::isfinite(value->GetFloat()))
        return -1;
    // Truncated before the range test, so 41.7 gives 41 and -1.9 gives -1. The upper bound is the
    // largest float below 2^31, which keeps the cast to int32_t defined.
    const float target = std::trunc(value->GetFloat());
    // A hostile state may hold anything: outside the id range means no target.
    if (target < -1.0f || target > 2147483520.0f)
        return -1;
    return static_cast<int32_t>(target);
}

// Sends both numbers as one eight-byte data value, destination first, so a listener gets them
// together.
void ParamMappingMgr::WriteMacroAssignedRecord(int32_t destination, int32_t flag)
{
    const int32_t assigned = ReservedId("MacroAssignedParamIdChanged");
    if (assigned == -1)
        return;
    const std::array<int32_t, 2> record{destination, flag};
    WriteParamValue(kTagWrite, assigned, ParamValue::FromData(record.data(), sizeof(record)));
}

// True as soon as one model parameter of the macro holds a stored destination. An index or slot
// out of range, or a macro without a model, gives false.
bool ParamMappingMgr::MacroOfCurrentSlotHasDestination(uint64_t macroIndex) const
{
    if (mCurrentSlot >= kSlotCount || macroIndex >= mSlots[mCurrentSlot].mMacroParamIds.size())
        return false;
    const MappedParameterModel* model = FindMacroModel(mSlots[mCurrentSlot], macroIndex);
    if (model == nullptr)
        return false;
    for (int32_t modelParam : model->mModelParamIds)
        if (modelParam != -1 && ReadStoredDestination(modelParam) != -1)
            return true;
    return false;
}

void ParamMappingMgr::BeginPanelEdit(int32_t id)
{
    OpenEditGesture(id);
}

void ParamMappingMgr::EndPanelEdit(int32_t id)
{
    CloseEditGesture(id);
}

void ParamMappingMgr::MakeCurrentSlotThePresetPart()
{
    if (mPresetManager)
        mPresetManager->SetCurrentPartIndex(static_cast<int>(mCurrentSlot));
}

bool ParamMappingMgr::ShowsPartPrefixes() const
{
    const PresetData* preset = CurrentPreset();
    return preset != nullptr && PresetData::IsMultiOfTwoParts(preset->id);
}

} // namespace Ondrel::WrapperLib
