// The manager's reactions to the parameters it listens to.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

constexpr uint32_t kTagHost = 0;
constexpr uint32_t kTagEngine = 3;
constexpr uint32_t kTagHardware = 5;
constexpr uint32_t kTagSingleShot = 10;
constexpr uint32_t kTagEdit = 11;

// A stored destination, held as data or inline; -1 when the value holds none.
int32_t StoredDestinationOf(const ParamValue& value)
{
    int32_t stored = -1;
    if (value.GetSize() >= sizeof(stored) && value.GetData() != nullptr)
        std::memcpy(&stored, value.GetData(), sizeof(stored));
    return stored;
}

} // namespace

void ParamMappingMgr::OnOtherParamChanged(uint32_t id, const ParamValue& value, uint32_t source)
{
    // A mapped destination set directly keeps the value it was given: its base absorbs the contributions.
    if (value.IsFloat()
        && (source == kTagHost || source >= kTagEdit || source == kTagEngine || source == kTagHardware
            || source == kTagSingleShot || IsUndoApplying()))
        ApplyDestinationTotal(static_cast<int32_t>(source), static_cast<int32_t>(id), value.GetFloat());
    OnModelParamChanged(id, value);
}

void ParamMappingMgr::OnModelParamChanged(uint32_t id, const ParamValue& value)
{
    for (const MappingSlotData& record : mSlots) {
        const auto found = record.mModelParamRefs.find(static_cast<int32_t>(id));
        if (found == record.mModelParamRefs.end())
            continue;
        const ModelParamRef& ref = found->second;
        if (ref.mSlot < 0 || ref.mSlot >= static_cast<int32_t>(kSlotCount))
            continue;
        MappedParameterModel& model = mSlots[static_cast<std::size_t>(ref.mSlot)].mModels[ref.mModelName];
        int32_t destination = StoredDestinationOf(value);
        if (destination != -1 && ref.mDestSlot != -2)
            destination += ref.mDestSlot * static_cast<int32_t>(ParamIds::kPartStride);
        if (ref.mIndex < model.mDestinationIds.size() && model.mDestinationIds[ref.mIndex] != destination) {
            model.mDestinationIds[ref.mIndex] = destination;
            MarkMappingsChanged();
        }
    }
}

} // namespace Ondrel::WrapperLib
