#pragma once

#include "memory/HugePageArena.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace Ondrel {

// Gives a HugePageArray's block back to the process's arena, after its objects.
template <typename T>
class HugePageDelete {
public:
    HugePageDelete() = default;
    explicit HugePageDelete(size_t count) : mCount(count) {}
    void operator()(T* objects) const noexcept
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (size_t i = mCount; i-- > 0;)
                objects[i].~T();
        }
        HugePageArena::Shared().Free(objects, mCount * sizeof(T), alignof(T));
    }
    size_t Count() const { return mCount; }

private:
    size_t mCount = 0;
};

template <typename T>
using HugePageArray = std::unique_ptr<T[], HugePageDelete<T>>;

// `count` default-initialised objects on zero-filled bytes of the process's
// arena (what their constructors do not write reads as zero), as
// MakeZeroedObjects and MakeZeroedArray give them on the ordinary heap.
template <typename T>
HugePageArray<T> MakeHugePageArray(size_t count)
{
    static_assert(std::is_nothrow_default_constructible_v<T>);
    void* block = HugePageArena::Shared().Allocate(count * sizeof(T), alignof(T));
    T* objects = static_cast<T*>(block);
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
        for (size_t i = 0; i < count; ++i)
            new (objects + i) T;
    }
    return HugePageArray<T>(objects, HugePageDelete<T>(count));
}

} // namespace Ondrel
