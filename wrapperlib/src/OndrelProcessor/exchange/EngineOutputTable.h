#pragma once

#include "Params/ParamValue.h"

#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

// One engine-listener parameter whose value the engine reports back.
struct EngineOutputEntry {
    uint32_t mParamId = 0;     // id within the part (bit 31 for an internal parameter)
    uint32_t mEngineIndex = 0;
    ParamValue mValue;
    int32_t mValueCount = 0;   // the engine's discrete values, 0 when continuous
    uint64_t mDigest = 0;      // of a data value's bytes, to see a change
};

// The values the engine reports for one part's engine-listener parameters.
struct EngineOutputTable {
    std::vector<EngineOutputEntry> mSavedEntries;   // refreshed every time
    std::vector<EngineOutputEntry> mUnsavedEntries; // refreshed when the controller asks
    int32_t mProcessorId = -1;
    bool mRebuilt = true; // not refreshed since it was filled: its first refresh counts as a change
};

} // namespace Ondrel::WrapperLib
