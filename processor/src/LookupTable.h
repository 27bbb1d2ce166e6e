#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// A sampled function over [minimum, maximum], read with clamping at both ends
// and linear interpolation in between. `entries` holds count + 1 values: the
// last one is a guard that the top interval interpolates towards (the table's
// wrap-around value for periodic tables, else a copy of the last entry).
struct LookupTable {
    const float* entries = nullptr;
    int64_t count = 0;
    int64_t countMinusOne = 0;
    int64_t halfCount = 0;
    float scale = 0.0f;  // count / (maximum - minimum)
    float offset = 0.0f; // -count * minimum / (maximum - minimum)
    float minimum = 0.0f;
    float maximum = 0.0f;
    int64_t owned = 0; // 1 when the holder built (and frees) its own copy of the entries

    static LookupTable Describe(const float* entries, int64_t count, float minimum, float maximum)
    {
        LookupTable table;
        table.entries = entries;
        table.count = count;
        table.countMinusOne = count - 1;
        table.halfCount = count / 2;
        const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
        table.scale = static_cast<float>(static_cast<double>(count) / span);
        table.offset = static_cast<float>(-static_cast<double>(count) * minimum / span);
        table.minimum = minimum;
        table.maximum = maximum;
        return table;
    }

    float Read(float x) const
    {
        if (!(x > minimum)) // also catches NaN
            return entries[0];
        if (x >= maximum)
            return entries[countMinusOne];
        const float position = x * scale + offset;
        const int64_t index = static_cast<int64_t>(position);
        if (index >= count) // rounding just below the maximum
            return entries[countMinusOne];
        const float fraction = position - static_cast<float>(index);
        return (1.0f - fraction) * entries[index] + fraction * entries[index + 1];
    }
};

} // namespace Ondrel::Processor
