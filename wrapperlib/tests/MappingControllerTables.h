// Mapping tables written by hand into a running controller's manager: the
// instrument itself declares no mappings.
#pragma once

#include "Mapping/ParamMappingMgr.h"

#include <cstdint>

namespace MappingControllerTesting {

// Makes source a direct mapping source of slot's tables, its one destination held by
// modelParam (a four-byte data parameter of the controller), in a family of absolute
// destinations. family must outlive the controller.
inline Ondrel::WrapperLib::MappedParameterModel& MapAsDirectSource(Ondrel::WrapperLib::ParamMappingMgr& manager,
                                                                    Ondrel::WrapperLib::MappingFamily& family,
                                                                    uint32_t slot, int32_t source, int32_t modelParam)
{
    family.mName = "Direct";
    family.mDestSlot = -2;
    Ondrel::WrapperLib::MappingSlotData& record = manager.GetSlot(slot);
    record.mMappables[source] = {&family, "Direct", "Direct1", 1, static_cast<int32_t>(slot)};
    Ondrel::WrapperLib::MappedParameterModel& model = record.mModels[family.mName];
    model.mModelParamIds = {modelParam};
    model.mSourceIds = {source};
    model.mDestinationIds = {-1};
    return model;
}

} // namespace MappingControllerTesting
