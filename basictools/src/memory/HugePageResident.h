#pragma once

#include "memory/HugePageArena.h"

#include <cstddef>
#include <new>

namespace Ondrel {

// A base for objects an audio block reads every time (an instance's engine,
// controller, mixer, handlers): `new` places them in the process's huge-page
// arena, where they share a few huge pages with the other instances' ones.
class HugePageResident {
public:
    static void* operator new(size_t bytes) { return HugePageArena::Shared().Allocate(bytes, kAlignment); }
    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept
    {
        try {
            return HugePageArena::Shared().Allocate(bytes, kAlignment);
        } catch (...) {
            return nullptr;
        }
    }
    static void* operator new(size_t bytes, std::align_val_t alignment)
    {
        return HugePageArena::Shared().Allocate(bytes, Aligned(alignment));
    }
    // Sized: with a virtual destructor the size is the whole object's.
    static void operator delete(void* object, size_t bytes) noexcept
    {
        HugePageArena::Shared().Free(object, bytes, kAlignment);
    }
    static void operator delete(void* object, size_t bytes, std::align_val_t alignment) noexcept
    {
        HugePageArena::Shared().Free(object, bytes, Aligned(alignment));
    }

private:
    static constexpr size_t kAlignment = HugePageArena::kLineBytes;
    static size_t Aligned(std::align_val_t alignment)
    {
        return static_cast<size_t>(alignment) > kAlignment ? static_cast<size_t>(alignment) : kAlignment;
    }
};

} // namespace Ondrel
