#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// The queue of note events between two rendered blocks, drained at the start
// of each block. A positive note is a note-on, -n a note-off of n, -1 all
// notes off. When the ring fills up, note-ons are refused first so that
// releases always find room; a release that still finds no room turns the
// newest pending entry into all-notes-off, so that no note can hang.
class NoteRing {
public:
    static constexpr int64_t kCapacity = 1024;
    static constexpr int64_t kReleaseReserve = 256; // slots only releases may use

    struct Entry {
        int64_t note = -1;
        int64_t velocity = 0;
    };

    void Clear();
    // False when the entry was refused (a note-on in a nearly full ring).
    bool Push(int64_t note, int64_t velocity);
    bool Pop(Entry& entry);
    int64_t Pending() const { return mWriteIndex - mReadIndex; }
    bool Empty() const { return mWriteIndex == mReadIndex; }

private:
    Entry mEntries[kCapacity];
    int64_t mWriteIndex = 0; // monotonic; slot = index % capacity
    int64_t mReadIndex = 0;
};

} // namespace Ondrel::Processor
