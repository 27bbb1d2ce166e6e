#include "LinearPotardMapping.h"

namespace Ondrel::MappingTools {

float LinearPotardMapping::Map(float position) const
{
    return position;
}

float LinearPotardMapping::Unmap(float value) const
{
    return value;
}

void LinearPotardMapping::MapBlock(float*, unsigned) const
{
    // The identity leaves the values as they are.
}

} // namespace Ondrel::MappingTools
