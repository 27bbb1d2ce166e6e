#pragma once

#include "text/ZeroedArray.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

// Part 0's parameters as blocks took the host's values of them: the newest value and the block that
// took it, beside the block whose applied controller value the edit controller told the host as an
// edit before the host handed it back (a report taken in the host's turn). A host that set a value
// before that block may hand it to the edit controller only after the edit (JUCE's dispatcher keeps
// what a worker thread set until its timer, and an edit from the host's own thread leaves that
// entry): such a hand-over is older than the value the host heard of since, not a set of its own.
// Audio side: NoteHostValue, NoteBlock (no allocation, no lock); message thread: the rest.
class HostSetsTaken {
public:
    static constexpr uint32_t kIds = 4096;

    HostSetsTaken();

    // A block begins (slot 0's): answers its number, counted from 1.
    uint64_t NoteBlock();
    void NoteHostValue(uint32_t id, float value);

    // The edit controller told the host of id's value applied in block (the report's edit).
    void NoteReportTold(uint32_t id, uint64_t block);
    // Whether value handed over for id is one the host set before the report last told it of a newer one.
    bool IsOlderThanReport(uint32_t id, float value) const;
    // Whether a block after block took a host value of id other than the one before it, or the same
    // one after a block without it: the host set the parameter since (a host playing an unchanged lane
    // every block sets nothing new).
    bool ChangedSince(uint32_t id, uint64_t block) const;

private:
    uint64_t mBlock = 0; // audio side
    // The host value's float bits in the low half, the block that took it in the high half.
    ZeroedArray<uint64_t> mTaken;
    // The block that took a set of the host's (a value other than the one before, or after a gap), per parameter.
    ZeroedArray<uint64_t> mChanged;
    // The block of the report told last, per parameter (message thread).
    ZeroedArray<uint64_t> mReportTold;
};

} // namespace Ondrel::WrapperLib
