/*
 * Maps the knob to a ratio, with a reciprocal lower half and a linear upper half meeting at 1.
 * Positions equally far from the centre give reciprocal ratios: with a = 4, 0.25 gives 0.4 and
 * 0.75 gives 2.5.
 */
#include "HarmonicMapping.h"

#include "MappingVectorMath.h"

namespace Ondrel::MappingTools {

float HarmonicMapping::Map(float position) const
{
    const float a = mRatio;
    if (position < 0.5f)
        return 1.0f / (position * 2.0f * (1.0f - a) + a);
    if (position > 0.5f)
        return (2.0f * position - 1.0f) * (a - 1.0f) + 1.0f;
    return 1.0f;
}

float HarmonicMapping::Unmap(float value) const
{
    const float a = mRatio;
    if (value < 1.0f)
        return (1.0f / value - a) / (2.0f - 2.0f * a);
    if (value > 1.0f)
        return (value - 1.0f) / (2.0f * a - 2.0f) + 0.5f;
    // Returned without dividing, since a ratio of 1 makes both divisors above 0.
    return 0.5f;
}

void HarmonicMapping::MapBlock(float* values, unsigned count) const
{
    using VectorMath::Float4;
    VectorMath::MapGroupsOfFour(values, count, [a = mRatio](Float4 x) {
        const Float4 below = 1.0f / (x * 2.0f * (1.0f - a) + a);
        const Float4 above = (2.0f * x - 1.0f) * (a - 1.0f) + 1.0f;
        // At exactly 0.5 the upper formula already gives 1, so no third case is needed.
        return x < 0.5f ? below : above;
    });
}

} // namespace Ondrel::MappingTools
