#include "VoiceZeroRest.h"

#include "memory/CachePrefetch.h"

namespace Ondrel::Processor {

// The rest's own flags and counts, and while it rests the kept state the next kept block writes.
void VoiceZeroRest::Prefetch() const
{
    PrefetchLines(&mResting, &mStillHolds, &mValuesChecked, &mVcaEnvelopes, &mUsed, &mCounts);
    if (mResting == 0)
        return;
    const Kept& next = mRing[((mBlock + kKeepEvery - 1) / kKeepEvery) % kKeptCount];
    const char* bytes = reinterpret_cast<const char*>(&next);
    for (size_t offset = 0; offset < sizeof(Kept); offset += 64)
        PrefetchForWrite(bytes + offset);
}

} // namespace Ondrel::Processor
