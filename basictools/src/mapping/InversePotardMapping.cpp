/*
 * Interpolates linearly between the reciprocals of the bounds, then expresses the result as a
 * fraction of the range. The constructor checks the bounds that both directions divide by.
 */
#include "InversePotardMapping.h"

#include "log/CException.h"

namespace Ondrel::MappingTools {

InversePotardMapping::InversePotardMapping(float minimum, float maximum)
    : mMinimum(minimum), mInverseMaximum(1.0f / maximum), mMaximum(maximum), mInverseMinimum(1.0f / minimum)
{
    // A NaN bound fails both tests and is refused too.
    const bool bothPositive = minimum > 0.0f && maximum > 0.0f;
    const bool bothNegative = minimum < 0.0f && maximum < 0.0f;
    if (!bothPositive && !bothNegative)
        throw CException("Inverse Mapping range should not cross 0 value", __FILE__, __LINE__);
    // Equal bounds would make the range, a divisor in Map, 0.
    if (!(minimum < maximum))
        throw CException("Max value must be bigger than min value", __FILE__, __LINE__);
}

float InversePotardMapping::Map(float position) const
{
    const float value = 1.0f / (mInverseMaximum + (mInverseMinimum - mInverseMaximum) * position);
    // With bounds 1 and 4, position 0.5 gives 1 / 0.625 = 1.6, hence 0.2.
    return (value - mMinimum) / (mMaximum - mMinimum);
}

float InversePotardMapping::Unmap(float value) const
{
    const float inverse = 1.0f / (mMinimum + (mMaximum - mMinimum) * value);
    return (inverse - mInverseMaximum) / (mInverseMinimum - mInverseMaximum);
}

} // namespace Ondrel::MappingTools
