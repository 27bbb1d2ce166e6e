/*
 * Buffers host values from Begin until Take(true), with one mutex over both the flag and the list.
 */
#include "HostValuesDuringLoad.h"

#include <algorithm>
#include <utility>

namespace Ondrel::WrapperLib {

void HostValuesDuringLoad::Begin()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mKeeping = true;
}

bool HostValuesDuringLoad::Keep(uint32_t tag, double value, const std::function<uint32_t()>& store)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mKeeping)
        return false;
    // store runs with the mutex held, so it must not call back into this object: std::mutex is not
    // recursive.
    const uint32_t handOver = store();
    const auto same = std::find_if(mKept.begin(), mKept.end(), [tag](const Kept& kept) { return kept.mTag == tag; });
    if (same != mKept.end())
        *same = Kept{tag, value, handOver};
    else
        mKept.push_back(Kept{tag, value, handOver});
    return true;
}

std::vector<HostValuesDuringLoad::Kept> HostValuesDuringLoad::Take(bool stop)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Cleared under the same lock that empties the list, so a concurrent Keep either lands in this
    // result or answers false.
    if (stop)
        mKeeping = false;
    return std::exchange(mKept, {});
}

} // namespace Ondrel::WrapperLib
