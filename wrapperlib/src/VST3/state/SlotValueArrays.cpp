/*
 * Keeps one float per parameter id in a single flat block; Write and Read both locate the entry
 * through EntryOf, so they accept exactly the same ids.
 */
#include "SlotValueArrays.h"

#include <atomic>

namespace Ondrel::WrapperLib {

namespace {
constexpr uint32_t kInternalBit = 0x80000000u;
constexpr uint32_t kIdsPerSlot = 1000000u;
// Plain floats are accessed through atomic_ref, which needs this alignment.
static_assert(std::atomic_ref<float>::required_alignment <= alignof(float));
} // namespace

SlotValueArrays::SlotValueArrays() : mEntries(MakeZeroedArray<float>(2 * kSlotCount * kCapacity)) {}

float* SlotValueArrays::EntryOf(uint32_t id) const
{
    const uint32_t plain = id & ~kInternalBit;
    const uint32_t slot = plain / kIdsPerSlot;
    const uint32_t index = plain % kIdsPerSlot;
    if (slot >= kSlotCount || index >= kCapacity)
        return nullptr;
    // Id 0x80000000 + 1000005 gives slot 1, index 5 and array 3 + 1 = 4, hence entry 4 * 8192 + 5
    // = 32773.
    const uint32_t array = (id & kInternalBit) != 0 ? kSlotCount + slot : slot;
    return mEntries.get() + array * kCapacity + index;
}

bool SlotValueArrays::Write(uint32_t id, float value)
{
    float* entry = EntryOf(id);
    if (entry == nullptr)
        return false;
    // Pairs with the acquire load in Read.
    std::atomic_ref<float>(*entry).store(value, std::memory_order_release);
    return true;
}

std::optional<float> SlotValueArrays::Read(uint32_t id) const
{
    float* entry = EntryOf(id);
    if (entry == nullptr)
        return std::nullopt;
    return std::atomic_ref<float>(*entry).load(std::memory_order_acquire);
}

} // namespace Ondrel::WrapperLib
