/*
 * Resolves a parameter id within one slot by decoding its part, its index and its internal mark,
 * and answers null when the decoded index is out of range.
 */
#include "SlotData.h"

#include "Params/ParamIds.h"
#include "VST3/parameters/HostParameterLookup.h"

namespace Ondrel::WrapperLib {

ParamInterface* FindParamInSlot(SlotData& slotData, uint32_t id)
{
    // An id of another part names no parameter of this slot.
    if (id == ParamIds::kInvalid || ParamIds::GetPart(id) != static_cast<uint32_t>(slotData.mSlotId))
        return nullptr;
    const uint32_t index = ParamIds::GetIndex(id);
    SlotRecord& record = slotData.mSlot;
    // The pointer refers to an element of the vector itself, so it goes stale when that vector
    // reallocates.
    if (ParamIds::IsInternal(id))
        return index < record.mInternalParameters.size() ? &record.mInternalParameters[index] : nullptr;
    if (slotData.mSlotId != 0)
        return index < record.mSlotHostParameters.size() ? record.mSlotHostParameters[index].get() : nullptr;
    return FindHostParameter(slotData.mVstParameters, id);
}

} // namespace Ondrel::WrapperLib
