#include "ValueBurst.h"

namespace Ondrel::Processor {

bool ValueBurst::Arrive(uint32_t index)
{
    if (index >= static_cast<uint32_t>(kParameterCount))
        return false;
    uint64_t& word = mNamed[index / 64];
    const uint64_t bit = uint64_t{1} << (index % 64);
    if ((word & bit) != 0)
        return false;
    word |= bit;
    ++mCount;
    if (mAfterLoad) {
        mAfterLoad = false;
        return true;
    }
    return mCount == kLoadCount;
}

void ValueBurst::Clear()
{
    mAfterLoad = mCount >= kLoadCount;
    if (mCount == 0)
        return;
    for (uint64_t& word : mNamed)
        word = 0;
    mCount = 0;
}

} // namespace Ondrel::Processor
