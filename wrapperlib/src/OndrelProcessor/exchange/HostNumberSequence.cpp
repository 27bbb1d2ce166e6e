/*
 * Sorts one block's points, feeds them to the RPN collector and marks the ones that complete a
 * message. Add gathers the points, then a single Run sorts and feeds them; the taken marks hold
 * only after it. A second Run without Clear would feed the collector the same points again.
 */
#include "HostNumberSequence.h"

namespace Ondrel::WrapperLib {

namespace {

bool SelectsNumber(uint16_t controller)
{
    return controller == JuceOndrelLib::MidiRPN::kNrpnLsb || controller == JuceOndrelLib::MidiRPN::kNrpnMsb ||
           controller == JuceOndrelLib::MidiRPN::kRpnLsb || controller == JuceOndrelLib::MidiRPN::kRpnMsb;
}

bool Before(const HostNumberSequence::Point& a, const HostNumberSequence::Point& b)
{
    if (a.mOffset != b.mOffset)
        return a.mOffset < b.mOffset;
    // At one offset, 6, 99, 98 become 99, 98, 6, so the data finds its number selected. Two of a
    // kind compare false both ways.
    return SelectsNumber(a.mController) && !SelectsNumber(b.mController);
}

} // namespace

bool HostNumberSequence::Add(const Point& point)
{
    if (mCount >= kCapacity)
        return false;
    mPoints[mCount] = point;
    mPoints[mCount].mTaken = false;
    ++mCount;
    return true;
}

// Inserts in place, since std::stable_sort may allocate.
void HostNumberSequence::Sort()
{
    // Stable: points that sound together keep the host's order.
    for (uint32_t index = 1; index < mCount; ++index) {
        const Point moved = mPoints[index];
        uint32_t place = index;
        for (; place > 0 && Before(moved, mPoints[place - 1]); --place)
            mPoints[place] = mPoints[place - 1];
        mPoints[place] = moved;
    }
}

void HostNumberSequence::Run()
{
    Sort();
    for (uint32_t index = 0; index < mCount; ++index) {
        Point& point = mPoints[index];
        // Rounds to the nearest MIDI step: 0.5 gives 63.5 + 0.5, so 64, and 1.0 gives 127.
        const auto byte = static_cast<uint8_t>(point.mValue * 127.0 + 0.5);
        if (const auto message = mCollector.ProcessCC(point.mController, byte, point.mChannel)) {
            point.mTaken = true;
            point.mMessage = *message;
        }
    }
}

bool HostNumberSequence::IsTaken(int32_t queue, int32_t point) const
{
    for (uint32_t index = 0; index < mCount; ++index)
        if (mPoints[index].mQueue == queue && mPoints[index].mPoint == point)
            return mPoints[index].mTaken;
    return false;
}

} // namespace Ondrel::WrapperLib
