#include "BlockLineList.h"

#include "memory/CachePrefetch.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {
constexpr std::uintptr_t kLineMask = ~std::uintptr_t{63};

const void* LineOf(const void* address)
{
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(address) & kLineMask);
}
} // namespace

void BlockLineList::Clear()
{
    mCount.store(0, std::memory_order_relaxed);
}

void BlockLineList::Add(const void* address)
{
    if (address == nullptr)
        return;
    const void* line = LineOf(address);
    const uint32_t count = mCount.load(std::memory_order_relaxed);
    for (uint32_t index = 0; index < count; ++index)
        if (mLines[index].load(std::memory_order_relaxed) == line)
            return;
    if (count >= kCapacity)
        return;
    mLines[count].store(line, std::memory_order_relaxed);
    mCount.store(count + 1, std::memory_order_release);
}

void BlockLineList::AddSpan(const void* address, std::size_t bytes)
{
    if (address == nullptr || bytes == 0)
        return;
    const auto* start = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        Add(start + offset);
    Add(start + bytes - 1);
}

void BlockLineList::Prefetch() const
{
    const uint32_t count = std::min<uint32_t>(mCount.load(std::memory_order_acquire), kCapacity);
    for (uint32_t index = 0; index < count; ++index)
        PrefetchLines(static_cast<const char*>(mLines[index].load(std::memory_order_relaxed)));
}

} // namespace Ondrel::WrapperLib
