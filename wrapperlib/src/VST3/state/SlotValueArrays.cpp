#include "SlotValueArrays.h"

namespace Ondrel::WrapperLib {

namespace {
constexpr uint32_t kInternalBit = 0x80000000u;
constexpr uint32_t kIdsPerSlot = 1000000u;

std::unique_ptr<std::atomic<float>[]> MakeArray()
{
    auto array = std::make_unique<std::atomic<float>[]>(SlotValueArrays::kCapacity);
    for (std::size_t i = 0; i < SlotValueArrays::kCapacity; ++i)
        array[i].store(0.0f, std::memory_order_relaxed);
    return array;
}
} // namespace

SlotValueArrays::SlotValueArrays()
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        mHostVisible[slot] = MakeArray();
        mInternal[slot] = MakeArray();
    }
}

std::atomic<float>* SlotValueArrays::EntryOf(uint32_t id) const
{
    const uint32_t plain = id & ~kInternalBit;
    const uint32_t slot = plain / kIdsPerSlot;
    const uint32_t index = plain % kIdsPerSlot;
    if (slot >= kSlotCount || index >= kCapacity)
        return nullptr;
    const Array& array = (id & kInternalBit) != 0 ? mInternal[slot] : mHostVisible[slot];
    return &array[index];
}

bool SlotValueArrays::Write(uint32_t id, float value)
{
    std::atomic<float>* entry = EntryOf(id);
    if (entry == nullptr)
        return false;
    entry->store(value, std::memory_order_release);
    return true;
}

std::optional<float> SlotValueArrays::Read(uint32_t id) const
{
    const std::atomic<float>* entry = EntryOf(id);
    if (entry == nullptr)
        return std::nullopt;
    return entry->load(std::memory_order_acquire);
}

} // namespace Ondrel::WrapperLib
