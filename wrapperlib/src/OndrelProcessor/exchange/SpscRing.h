#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace Ondrel::WrapperLib {

// A fixed-capacity ring with exactly one producer thread and one consumer
// thread. The write and read indices sit on cache lines of their own; a ring
// of capacity N keeps N + 1 element places, one of which is always empty. The
// producer stores the element before it publishes the write index, the
// consumer reads the element before it publishes the read index: no lock.
// Lives by value inside a preallocated block (zeroed storage is an empty ring).
// The element places are raw bytes, written only by Push: a large ring costs
// no page of memory until it is filled that far.
template <typename Element, size_t Capacity>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<Element>);

public:
    static constexpr size_t kCapacity = Capacity;

    // User-provided, so that a value-initialised ring (make_unique) does not zero its places.
    SpscRing() noexcept {}

    // Producer side. False (nothing stored) when the ring is full.
    bool Push(const Element& element)
    {
        const uint64_t write = mWrite.load(std::memory_order_relaxed);
        const uint64_t next = Next(write);
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        std::memcpy(Place(write), &element, sizeof(Element));
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest element, null when the ring is empty.
    Element* Front()
    {
        const uint64_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return nullptr;
        return std::launder(reinterpret_cast<Element*>(Place(read)));
    }
    // Consumer side: releases the element Front returned.
    void PopFront()
    {
        mRead.store(Next(mRead.load(std::memory_order_relaxed)), std::memory_order_release);
    }
    bool Pop(Element& element)
    {
        Element* front = Front();
        if (front == nullptr)
            return false;
        element = *front;
        PopFront();
        return true;
    }
    // Consumer side: forgets everything published so far.
    void DropAll() { mRead.store(mWrite.load(std::memory_order_acquire), std::memory_order_release); }

    // Exact for the calling producer or consumer; an estimate for anyone else.
    size_t Size() const
    {
        const uint64_t write = mWrite.load(std::memory_order_acquire);
        const uint64_t read = mRead.load(std::memory_order_acquire);
        return static_cast<size_t>(write >= read ? write - read : write + kPlaces - read);
    }
    bool Empty() const { return Size() == 0; }
    size_t FreeSpace() const { return kCapacity - Size(); }

private:
    static constexpr uint64_t kPlaces = Capacity + 1;
    static constexpr uint64_t Next(uint64_t index) { return index + 1 == kPlaces ? 0 : index + 1; }

    std::byte* Place(uint64_t index) { return mPlaces + index * sizeof(Element); }

    alignas(64) std::atomic<uint64_t> mWrite{0};
    alignas(64) std::atomic<uint64_t> mRead{0};
    alignas(64) alignas(Element) std::byte mPlaces[kPlaces * sizeof(Element)];
};

} // namespace Ondrel::WrapperLib
