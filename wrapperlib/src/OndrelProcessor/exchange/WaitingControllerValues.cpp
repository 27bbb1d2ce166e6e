/*
 * Keeps one value per controller in shared 32-bit words that one thread writes and another reads.
 * Keep writes the words between two steps of the entry's version, then raises the waiting bit and
 * the common flag. TakeAll clears flag and bit first, then has Read copy the words.
 */
#include "WaitingControllerValues.h"

#include <array>
#include <cstring>

namespace Ondrel::WrapperLib {

WaitingControllerValues::WaitingControllerValues()
    : mWords(MakeZeroedArray<uint32_t>(static_cast<size_t>(kControllerCount) * kEntryWords))
{
}

WaitingControllerValues::Kept WaitingControllerValues::Keep(const HostControllerValue& value)
{
    if (value.mIndex >= kControllerCount)
        return Kept::kRefused;
    const uint32_t index = value.mIndex;
    const uint32_t state = State(index).load(std::memory_order_acquire);
    const bool replaced = (state & kWaiting) != 0;
    const bool counted = replaced && (state & kCounted) != 0;
    std::array<uint32_t, kValueWords> words{};
    std::memcpy(words.data(), &value, sizeof(value));
    const auto version = Word(index, kVersionWord);
    const uint32_t before = version.load(std::memory_order_relaxed);
    version.store(before + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (uint32_t word = 0; word < kValueWords; ++word)
        Word(index, kFirstValueWord + word).store(words[word], std::memory_order_relaxed);
    // While the entry waits, the mark survives replacement: an unhandled value that replaces a
    // counted one stays counted. Otherwise mHandled alone decides.
    if (counted || value.mHandled)
        State(index).fetch_or(kCounted, std::memory_order_relaxed);
    else
        State(index).fetch_and(~kCounted, std::memory_order_relaxed);
    version.store(before + 2, std::memory_order_release);
    // The bit goes up before the flag, because TakeAll clears the flag before it scans: a scan
    // started by this flag finds the bit.
    State(index).fetch_or(kWaiting, std::memory_order_release);
    mAnyWaiting.store(true, std::memory_order_release);
    if (!replaced)
        return Kept::kNew;
    return counted ? Kept::kReplacedCounted : Kept::kReplacedUncounted;
}

void WaitingControllerValues::Read(uint32_t index, HostControllerValue& value, bool& counted) const
{
    std::array<uint32_t, kValueWords> words{};
    const auto version = Word(index, kVersionWord);
    for (;;) {
        const uint32_t before = version.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;
        for (uint32_t word = 0; word < kValueWords; ++word)
            words[word] = Word(index, kFirstValueWord + word).load(std::memory_order_relaxed);
        counted = (State(index).load(std::memory_order_relaxed) & kCounted) != 0;
        std::atomic_thread_fence(std::memory_order_acquire);
        // If the version was 4 before the copy and a Keep came in between, it is now 5 or 6, so
        // the possibly mixed words are read again.
        if (version.load(std::memory_order_relaxed) == before)
            break;
    }
    std::memcpy(static_cast<void*>(&value), words.data(), sizeof(value));
}

} // namespace Ondrel::WrapperLib
