/*
 * Maps through two straight segments, the first three quarters of travel covering values up to the
 * knee.
 */
#include "KneeLinearPotardMapping.h"

#include <algorithm>

namespace Ondrel::MappingTools {

float KneeLinearPotardMapping::Map(float position) const
{
    if (position < 0.75f)
        return position * 1.33333337f * mKnee;
    return (4.0f * position - 3.0f) * (1.0f - mKnee) + mKnee;
}

float KneeLinearPotardMapping::Unmap(float value) const
{
    const float position =
        value < mKnee ? value * 0.75f / mKnee : (value - mKnee) * 0.25f / (1.0f - mKnee) + 0.75f;
    // Values outside 0..1 extend a segment past the knob's travel, hence the clamp.
    return std::clamp(position, 0.0f, 1.0f);
}

} // namespace Ondrel::MappingTools
