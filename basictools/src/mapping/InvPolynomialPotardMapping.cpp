/*
 * Evaluates a mirrored power curve, singly or in groups of four.
 */
#include "InvPolynomialPotardMapping.h"

#include "MappingVectorMath.h"

#include <cmath>

namespace Ondrel::MappingTools {

float InvPolynomialPotardMapping::Map(float position) const
{
    return 1.0f - std::pow(1.0f - position, mOrder);
}

float InvPolynomialPotardMapping::Unmap(float value) const
{
    // The reciprocal order undoes Map: order 2 takes 0.5 to 0.75, and 1 - sqrt(0.25) returns 0.5.
    return 1.0f - std::pow(1.0f - value, 1.0f / mOrder);
}

void InvPolynomialPotardMapping::MapBlock(float* values, unsigned count) const
{
    VectorMath::MapGroupsOfFour(values, count, [order = mOrder](VectorMath::Float4 x) {
        // At x = 1 the base is 0, for which Pow gives 0.
        return 1.0f - VectorMath::Pow(1.0f - x, order);
    });
}

} // namespace Ondrel::MappingTools
