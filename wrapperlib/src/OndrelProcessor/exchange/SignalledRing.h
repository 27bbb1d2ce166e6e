#pragma once

#include "SpscRing.h"

#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// An SpscRing whose every successful push also raises its bit in a word shared
// by several rings, after the element is published: the consumer looks at one
// word instead of every ring's indices. The consumer clears a ring's bit before
// it drains that ring (TakeSignal) and raises it again when it leaves elements
// behind (Resignal): a push is never left unseen. Until Attach the ring has no
// word and signals nothing.
template <typename Element, size_t Capacity>
class SignalledRing : private SpscRing<Element, Capacity> {
    using Ring = SpscRing<Element, Capacity>;

public:
    using Ring::DropAll;
    using Ring::Empty;
    using Ring::FreeSpace;
    using Ring::Front;
    using Ring::kCapacity;
    using Ring::Pop;
    using Ring::PopFront;
    using Ring::Size;

    SignalledRing() noexcept {}

    void Attach(std::atomic<uint32_t>& word, uint32_t bit)
    {
        mWord = &word;
        mBit = bit;
    }

    // Producer side: as SpscRing::Push, then the bit.
    bool Push(const Element& element)
    {
        if (!Ring::Push(element))
            return false;
        if (mWord != nullptr)
            mWord->fetch_or(mBit, std::memory_order_release);
        return true;
    }

    // Producer side: raises the bit without a push (something beside the ring waits for the consumer).
    void Signal()
    {
        if (mWord != nullptr)
            mWord->fetch_or(mBit, std::memory_order_release);
    }

    // Consumer side: whether the ring was signalled since the last take, clearing the bit;
    // an unattached ring always answers true (its indices decide).
    bool TakeSignal()
    {
        if (mWord == nullptr)
            return true;
        if ((mWord->load(std::memory_order_acquire) & mBit) == 0)
            return false;
        mWord->fetch_and(~mBit, std::memory_order_acq_rel);
        return true;
    }
    // Consumer side, after a drain that stopped early: the rest is taken next time.
    void Resignal()
    {
        if (mWord != nullptr && !Empty())
            mWord->fetch_or(mBit, std::memory_order_relaxed);
    }

private:
    std::atomic<uint32_t>* mWord = nullptr;
    uint32_t mBit = 0;
};

} // namespace Ondrel::WrapperLib
