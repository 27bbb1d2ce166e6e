#pragma once

// The x range a point of a row kept in x order may take: between its
// neighbours; the first pinned to 0 and the last to right when fixed (an only
// point stays at 0). xOf(i) gives point i's x in the same frame as right.
#include <algorithm>

namespace Ondrel::JuceOndrelLib {

struct NeighbourXRange {
    int low = 0;
    int high = 0;

    template <class XOf>
    static NeighbourXRange Of(int index, int count, bool firstFixed, bool lastFixed, int right, XOf xOf)
    {
        NeighbourXRange range{0, right};
        if (index == 0) {
            range.high = firstFixed || count < 2 ? 0 : xOf(1);
        } else if (index == count - 1) {
            range.low = lastFixed ? right : xOf(index - 1);
        } else {
            range.low = xOf(index - 1);
            range.high = xOf(index + 1);
        }
        return range;
    }

    // The upper bound wins when the neighbours have crossed.
    int Clamp(int x) const { return std::min(std::max(x, low), high); }
};

} // namespace Ondrel::JuceOndrelLib
