/*
 * Default answers for mapping and unit, both read from the descriptor that the implementing
 * manager returns for the id.
 */
#include "Params/IParamManager.h"

#include "Params/ParameterDescriptor.h"

namespace Ondrel::WrapperLib {

const MappingTools::PotardMappingVariant& IParamManager::GetParamMapping(uint32_t id) const
{
    return GetParamDescriptor(id).mMapping;
}

std::string IParamManager::GetParamUnit(uint32_t id) const
{
    return GetParamDescriptor(id).mUnit;
}

} // namespace Ondrel::WrapperLib
