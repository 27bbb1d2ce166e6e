#include "OndrelProcessor/plugins/PlugInsMixer.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// The mixer's own lines (its lanes among them), then what each lane in use points at.
void PlugInsMixer::Prefetch() const
{
    PrefetchSpan(this, sizeof(*this));
    PrefetchLines(mPerformance.get(), mStatistics);
    for (const MixerLane& lane : mLanes)
        if (lane.mHandler != nullptr) {
            PrefetchLines(lane.mProcessData.get());
            lane.mHandler->Prefetch();
        }
}

} // namespace Ondrel::WrapperLib
