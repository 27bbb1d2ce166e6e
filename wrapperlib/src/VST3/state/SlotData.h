#pragma once

#include "SlotRecord.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

class ParamListenerTable;

// The lookup context of one slot: its record, the host parameter list of its
// slot table, the listener registry, and where the record sits.
struct SlotData {
    SlotRecord& mSlot;
    Steinberg::Vst::ParameterContainer& mVstParameters;
    ParamListenerTable* listenerRegistry = nullptr;
    int32_t mSlotId = 0;
    int32_t mSlotTable = 0;
};

class ParamInterface;

// The parameter object of id in a slot context: an internal id indexes the
// slot's internal list, a host id of part 0 the host container, any other the
// slot's own host list. Null when there is none, or when the id's part is not the slot's.
ParamInterface* FindParamInSlot(SlotData& slotData, uint32_t id);

} // namespace Ondrel::WrapperLib
