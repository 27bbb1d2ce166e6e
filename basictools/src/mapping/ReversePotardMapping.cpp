#include "ReversePotardMapping.h"

#include "MappingVectorMath.h"

namespace Ondrel::MappingTools {

float ReversePotardMapping::Map(float position) const
{
    return 1.0f - position;
}

float ReversePotardMapping::Unmap(float value) const
{
    return 1.0f - value;
}

void ReversePotardMapping::MapBlock(float* values, unsigned count) const
{
    VectorMath::MapGroupsOfFour(values, count, [](VectorMath::Float4 x) { return 1.0f - x; });
}

} // namespace Ondrel::MappingTools
