#include "VoiceZeroRest.h"

#include "memory/CachePrefetch.h"

namespace Ondrel::Processor {

// The rest's own flags and counts.
void VoiceZeroRest::Prefetch() const
{
    PrefetchLines(&mResting, &mStillHolds, &mValuesChecked, &mVcaEnvelopes, &mUsed, &mCounts);
}

} // namespace Ondrel::Processor
