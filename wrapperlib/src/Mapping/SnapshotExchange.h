#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace Ondrel::WrapperLib {

// Hands immutable snapshots from one publishing thread to one reading thread
// without locks or allocation on the reading side: the publisher puts the
// newest into a mailbox, the reader takes it out when it wants a newer one
// and hands back the one it stops using; only the publisher frees.
template <typename Snapshot>
class SnapshotExchange {
public:
    static constexpr std::size_t kRetiredCapacity = 8;

    SnapshotExchange() = default;
    SnapshotExchange(const SnapshotExchange&) = delete;
    SnapshotExchange& operator=(const SnapshotExchange&) = delete;
    // Both threads are done with the exchange.
    ~SnapshotExchange()
    {
        delete mMailbox.load();
        delete mCurrent;
        for (auto& slot : mRetired)
            delete slot.load();
    }

    // Publisher: the newest snapshot; one the reader never took is freed.
    void Publish(std::unique_ptr<Snapshot> snapshot)
    {
        FreeRetired();
        delete mMailbox.exchange(snapshot.release(), std::memory_order_acq_rel);
    }
    // Publisher: frees what the reader handed back.
    void FreeRetired()
    {
        for (auto& slot : mRetired)
            delete slot.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Reader: takes the newest published snapshot, if any, and retires the one
    // it replaces. The previous one stays current while nothing can be retired.
    const Snapshot* TakeNewest()
    {
        // Most blocks find nothing: a plain look leaves the writer's line unwritten.
        if (mMailbox.load(std::memory_order_relaxed) == nullptr)
            return mCurrent;
        std::atomic<Snapshot*>* freeSlot = nullptr;
        for (auto& slot : mRetired)
            if (slot.load(std::memory_order_acquire) == nullptr) {
                freeSlot = &slot;
                break;
            }
        // Only the reader fills retired slots: a free one stays free until then.
        if (freeSlot == nullptr && mCurrent != nullptr)
            return mCurrent;
        Snapshot* newest = mMailbox.exchange(nullptr, std::memory_order_acq_rel);
        if (newest == nullptr)
            return mCurrent;
        if (mCurrent != nullptr)
            freeSlot->store(mCurrent, std::memory_order_release);
        mCurrent = newest;
        return mCurrent;
    }
    // Reader: a published snapshot is still waiting to be taken.
    bool Pending() const { return mMailbox.load(std::memory_order_acquire) != nullptr; }
    // Reader: the snapshot taken last (null before the first).
    const Snapshot* Current() const { return mCurrent; }

private:
    std::atomic<Snapshot*> mMailbox{nullptr};
    std::array<std::atomic<Snapshot*>, kRetiredCapacity> mRetired{};
    Snapshot* mCurrent = nullptr;
};

} // namespace Ondrel::WrapperLib
