#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include <sys/mman.h>
#include <unistd.h>

namespace Ondrel::WrapperLib {

// A hash table from parameter id to Value with a capacity fixed at
// construction (open addressing, linear probing): nothing is allocated after
// construction. Once full, new ids all share one spare entry, refilled on
// each use, and are counted as overflows.
// The values' room is reserved but written only as entries are inserted: an
// instance whose tables stay empty (most, in a session of many) does not pay
// for the pages. Populate() maps them in ahead of use from another thread.
template <typename Value, std::size_t Capacity>
class FixedIdTable {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");
    static_assert(std::is_trivially_destructible_v<Value>, "values are overwritten in place, never destroyed");

public:
    static constexpr std::size_t kCapacity = Capacity;
    // Filled up to three quarters, so that probes stay short.
    static constexpr std::size_t kMaxEntries = Capacity - Capacity / 4;

    FixedIdTable()
        : mEntries(std::make_unique<Entry[]>(Capacity)), mValues(std::make_unique_for_overwrite<ValueRoom[]>(Capacity)),
          mSpare(std::make_unique<Value>())
    {
    }

    // Faults the values' pages in without changing what they hold, so that the first
    // inserts of a real-time thread do not; safe while another thread uses the table.
    // Without the kernel's support, the pages come on first use as before.
    void Populate() const
    {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(mValues.get()) & ~(page - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(mValues.get() + Capacity);
#ifdef MADV_POPULATE_WRITE
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
        (void)begin;
        (void)end;
#endif
    }

    // The entry of id; inserted (value-initialised, to be filled) tells a new one.
    Value& FindOrInsert(int32_t id, bool& inserted)
    {
        std::size_t index = Hash(id);
        for (std::size_t probe = 0; probe < Capacity; ++probe, index = (index + 1) & (Capacity - 1)) {
            Entry& entry = mEntries[index];
            if (entry.mUsed && entry.mId == id) {
                inserted = false;
                return ValueAt(index);
            }
            if (!entry.mUsed) {
                if (mCount >= kMaxEntries)
                    break;
                entry.mUsed = true;
                entry.mId = id;
                ++mCount;
                inserted = true;
                return *::new (mValues[index].mBytes) Value{};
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
                return &ValueAt(index);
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
    };
    // Room for one value; it holds one from its entry's insertion on.
    struct ValueRoom {
        alignas(Value) unsigned char mBytes[sizeof(Value)];
    };
    Value& ValueAt(std::size_t index) const { return *std::launder(reinterpret_cast<Value*>(mValues[index].mBytes)); }
    static std::size_t Hash(int32_t id)
    {
        // Ids of one part are mostly consecutive: a multiplicative hash spreads them.
        return static_cast<std::size_t>((static_cast<uint32_t>(id) * 2654435761u) >> 7) & (Capacity - 1);
    }

    std::unique_ptr<Entry[]> mEntries;
    std::unique_ptr<ValueRoom[]> mValues;
    std::unique_ptr<Value> mSpare;
    std::size_t mCount = 0;
    std::atomic<uint64_t> mOverflows{0};
};

} // namespace Ondrel::WrapperLib
