/*
 * Bends the knob travel exponentially away from the centre, using the curvature and scale kept by
 * the base class. Map and Unmap pick a half by comparing with 0.5, which both leave fixed, so each
 * undoes the other.
 */
#include "BipolarExpPotardMapping.h"

#include "MappingVectorMath.h"

#include <cmath>

namespace Ondrel::MappingTools {

float BipolarExpPotardMapping::Map(float position) const
{
    // Each side covers half the output: with scale 1 / (e^k - 1), position 1 rises by 0.5 to reach
    // 1.
    const float half = 0.5f * mScale;
    if (position > 0.5f)
        return 0.5f + half * (std::exp(mCurvature * (2.0f * position - 1.0f)) - 1.0f);
    return 0.5f + half * (1.0f - std::exp(mCurvature * (1.0f - 2.0f * position)));
}

float BipolarExpPotardMapping::Unmap(float value) const
{
    if (value > 0.5f)
        return 0.5f + 0.5f * std::log((2.0f * value - 1.0f) / mScale + 1.0f) / mCurvature;
    return 0.5f - 0.5f * std::log((1.0f - 2.0f * value) / mScale + 1.0f) / mCurvature;
}

void BipolarExpPotardMapping::MapBlock(float* values, unsigned count) const
{
    using VectorMath::Float4;
    VectorMath::MapGroupsOfFour(values, count, [k = mCurvature, half = 0.5f * mScale](Float4 x) {
        const auto lower = x <= 0.5f;
        // Distance from the centre, 0 to 1 on either side, so one Exp call serves both halves.
        const Float4 distance = lower ? 1.0f - 2.0f * x : 2.0f * x - 1.0f;
        const Float4 rise = half * (VectorMath::Exp(k * distance) - 1.0f);
        return lower ? 0.5f - rise : 0.5f + rise;
    });
}

} // namespace Ondrel::MappingTools
