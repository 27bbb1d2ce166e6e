#pragma once

#include "text/ZeroedArray.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Ondrel::WrapperLib {

// The controller's copy of the values the engines of each slot see: per slot
// one array for host-visible and one for internal parameters, indexed by the
// parameter's index within its slot. One thread stores while another reads:
// the entries are read and written atomically, and nothing here allocates or
// locks after construction. The arrays lie on zero pages: an instance pays
// only for the pages its parameters' entries fall in.
class SlotValueArrays {
public:
    static constexpr uint32_t kSlotCount = 3;
    // Entries per array: a slot's parameter index at or above it is not kept.
    static constexpr std::size_t kCapacity = 8192;

    SlotValueArrays();

    // False, nothing stored, for an id outside the slots or beyond the capacity.
    bool Write(uint32_t id, float value);
    // The stored value (0 until written); none for an id Write refuses.
    std::optional<float> Read(uint32_t id) const;

private:
    float* EntryOf(uint32_t id) const;

    ZeroedArray<float> mEntries; // host-visible arrays of the slots, then their internal arrays
};

} // namespace Ondrel::WrapperLib
