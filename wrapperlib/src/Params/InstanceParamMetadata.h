#pragma once

#include "mapping/PotardMappingVariant.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Ondrel::WrapperLib {

// The knob mappings and units texts one plug-in instance gave its parameters
// at run time. The descriptors are shared by every instance of an instrument
// in the process and stay as loaded; an instance's own choices live here,
// keyed by the instrument and the parameter id, so that a part that changes
// its instrument does not inherit them. Message thread only.
class InstanceParamMetadata {
public:
    void SetMapping(uint32_t instrumentId, uint32_t id, const MappingTools::PotardMappingVariant& mapping);
    void SetUnit(uint32_t instrumentId, uint32_t id, const std::string& unit);
    // Null when the instance did not change it. The record stays valid until
    // the next change of the same parameter's mapping (it is replaced in place).
    const MappingTools::PotardMappingVariant* FindMapping(uint32_t instrumentId, uint32_t id) const;
    const std::string* FindUnit(uint32_t instrumentId, uint32_t id) const;

private:
    using Key = std::pair<uint32_t, uint32_t>;
    std::map<Key, MappingTools::PotardMappingVariant> mMappings;
    std::map<Key, std::string> mUnits;
};

} // namespace Ondrel::WrapperLib
