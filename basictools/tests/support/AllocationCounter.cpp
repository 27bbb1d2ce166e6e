/*
 * Replaces the global operator new and delete with forms over malloc and free that can tally
 * requests. Every form of new here ends in one counting function, which updates whichever tallies
 * are switched on. A measuring call zeroes its tally, raises its flag, runs the action and lowers
 * the flag, so calls of the same kind must not nest: the inner one would reset the outer's tally.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCountingAll{false};
std::atomic<long> gAllAllocations{0};
thread_local bool tCountingThread = false;
thread_local long tThreadAllocations = 0;
thread_local bool tCountingBytes = false;
thread_local long long tThreadBytes = 0;

void* CountedAllocation(std::size_t size)
{
    if (gCountingAll.load(std::memory_order_relaxed))
        gAllAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tCountingThread)
        ++tThreadAllocations;
    // Adds the size asked for, before malloc runs: a request for 0 bytes adds 0 here but 1 to the
    // allocation counts, and a failed request is tallied too.
    if (tCountingBytes)
        tThreadBytes += static_cast<long long>(size);
    // new must return a non-null pointer even for size 0, while malloc(0) may return null, which
    // would be taken for exhaustion.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}
// The nothrow forms are replaced too: otherwise a library's `new (std::nothrow)`
// may bypass the count and hand a block from another allocator to the free()
// below (a sanitizer's allocator does this).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
// Runs when a constructor throws inside a new (std::nothrow) expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

long CountAllocationsDuring(const std::function<void()>& action)
{
    gAllAllocations = 0;
    gCountingAll = true;
    action();
    gCountingAll = false;
    return gAllAllocations.load();
}

long CountThreadAllocationsDuring(const std::function<void()>& action)
{
    tThreadAllocations = 0;
    tCountingThread = true;
    action();
    tCountingThread = false;
    return tThreadAllocations;
}

long long CountThreadAllocatedBytesDuring(const std::function<void()>& action)
{
    tThreadBytes = 0;
    tCountingBytes = true;
    action();
    tCountingBytes = false;
    return tThreadBytes;
}
