#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include "text/ZeroedArray.h"

#include <memory>

namespace Ondrel::WrapperLib {

// The byte area behind one slot's message output queue. The audio side takes
// blocks in order from a write offset; the message side gives them back in the
// same order through a release offset, which is the only value it writes.
// 32768 bytes are handed out from the start; a block that begins below that
// mark may run into 8192 bytes of slack, after which the area wraps to 0.
class MessageDataArea {
public:
    static constexpr uint64_t kWrapMark = 32768;
    static constexpr uint64_t kMaxBlock = 8192;
    static constexpr uint64_t kSize = kWrapMark + kMaxBlock + 1;

    MessageDataArea();

    // Audio side: a block of size bytes, or null when it does not fit now.
    std::byte* Allocate(uint64_t size);
    // Message side: gives back the oldest block; blocks must come back in the
    // order they were taken. Throws std::logic_error "double free" when block
    // is not that one, "invalid free" for a null block.
    void Release(const std::byte* block, uint64_t size);
    // Message side: where the oldest block still out begins.
    const std::byte* ReleasePosition() const;
    bool Owns(const void* block) const;
    // Both offsets back to 0 (nothing may be out any more).
    void Reset();

    // For tests: places the offsets.
    void SetOffsets(uint64_t write, uint64_t release);
    uint64_t GetWriteOffset() const { return mWrite; }
    uint64_t GetReleaseOffset() const { return mRelease.load(std::memory_order_acquire); }
    const std::byte* Begin() const { return mBytes.get(); }

private:
    ZeroedArray<std::byte> mBytes;
    uint64_t mWrite = 0;
    std::atomic<uint64_t> mRelease{0};
};

} // namespace Ondrel::WrapperLib
