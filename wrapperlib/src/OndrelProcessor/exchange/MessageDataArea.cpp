/*
 * Hands out a byte area as a ring between two threads: Allocate moves the write offset forward,
 * and Release moves the release offset up behind it. Equal offsets mean nothing is out, so a
 * wrapped write offset has to stay strictly below the release offset.
 */
#include "MessageDataArea.h"

#include <stdexcept>

namespace Ondrel::WrapperLib {

// Zero pages: a block is written by its taker before anything reads it, so
// pages beyond the furthest block ever taken are never touched.
MessageDataArea::MessageDataArea() : mBytes(MakeZeroedArray<std::byte>(kSize)) {}

std::byte* MessageDataArea::Allocate(uint64_t size)
{
    if (size > kMaxBlock)
        return nullptr;
    const uint64_t release = mRelease.load(std::memory_order_acquire);
    uint64_t start = 0;
    if (mWrite >= release) {
        if (mWrite <= kWrapMark) {
            // Everything from here to the end is free, and the largest block ends at 32768 + 8192
            // = 40960, still inside the area.
            start = mWrite;
        } else if (size < release) {
            // With release at 100, 99 bytes fit at the front; 100 would make the offsets equal and
            // the full area look empty.
            start = 0;
        } else {
            return nullptr;
        }
    } else if (mWrite <= kWrapMark && mWrite + size < release) {
        start = mWrite;
    } else {
        return nullptr;
    }
    mWrite = start + size;
    return mBytes.get() + start;
}

const std::byte* MessageDataArea::ReleasePosition() const
{
    const uint64_t release = mRelease.load(std::memory_order_acquire);
    // No block begins beyond the mark, so after a release that ended there the next one out lies
    // at 0.
    return mBytes.get() + (release <= kWrapMark ? release : 0);
}

void MessageDataArea::Release(const std::byte* block, uint64_t size)
{
    if (block == nullptr)
        throw std::logic_error("invalid free");
    if (block != ReleasePosition())
        throw std::logic_error("double free");
    const uint64_t start = static_cast<uint64_t>(block - mBytes.get());
    mRelease.exchange(start + size, std::memory_order_acq_rel);
}

bool MessageDataArea::Owns(const void* block) const
{
    const auto* byte = static_cast<const std::byte*>(block);
    return byte >= mBytes.get() && byte < mBytes.get() + kSize;
}

void MessageDataArea::Reset()
{
    mWrite = 0;
    mRelease.exchange(0, std::memory_order_acq_rel);
}

void MessageDataArea::SetOffsets(uint64_t write, uint64_t release)
{
    mWrite = write;
    mRelease.exchange(release, std::memory_order_acq_rel);
}

} // namespace Ondrel::WrapperLib
