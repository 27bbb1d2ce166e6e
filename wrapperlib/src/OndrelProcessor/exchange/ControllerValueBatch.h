#pragma once

#include "OndrelProcessor/plugins/SlotQueues.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Ondrel::WrapperLib {

// The controller values the message thread takes in one run (message thread only): in the order the
// audio side passed them on, whether they came through the ring or waited beside it, each marked
// overtaken when a newer applied value of its target follows in the run, so that the parameter
// takes only its newest while every value is still learnt and stored. Counted: the value counts
// as handed over (ControllerHandOver::Taken).
class ControllerValueBatch {
public:
    struct Entry {
        HostControllerValue mValue;
        bool mCounted = false;
    };

    // Room for a full ring and every waiting controller: a run after a flood grows nothing.
    ControllerValueBatch() { mEntries.reserve(SlotQueues::kHostControllerCapacity + 16 * 130); }
    void Clear() { mEntries.clear(); }
    void Add(const HostControllerValue& value, bool counted) { mEntries.push_back(Entry{value, counted}); }
    // Orders the run by the audio side's sequence and marks the overtaken values.
    void Settle();
    const std::vector<Entry>& Entries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
    std::map<uint32_t, size_t> mNewest; // per target, the place of its newest applied value
};

} // namespace Ondrel::WrapperLib
