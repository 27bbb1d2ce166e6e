#include "TablePotardMapping.h"

#include "MappingVectorMath.h"
#include "TableInterpolation.h"

#include <stdexcept>

namespace Ondrel::MappingTools {

TablePotardMapping::TablePotardMapping(std::vector<float> values) : mValues(std::move(values))
{
    if (mValues.empty())
        throw std::invalid_argument("TablePotardMapping: empty table.");
    for (std::size_t i = 1; i < mValues.size(); ++i) {
        if (!(mValues[i] > mValues[i - 1]))
            throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
    }
    // Interpolation at position 1 reads a neighbour past the last value.
    mValues.push_back(mValues.back());
}

float TablePotardMapping::Map(float position) const
{
    return TableInterpolation::Map(mValues.data(), Count(), position);
}

float TablePotardMapping::Unmap(float value) const
{
    const std::size_t count = Count();
    if (count < 2)
        return 0.0f;
    return TableInterpolation::Unmap(mValues.data(), count, value, 1.0f / static_cast<float>(count - 1));
}

void TablePotardMapping::MapBlock(float* values, unsigned count) const
{
    using VectorMath::Float4;
    using VectorMath::Int4;
    const float* table = mValues.data();
    const int lastIndex = static_cast<int>(Count()) - 1;
    const float steps = static_cast<float>(lastIndex);
    VectorMath::MapGroupsOfFour(values, count, [=](Float4 x) {
        // Clamped to [0, 1] (NaN to 0) so that every index stays in the table.
        x = x > 0.0f ? x : VectorMath::Splat(0.0f);
        x = x < 1.0f ? x : VectorMath::Splat(1.0f);
        const Float4 scaled = x * steps;
        const Int4 index = __builtin_convertvector(scaled, Int4);
        const Float4 fraction = scaled - __builtin_convertvector(index, Float4);
        Float4 low, high;
        for (int lane = 0; lane < 4; ++lane) {
            const int i = index[lane] < lastIndex ? index[lane] : lastIndex;
            low[lane] = table[i];
            high[lane] = table[i + 1];
        }
        return low + (high - low) * fraction;
    });
}

} // namespace Ondrel::MappingTools
