/*
 * Computes a normalised exponential curve and its logarithmic inverse, from a curvature and a
 * scale fixed at construction.
 */
#include "ExponentialPotardMapping.h"

#include "MappingVectorMath.h"

#include <cmath>

namespace Ondrel::MappingTools {

// The scale brings Map(1) to 1. Curvature must not be 0, as e^0 - 1 would make the divisor 0.
ExponentialPotardMapping::ExponentialPotardMapping(float curvature)
    : mCurvature(curvature), mScale(1.0f / (std::exp(curvature) - 1.0f))
{
}

float ExponentialPotardMapping::Map(float position) const
{
    return (std::exp(mCurvature * position) - 1.0f) * mScale;
}

float ExponentialPotardMapping::Unmap(float value) const
{
    // Dividing by the scale and adding 1 recovers e^(k x).
    return std::log(value / mScale + 1.0f) / mCurvature;
}

void ExponentialPotardMapping::MapBlock(float* values, unsigned count) const
{
    VectorMath::MapGroupsOfFour(values, count, [k = mCurvature, s = mScale](VectorMath::Float4 x) {
        return (VectorMath::Exp(k * x) - 1.0f) * s;
    });
}

} // namespace Ondrel::MappingTools
