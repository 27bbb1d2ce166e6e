#pragma once

#include "memory/HugePageArena.h"

#include <cstddef>

namespace Ondrel {

// A standard allocator over the process's huge-page arena, for containers whose
// storage the audio thread reads every block. Sized and resized on the message
// thread only.
template <typename T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() noexcept = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(HugePageArena::Shared().Allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T* objects, size_t count) noexcept { HugePageArena::Shared().Free(objects, count * sizeof(T), alignof(T)); }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Ondrel
