/*
 * Joins two power curves at a movable centre, with Curve serving both directions. The centre maps
 * to itself, so a value lies on the same side as its position and Unmap only needs the reciprocal
 * exponent.
 */
#include "BipolarVariableCenterInvPowPotardMapping.h"

#include "MappingVectorMath.h"

#include <cmath>

namespace Ondrel::MappingTools {

float BipolarVariableCenterInvPowPotardMapping::Curve(float x, float exponent) const
{
    const float c = mCentre;
    // The upper part is rescaled to 0..1 and mirrored: order 2 and centre 0.5 take 0.75 to 0.5 +
    // 0.5 * (1 - 0.25) = 0.875.
    if (x > c)
        return c + (1.0f - c) * (1.0f - std::pow(1.0f - (x - c) / (1.0f - c), exponent));
    return c * std::pow(x / c, exponent);
}

float BipolarVariableCenterInvPowPotardMapping::Map(float position) const
{
    return Curve(position, mOrder);
}

float BipolarVariableCenterInvPowPotardMapping::Unmap(float value) const
{
    return Curve(value, 1.0f / mOrder);
}

void BipolarVariableCenterInvPowPotardMapping::MapBlock(float* values, unsigned count) const
{
    using VectorMath::Float4;
    VectorMath::MapGroupsOfFour(values, count, [n = mOrder, c = mCentre](Float4 x) {
        const auto lower = x <= c;
        const Float4 base = lower ? x / c : 1.0f - (x - c) / (1.0f - c);
        // Choosing the base per lane first means a single Pow covers both sides.
        const Float4 power = VectorMath::Pow(base, n);
        return lower ? c * power : c + (1.0f - c) * (1.0f - power);
    });
}

} // namespace Ondrel::MappingTools
