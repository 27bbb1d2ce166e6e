#include "TableInterpolation.h"

#include <algorithm>

namespace Ondrel::MappingTools::TableInterpolation {

float Map(const float* points, std::size_t count, float position)
{
    if (!(position > 0.0f)) // NaN included
        return points[0];
    if (position >= 1.0f)
        return points[count - 1];
    const float scaled = position * static_cast<float>(count - 1);
    const std::size_t index = static_cast<std::size_t>(scaled);
    if (index + 1 >= count)
        return points[count - 1];
    const float fraction = scaled - static_cast<float>(index);
    return points[index] + (points[index + 1] - points[index]) * fraction;
}

float Unmap(const float* points, std::size_t count, float value, float step)
{
    if (count < 2 || !(value > points[0]))
        return 0.0f;
    if (value >= points[count - 1])
        return 1.0f;
    // First point at or above the value: the segment ends there.
    const std::size_t end = static_cast<std::size_t>(std::lower_bound(points + 1, points + count, value) - points);
    const float low = points[end - 1];
    const float high = points[end];
    return (static_cast<float>(end - 1) + (value - low) / (high - low)) * step;
}

} // namespace Ondrel::MappingTools::TableInterpolation
