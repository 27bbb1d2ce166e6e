/*
 * Converts between knob position and envelope time through a fixed table, handing both directions
 * to TableInterpolation with the same points.
 */
#include "EnveloppeTimeMapping.h"

#include "TableInterpolation.h"

#include <iterator>

namespace Ondrel::MappingTools {
namespace {

// Strictly rising from 0 to 1, so a value has one position; position 0.5 is point 10,
// 0.0378354043.
constexpr float kPoints[] = {
    0.0f,          0.000275075639f, 0.00105028879f, 0.00217559841f, 0.00355097651f, 0.0055015129f,
    0.00807722099f, 0.0119282799f,  0.017554827f,   0.0256820619f,  0.0378354043f,  0.0495386235f,
    0.0779714435f, 0.0922503695f,   0.150191307f,   0.197279245f,   0.298081964f,   0.379829466f,
    0.533371687f,  0.685788572f,    1.0f,
};

} // namespace

float EnveloppeTimeMapping::Map(float position) const
{
    return TableInterpolation::Map(kPoints, std::size(kPoints), position);
}

float EnveloppeTimeMapping::Unmap(float value) const
{
    // The step is 1 / (21 - 1) and must change with the number of points.
    return TableInterpolation::Unmap(kPoints, std::size(kPoints), value, 0.05f);
}

} // namespace Ondrel::MappingTools
