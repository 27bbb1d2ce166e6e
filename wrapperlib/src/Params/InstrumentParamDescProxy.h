#pragma once

#include "Params/ParameterDescriptor.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

class InstrumentParamDescArray;

// A controller's way into the process-wide descriptor table: registers its
// instrument, knows its number of parts and answers with a fallback record
// where callers need one instead of a failure.
class InstrumentParamDescProxy {
public:
    // Registers instrumentId in the process-wide table.
    InstrumentParamDescProxy(uint32_t slotCount, uint32_t instrumentId);
    // The same with another table (tests).
    InstrumentParamDescProxy(uint32_t slotCount, uint32_t instrumentId, InstrumentParamDescArray& table);

    // The proxy's default record when the instrument is not registered.
    const ParameterDescriptor& GetDescriptor(uint32_t instrumentId, uint32_t id) const;
    // False when index is below the VST (vst) or internal record count;
    // otherwise logs and answers true. An unregistered instrument throws std::out_of_range.
    bool IsParamIndexOutOfRange(uint32_t instrumentId, uint32_t index, bool vst) const;
    // slot is always written; false (with a log) when it is not one of this controller's parts.
    bool GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const;
    // The id in part that is bound to engineIndex; false (id 0xFFFFFFFF when
    // the binding is stale) when there is none.
    bool GetParamIdFromEngineIndex(uint32_t instrumentId, uint32_t part, uint32_t engineIndex, uint32_t& id) const;

    uint32_t GetSlotCount() const { return mSlotNb; }

private:
    InstrumentParamDescArray& mTable;
    uint32_t mSlotNb;
    ParameterDescriptor mDefaultDescriptor;
};

} // namespace Ondrel::WrapperLib
