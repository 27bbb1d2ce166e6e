#include "WaitingControllerValues.h"

#include <cstring>

namespace Ondrel::WrapperLib {

WaitingControllerValues::Kept WaitingControllerValues::Keep(const HostControllerValue& value)
{
    if (value.mIndex >= kControllerCount)
        return Kept::kRefused;
    Entry& entry = mEntries[value.mIndex];
    const bool replaced = entry.mWaiting.load(std::memory_order_acquire);
    const bool counted = replaced && entry.mCounted.load(std::memory_order_relaxed);
    std::array<uint32_t, kWords> words{};
    std::memcpy(words.data(), &value, sizeof(value));
    const uint32_t version = entry.mVersion.load(std::memory_order_relaxed);
    entry.mVersion.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t word = 0; word < kWords; ++word)
        entry.mWords[word].store(words[word], std::memory_order_relaxed);
    entry.mCounted.store(counted || value.mHandled, std::memory_order_relaxed);
    entry.mVersion.store(version + 2, std::memory_order_release);
    entry.mWaiting.store(true, std::memory_order_release);
    mAnyWaiting.store(true, std::memory_order_release);
    if (!replaced)
        return Kept::kNew;
    return counted ? Kept::kReplacedCounted : Kept::kReplacedUncounted;
}

void WaitingControllerValues::Read(const Entry& entry, HostControllerValue& value, bool& counted)
{
    std::array<uint32_t, kWords> words{};
    for (;;) {
        const uint32_t before = entry.mVersion.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;
        for (size_t word = 0; word < kWords; ++word)
            words[word] = entry.mWords[word].load(std::memory_order_relaxed);
        counted = entry.mCounted.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (entry.mVersion.load(std::memory_order_relaxed) == before)
            break;
    }
    std::memcpy(static_cast<void*>(&value), words.data(), sizeof(value));
}

} // namespace Ondrel::WrapperLib
