#include "HostSetsTaken.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

uint32_t BitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

float HostSetsTaken::FloatOf(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

HostSetsTaken::HostSetsTaken()
    : mTaken(MakeZeroedArray<uint64_t>(kIds)), mChanged(MakeZeroedArray<uint64_t>(kIds)),
      mReportTold(MakeZeroedArray<uint64_t>(kIds))
{
}

uint64_t HostSetsTaken::NoteBlock()
{
    const std::atomic_ref<uint64_t> block(mBlock);
    const uint64_t next = block.load(std::memory_order_relaxed) + 1;
    block.store(next, std::memory_order_release);
    return next;
}

uint64_t HostSetsTaken::CurrentBlock() const
{
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(mBlock)).load(std::memory_order_acquire);
}

uint64_t HostSetsTaken::Taken(uint32_t id) const
{
    return id < kIds ? std::atomic_ref<uint64_t>(mTaken[id]).load(std::memory_order_acquire) : 0;
}

bool HostSetsTaken::FollowsReportUnseen(uint32_t id, float value, float told) const
{
    if (id >= kIds || mReportTold[id] == 0 || std::abs(value - told) <= 1.0e-6f)
        return false;
    const uint64_t taken = Taken(id);
    // Since the report, the blocks took nothing of the host's, or only the told value (its edit's echo).
    return taken == 0 || (taken >> 32) <= mReportTold[id] || std::abs(FloatOf(static_cast<uint32_t>(taken)) - told) <= 1.0e-6f;
}

void HostSetsTaken::NoteDoubtful(uint32_t id, float value, float told, float held)
{
    for (Doubtful& doubtful : mDoubtful)
        if (doubtful.mId == id) {
            doubtful = {id, BitsOf(value), told, held, CurrentBlock()};
            return;
        }
    mDoubtful.push_back({id, BitsOf(value), told, held, CurrentBlock()});
    mAnyDoubtful.store(true, std::memory_order_release);
}

void HostSetsTaken::NoteHostValue(uint32_t id, float value)
{
    if (id >= kIds)
        return;
    // The block's number in 32 bits: a wrap after years of blocks at most misjudges one hand-over.
    const std::atomic_ref<uint64_t> taken(mTaken[id]);
    const uint64_t before = taken.load(std::memory_order_relaxed);
    // A lane the host plays into the parameter comes every block; the same value again after a block
    // without it is a set of the host's own (JUCE sends a value only when its copy changed).
    const bool lane = before != 0 && (before >> 32) + 1 >= (mBlock & kBlockMask);
    if (before == 0 || static_cast<uint32_t>(before) != BitsOf(value) || !lane)
        std::atomic_ref<uint64_t>(mChanged[id]).store(mBlock & kBlockMask, std::memory_order_release);
    taken.store(uint64_t{BitsOf(value)} | (mBlock & kBlockMask) << 32, std::memory_order_release);
}

void HostSetsTaken::NoteReportTold(uint32_t id, uint64_t block)
{
    if (id < kIds)
        mReportTold[id] = block & kBlockMask;
}

bool HostSetsTaken::IsOlderThanReport(uint32_t id, float value) const
{
    if (id >= kIds || mReportTold[id] == 0)
        return false;
    const uint64_t taken = std::atomic_ref<uint64_t>(mTaken[id]).load(std::memory_order_acquire);
    if (taken == 0)
        return false;
    return std::abs(FloatOf(static_cast<uint32_t>(taken)) - value) <= 1.0e-6f && (taken >> 32) <= mReportTold[id];
}

bool HostSetsTaken::ChangedSince(uint32_t id, uint64_t block) const
{
    return id < kIds && std::atomic_ref<uint64_t>(mChanged[id]).load(std::memory_order_acquire) > (block & kBlockMask);
}

} // namespace Ondrel::WrapperLib
