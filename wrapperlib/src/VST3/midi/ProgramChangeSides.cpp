#include "ProgramChangeSides.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

bool ProgramChangeSides::Take(int channel, float value, Side side)
{
    if (channel < 0 || channel >= kChannels)
        return true;
    Channel& kept = mChannels[static_cast<size_t>(channel)];
    const auto first = kept.mApplied.begin();
    const auto end = first + kept.mCount;
    const auto copy =
        std::find_if(first, end, [&](const Applied& applied) { return applied.mSide != side && applied.mValue == value; });
    if (copy != end) {
        // The other way's values up to this one have had their copy, or will never get one.
        std::copy(copy + 1, end, first);
        kept.mCount -= static_cast<int>(copy - first) + 1;
        return false;
    }
    if (kept.mCount == kKept) {
        std::copy(first + 1, end, first);
        --kept.mCount;
    }
    kept.mApplied[static_cast<size_t>(kept.mCount++)] = Applied{value, side};
    return true;
}

} // namespace Ondrel::WrapperLib
