/*
 * Passes load requests from one producer to one consumer without a lock: each side advances its
 * own index with release and reads the other's with acquire.
 */
#include "PresetManager/PresetLoadRequestRing.h"

namespace Ondrel::WrapperLib {

bool PresetLoadRequestRing::Push(const Request& request)
{
    const uint64_t write = mWrite.load(std::memory_order_relaxed);
    const uint64_t next = (write + 1) % kSlots;
    // One slot stays free to tell full from empty: with write at 10 and read at 0, next is 0 and
    // the push fails.
    if (next == mRead.load(std::memory_order_acquire))
        return false;
    mSlots[write] = request;
    mWrite.store(next, std::memory_order_release);
    return true;
}

PresetLoadRequestRing::Collapsed PresetLoadRequestRing::TakeCollapsed()
{
    Collapsed places;
    const uint64_t write = mWrite.load(std::memory_order_acquire);
    for (uint64_t read = mRead.load(std::memory_order_relaxed); read != write; read = (read + 1) % kSlots) {
        const Request& request = mSlots[read];
        // Queued parts 1, 0, 2 collapse to 0 and 2.
        if (request.partIndex == 0) {
            places = {};
            places[0] = request;
        } else if (request.partIndex > 0 && request.partIndex < kParts) {
            places[static_cast<size_t>(request.partIndex)] = request;
        }
    }
    // Released only after the copies, so the producer cannot overwrite a slot still being read.
    mRead.store(write, std::memory_order_release);
    return places;
}

void PresetLoadRequestRing::DiscardAll()
{
    mRead.store(mWrite.load(std::memory_order_acquire), std::memory_order_release);
}

bool PresetLoadRequestRing::IsEmpty() const
{
    return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire);
}

bool PresetLoadRequestRing::HoldsSupersedingRequest(int part) const
{
    const uint64_t read = mRead.load(std::memory_order_acquire);
    if (read == mWrite.load(std::memory_order_acquire))
        return false;
    const int queued = mSlots[read].partIndex;
    return queued == 0 || queued == part;
}

} // namespace Ondrel::WrapperLib
