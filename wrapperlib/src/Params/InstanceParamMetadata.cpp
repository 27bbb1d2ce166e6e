/*
 * Stores an instance's mappings and units in two independent maps, so a parameter may have one
 * without the other. A null result tells the caller that nothing was set for that pair of ids.
 */
#include "Params/InstanceParamMetadata.h"

namespace Ondrel::WrapperLib {
namespace {

template <typename Map>
const typename Map::mapped_type* FindIn(const Map& map, uint32_t instrumentId, uint32_t id)
{
    const auto found = map.find({instrumentId, id});
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

void InstanceParamMetadata::SetMapping(uint32_t instrumentId, uint32_t id,
                                       const MappingTools::PotardMappingVariant& mapping)
{
    // Overwrites the record in its node, so a pointer from FindMapping stays valid but shows the
    // new mapping.
    mMappings.insert_or_assign({instrumentId, id}, mapping);
}

void InstanceParamMetadata::SetUnit(uint32_t instrumentId, uint32_t id, const std::string& unit)
{
    mUnits.insert_or_assign({instrumentId, id}, unit);
}

const MappingTools::PotardMappingVariant* InstanceParamMetadata::FindMapping(uint32_t instrumentId, uint32_t id) const
{
    return FindIn(mMappings, instrumentId, id);
}

const std::string* InstanceParamMetadata::FindUnit(uint32_t instrumentId, uint32_t id) const
{
    return FindIn(mUnits, instrumentId, id);
}

} // namespace Ondrel::WrapperLib
