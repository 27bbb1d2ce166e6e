#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Ondrel::WrapperLib {

// The addresses of the lines a block reads beyond the objects the controller reaches directly (the
// plug-ins manager's modes and lock words, its slot records, the statistics' channel and recorder),
// gathered on the message side whenever they may have moved. A block asks for all of them at once,
// one step from the controller, instead of finding each through the object before it. A stale
// address costs one wasted request and nothing else: a prefetch never faults and changes no result.
class BlockLineList {
public:
    static constexpr std::size_t kCapacity = 24;

    // Message side.
    void Clear();
    // The line holding address, once (a line listed already is not listed again); dropped when full.
    void Add(const void* address);
    // Every line of an object of `bytes` bytes.
    void AddSpan(const void* address, std::size_t bytes);
    std::size_t Count() const { return mCount.load(std::memory_order_relaxed); }
    const void* Line(std::size_t index) const { return mLines[index].load(std::memory_order_relaxed); }

    // Audio side: asks the cache for every listed line.
    void Prefetch() const;

private:
    std::atomic<uint32_t> mCount{0};
    std::array<std::atomic<const void*>, kCapacity> mLines{};
};

} // namespace Ondrel::WrapperLib
