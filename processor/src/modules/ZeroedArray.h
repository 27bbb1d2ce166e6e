#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace Ondrel::Processor {

// A zero-filled heap array that is not written when made: large blocks come
// straight from the system as zero pages, so a long delay line costs no time
// until the part of it in use is first written.
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

template <typename T>
using ZeroedArray = std::unique_ptr<T[], FreeDeleter>;

template <typename T>
ZeroedArray<T> MakeZeroedArray(size_t count)
{
    static_assert(std::is_trivial_v<T>, "all-zero bytes must be a valid value");
    void* memory = std::calloc(count == 0 ? 1 : count, sizeof(T));
    if (memory == nullptr)
        throw std::bad_alloc();
    return ZeroedArray<T>(static_cast<T*>(memory));
}

} // namespace Ondrel::Processor
