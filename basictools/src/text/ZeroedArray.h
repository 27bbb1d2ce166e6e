#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace Ondrel {

// A zero-filled heap array that is not written when made: large blocks come
// straight from the system as zero pages, so a long delay line costs no time
// until the part of it in use is first written, and pages nobody writes cost
// no memory. (calloc writes the zeros of a block it carves from memory the
// allocator already holds, which is where it takes blocks below its mapping
// threshold from: those of 16 KB and more are mapped here instead.)
inline constexpr std::size_t kZeroPagesFrom = 16384;

struct ZeroedDeleter {
    std::size_t mappedBytes = 0; // a mapping of this size, else a block from calloc
    void operator()(void* p) const noexcept
    {
        if (mappedBytes != 0)
            munmap(p, mappedBytes);
        else
            std::free(p);
    }
};

template <typename T>
using ZeroedArray = std::unique_ptr<T[], ZeroedDeleter>;

template <typename T>
ZeroedArray<T> MakeZeroedArray(size_t count)
{
    static_assert(std::is_trivial_v<T>, "all-zero bytes must be a valid value");
    static_assert(alignof(T) <= alignof(std::max_align_t));
    const size_t bytes = (count == 0 ? 1 : count) * sizeof(T);
    if (bytes >= kZeroPagesFrom) {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        return ZeroedArray<T>(static_cast<T*>(pages), ZeroedDeleter{bytes});
    }
    void* memory = std::calloc(count == 0 ? 1 : count, sizeof(T));
    if (memory == nullptr)
        throw std::bad_alloc();
    return ZeroedArray<T>(static_cast<T*>(memory));
}

// Objects built on zero pages: the bytes their constructors leave alone read
// as zero, and pages nobody writes stay untouched (and cost nothing).
template <typename T>
class DestroyAndFree {
public:
    DestroyAndFree() = default;
    DestroyAndFree(void* block, size_t count) : mBlock(block), mCount(count) {}
    void operator()(T* objects) const noexcept
    {
        for (size_t i = mCount; i-- > 0;)
            objects[i].~T();
        std::free(mBlock);
    }

private:
    void* mBlock = nullptr; // as calloc gave it, before aligning
    size_t mCount = 0;
};

template <typename T>
using ZeroedObjects = std::unique_ptr<T[], DestroyAndFree<T>>;

// `count` default-initialised objects (not value-initialised: what their
// constructors do not write stays zero without being written).
template <typename T>
ZeroedObjects<T> MakeZeroedObjects(size_t count)
{
    static_assert(std::is_nothrow_default_constructible_v<T>);
    // calloc aligns for the fundamental types only: room to align further.
    const size_t slack = alignof(T) > alignof(std::max_align_t) ? alignof(T) : 0;
    void* block = std::calloc(1, count * sizeof(T) + slack + 1);
    if (block == nullptr)
        throw std::bad_alloc();
    size_t room = count * sizeof(T) + slack + 1;
    void* aligned = block;
    std::align(alignof(T), count * sizeof(T), aligned, room);
    T* objects = static_cast<T*>(aligned);
    for (size_t i = 0; i < count; ++i)
        new (objects + i) T;
    return ZeroedObjects<T>(objects, DestroyAndFree<T>(block, count));
}

} // namespace Ondrel
