#pragma once

#include <algorithm>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Gathers the elements for which `moved` holds into one block right after
// the last other element at or before `target` (-1: the front), keeping the
// order inside the block and among the others. The caller checks that
// -1 <= target < size.
template <typename T, typename Moved>
void MoveToPosition(std::vector<T>& list, int target, Moved moved)
{
    const auto split = list.begin() + (target + 1);
    std::stable_partition(split, list.end(), moved);
    if (target >= 0)
        std::stable_partition(list.begin(), split, [&moved](const T& element) { return !moved(element); });
}

} // namespace Ondrel::JuceOndrelLib
