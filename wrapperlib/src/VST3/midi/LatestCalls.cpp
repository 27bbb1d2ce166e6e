/*
 * Numbers calls from one shared counter and keeps the latest number per index. Numbers start at 1,
 * so 0 means no call; concurrent calls for one index may store out of order.
 */
#include "VST3/midi/LatestCalls.h"

namespace Ondrel::WrapperLib {

LatestCalls::LatestCalls(std::size_t count) : mCount(count), mLatest(std::make_unique<std::atomic<uint64_t>[]>(count)) {}

uint64_t LatestCalls::Note(std::size_t index)
{
    if (index >= mCount)
        return 0;
    const uint64_t call = mCalls.fetch_add(1, std::memory_order_acq_rel) + 1;
    mLatest[index].store(call, std::memory_order_release);
    return call;
}

bool LatestCalls::IsLatest(std::size_t index, uint64_t call) const
{
    return index >= mCount || mLatest[index].load(std::memory_order_acquire) == call;
}

} // namespace Ondrel::WrapperLib
