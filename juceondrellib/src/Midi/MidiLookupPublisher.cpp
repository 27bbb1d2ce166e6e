/*
 * Hands out snapshots through one atomic pointer and frees replaced ones through hazard slots.
 * Publish swaps the pointer, retires the previous snapshot and sweeps the retired list. A Reader
 * claims a slot, names its snapshot there and empties the slot on destruction, so a snapshot still
 * named stays retired until a later Publish sweeps again.
 */
#include "Midi/MidiLookupPublisher.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

// Marks a hazard slot taken before its reader has named a snapshot.
const char kClaimed = 0;

} // namespace

MidiLookupPublisher::Reader::Reader(const MidiLookupPublisher& publisher) : mPublisher(publisher)
{
    // With all 8 slots taken the scan starts over, so a ninth simultaneous reader spins until one
    // is released.
    for (;;) {
        bool claimed = false;
        for (size_t slot = 0; slot < kReaderSlots && !claimed; ++slot) {
            const void* expected = nullptr;
            if (publisher.mHazards[slot].compare_exchange_strong(expected, &kClaimed)) {
                mSlot = slot;
                claimed = true;
            }
        }
        if (claimed)
            break;
    }
    const MidiLookupSnapshot* snapshot = publisher.mCurrent.load();
    // A sweep between the load and the store would not have seen this slot, so the pointer counts
    // as protected only if it is still current after being named.
    for (;;) {
        publisher.mHazards[mSlot].store(snapshot);
        const MidiLookupSnapshot* again = publisher.mCurrent.load();
        if (again == snapshot)
            break;
        snapshot = again;
    }
    mSnapshot = snapshot;
}

MidiLookupPublisher::Reader::~Reader()
{
    mPublisher.mHazards[mSlot].store(nullptr);
}

MidiLookupPublisher::MidiLookupPublisher()
{
    for (auto& hazard : mHazards)
        hazard.store(nullptr);
    Publish(std::make_unique<MidiLookupSnapshot>());
}

MidiLookupPublisher::~MidiLookupPublisher() = default;

void MidiLookupPublisher::Publish(std::unique_ptr<MidiLookupSnapshot> snapshot)
{
    std::unique_ptr<const MidiLookupSnapshot> next(snapshot.release());
    // The swap must precede the sweep: a late reader is then either seen in its slot or notices
    // the change on its second load.
    mCurrent.store(next.get());
    if (mOwned)
        mRetired.push_back(std::move(mOwned));
    mOwned = std::move(next);
    FreeUnread();
}

void MidiLookupPublisher::FreeUnread()
{
    const auto read = [this](const MidiLookupSnapshot* snapshot) {
        return std::any_of(mHazards.begin(), mHazards.end(),
                           [snapshot](const std::atomic<const void*>& hazard) { return hazard.load() == snapshot; });
    };
    std::erase_if(mRetired, [&](const std::unique_ptr<const MidiLookupSnapshot>& old) { return !read(old.get()); });
}

} // namespace Ondrel::JuceOndrelLib
