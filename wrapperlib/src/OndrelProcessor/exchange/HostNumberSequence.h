#pragma once

#include "Midi/MidiRPN.h"

#include <array>
#include <cstdint>

namespace Ondrel::WrapperLib {

// The RPN and NRPN controllers (98 to 101 select a number, 6 and 38 carry its data) that a host gives
// slot 0's helpers in one block, fed to one RPN collector in the order they sound: by sample offset,
// and at one offset the number selections before the data (a host that hands the processor only the
// last value of each helper puts them all at offset 0, in the order of its parameters). The point
// that completes a message is taken by it; every other point is an ordinary controller value.
// Audio side: fixed room, neither allocates nor locks.
class HostNumberSequence {
public:
    static constexpr uint32_t kCapacity = 256;

    struct Point {
        int32_t mOffset = 0;
        uint16_t mController = 0;
        uint16_t mChannel = 0;
        double mValue = 0.0; // the helper's normalised value
        int32_t mQueue = 0;  // where the point sits in the host's changes
        int32_t mPoint = 0;
        bool mTaken = false;
        JuceOndrelLib::RpnMessage mMessage; // what the point completed, when taken
    };

    // Forgets the last block's points (the collector keeps a partial message across blocks).
    void Clear() { mCount = 0; }
    // False when the block holds more points than there is room for (the rest stay ordinary values).
    bool Add(const Point& point);
    // Feeds the points in order; the point that completes a message is taken and keeps it.
    void Run();
    // Each taken point of a queue of the host's changes, with its message.
    template <typename Take>
    void ForEachTaken(int32_t queue, Take&& take) const
    {
        for (uint32_t index = 0; index < mCount; ++index)
            if (mPoints[index].mTaken && mPoints[index].mQueue == queue)
                take(mPoints[index]);
    }
    bool IsTaken(int32_t queue, int32_t point) const;
    bool Empty() const { return mCount == 0; }

private:
    void Sort();

    JuceOndrelLib::MidiRPN mCollector;
    std::array<Point, kCapacity> mPoints{};
    uint32_t mCount = 0;
};

} // namespace Ondrel::WrapperLib
