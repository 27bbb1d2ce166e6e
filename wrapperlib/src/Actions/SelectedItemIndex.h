#pragma once

#include <cmath>
#include <cstddef>

namespace Ondrel::WrapperLib {

// The item a normalised selector value chooses among count items: value ×
// count truncated toward zero, limited to 0 .. count − 1 (so 1 is the last
// item and a not-a-number the first); 0 without items.
inline size_t SelectedItemIndex(float value, size_t count)
{
    if (count == 0)
        return 0;
    const float position = std::trunc(value * static_cast<float>(count));
    if (position >= static_cast<float>(count - 1))
        return count - 1;
    return position > 0.0f ? static_cast<size_t>(position) : 0;
}

} // namespace Ondrel::WrapperLib
