#pragma once

#include "VST3/SlotRecord.h"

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

} // namespace Ondrel::WrapperLib
