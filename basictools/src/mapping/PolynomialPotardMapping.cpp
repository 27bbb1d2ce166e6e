#include "PolynomialPotardMapping.h"

#include "MappingVectorMath.h"

#include <cmath>

namespace Ondrel::MappingTools {

float PolynomialPotardMapping::Map(float position) const
{
    return std::pow(position, mOrder);
}

float PolynomialPotardMapping::Unmap(float value) const
{
    return std::pow(value, 1.0f / mOrder);
}

void PolynomialPotardMapping::MapBlock(float* values, unsigned count) const
{
    VectorMath::MapGroupsOfFour(values, count, [order = mOrder](VectorMath::Float4 x) {
        return VectorMath::Pow(x, order);
    });
}

} // namespace Ondrel::MappingTools
