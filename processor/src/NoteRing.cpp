/*
 * Stores note events in a fixed ring whose indices count up and are reduced modulo the capacity,
 * so their difference is the fill level.
 */
#include "NoteRing.h"

namespace Ondrel::Processor {

void NoteRing::Clear()
{
    for (Entry& entry : mEntries)
        entry = Entry{};
    mWriteIndex = 0;
    mReadIndex = 0;
}

bool NoteRing::Push(int64_t note, int64_t velocity)
{
    const bool isNoteOn = note > 0;
    // Note-ons stop at 1024 - 256 = 768 pending entries, releases at 1024.
    const int64_t limit = isNoteOn ? kCapacity - kReleaseReserve : kCapacity;
    if (Pending() >= limit) {
        if (isNoteOn)
            return false;
        mEntries[(mWriteIndex - 1) % kCapacity] = Entry{-1, 0};
        return true;
    }
    mEntries[mWriteIndex % kCapacity] = Entry{note, velocity};
    ++mWriteIndex;
    return true;
}

bool NoteRing::Pop(Entry& entry)
{
    if (Empty())
        return false;
    entry = mEntries[mReadIndex % kCapacity];
    ++mReadIndex;
    // An empty ring restarts both indices at zero, which keeps them small.
    if (mReadIndex == mWriteIndex) {
        mReadIndex = 0;
        mWriteIndex = 0;
    }
    return true;
}

} // namespace Ondrel::Processor
