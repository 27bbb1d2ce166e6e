#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ondrel::WrapperLib {

// A hash table from parameter id to Value with a capacity fixed at
// construction (open addressing, linear probing): nothing is allocated after
// construction. Once full, new ids all share one spare entry, refilled on
// each use, and are counted as overflows.
template <typename Value, std::size_t Capacity>
class FixedIdTable {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    static constexpr std::size_t kCapacity = Capacity;
    // Filled up to three quarters, so that probes stay short.
    static constexpr std::size_t kMaxEntries = Capacity - Capacity / 4;

    FixedIdTable() : mEntries(std::make_unique<Entry[]>(Capacity)), mSpare(std::make_unique<Value>()) {}

    // The entry of id; inserted (value-initialised, to be filled) tells a new one.
    Value& FindOrInsert(int32_t id, bool& inserted)
    {
        std::size_t index = Hash(id);
        for (std::size_t probe = 0; probe < Capacity; ++probe, index = (index + 1) & (Capacity - 1)) {
            Entry& entry = mEntries[index];
            if (entry.mUsed && entry.mId == id) {
                inserted = false;
                return entry.mValue;
            }
            if (!entry.mUsed) {
                if (mCount >= kMaxEntries)
                    break;
                entry.mUsed = true;
                entry.mId = id;
                entry.mValue = Value{};
                ++mCount;
                inserted = true;
                return entry.mValue;
            }
        }
        mOverflows.fetch_add(1, std::memory_order_relaxed);
        *mSpare = Value{};
        inserted = true;
        return *mSpare;
    }
    const Value* Find(int32_t id) const
    {
        std::size_t index = Hash(id);
        for (std::size_t probe = 0; probe < Capacity; ++probe, index = (index + 1) & (Capacity - 1)) {
            const Entry& entry = mEntries[index];
            if (!entry.mUsed)
                return nullptr;
            if (entry.mId == id)
                return &entry.mValue;
        }
        return nullptr;
    }
    void Clear()
    {
        for (std::size_t index = 0; index < Capacity; ++index)
            mEntries[index].mUsed = false;
        mCount = 0;
    }
    std::size_t Size() const { return mCount; }
    // Ids that found no room since construction (readable from another thread).
    uint64_t Overflows() const { return mOverflows.load(std::memory_order_relaxed); }

private:
    struct Entry {
        int32_t mId = 0;
        bool mUsed = false;
        Value mValue{};
    };
    static std::size_t Hash(int32_t id)
    {
        // Ids of one part are mostly consecutive: a multiplicative hash spreads them.
        return static_cast<std::size_t>((static_cast<uint32_t>(id) * 2654435761u) >> 7) & (Capacity - 1);
    }

    std::unique_ptr<Entry[]> mEntries;
    std::unique_ptr<Value> mSpare;
    std::size_t mCount = 0;
    std::atomic<uint64_t> mOverflows{0};
};

} // namespace Ondrel::WrapperLib
