#pragma once

#include <cstddef>

// Linear interpolation through sampled curves whose points sit at equal
// position steps, shared by the fixed-table curves and the table curve.
namespace Ondrel::MappingTools::TableInterpolation {

// Position to value over count points (count >= 1); positions outside [0, 1]
// give the first or last point.
float Map(const float* points, std::size_t count, float position);

// Value to position over strictly increasing points: 0 at or below the first,
// 1 at or above the last; `step` is the position step between points.
float Unmap(const float* points, std::size_t count, float value, float step);

} // namespace Ondrel::MappingTools::TableInterpolation
