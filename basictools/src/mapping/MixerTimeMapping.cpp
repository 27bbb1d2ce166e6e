/*
 * Converts between knob position and mixer time by passing a fixed rising table to
 * TableInterpolation.
 */
#include "MixerTimeMapping.h"

#include "TableInterpolation.h"

#include <iterator>

namespace Ondrel::MappingTools {
namespace {

constexpr float kPoints[] = {
    0.0f,          0.00140653912f, 0.00419494137f, 0.00858729146f, 0.0192227028f,
    0.0384207293f, 0.0917951912f,  0.28584823f,    0.552621841f,   1.0f,
};

} // namespace

float MixerTimeMapping::Map(float position) const
{
    return TableInterpolation::Map(kPoints, std::size(kPoints), position);
}

float MixerTimeMapping::Unmap(float value) const
{
    // The step is 1 / (10 - 1), tied to the table's length; adding a point changes it.
    return TableInterpolation::Unmap(kPoints, std::size(kPoints), value, 0.111111112f);
}

} // namespace Ondrel::MappingTools
