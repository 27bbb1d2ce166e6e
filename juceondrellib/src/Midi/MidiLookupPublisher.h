#pragma once

#include "Midi/MidiLookupSnapshot.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Hands immutable lookup snapshots from the message thread to the audio
// threads without a lock: a reader announces the snapshot it reads in one of
// a few hazard slots, and a replaced snapshot is freed only once no slot names it.
class MidiLookupPublisher {
public:
    // What a reader holds while it reads; releases its slot on destruction.
    class Reader {
    public:
        Reader(const MidiLookupPublisher& publisher);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const MidiLookupSnapshot& operator*() const { return *mSnapshot; }
        const MidiLookupSnapshot* operator->() const { return mSnapshot; }

    private:
        const MidiLookupPublisher& mPublisher;
        size_t mSlot = 0;
        const MidiLookupSnapshot* mSnapshot = nullptr;
    };

    MidiLookupPublisher();
    ~MidiLookupPublisher();
    MidiLookupPublisher(const MidiLookupPublisher&) = delete;
    MidiLookupPublisher& operator=(const MidiLookupPublisher&) = delete;

    // Message thread.
    void Publish(std::unique_ptr<MidiLookupSnapshot> snapshot);
    // The snapshot published last (message thread).
    const MidiLookupSnapshot& Latest() const { return *mCurrent.load(); }

private:
    static constexpr size_t kReaderSlots = 8;
    void FreeUnread();

    std::atomic<const MidiLookupSnapshot*> mCurrent{nullptr};
    mutable std::array<std::atomic<const void*>, kReaderSlots> mHazards{};
    std::vector<std::unique_ptr<const MidiLookupSnapshot>> mRetired;
    std::unique_ptr<const MidiLookupSnapshot> mOwned;
};

} // namespace Ondrel::JuceOndrelLib
