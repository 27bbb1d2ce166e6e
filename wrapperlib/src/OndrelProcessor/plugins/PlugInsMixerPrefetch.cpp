#include "OndrelProcessor/plugins/PlugInsMixer.h"

#include "BlockLineList.h"

#include "log/PerfLoggerChannel.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// The mixer's own lines (its lanes among them), then the first line of what each active lane points at. The
// handlers are only asked for here, never read: a lane's handler may change while its slot is not
// locked; the handler's own lines follow once the slot is (AcquireActiveSlot).
void PlugInsMixer::Prefetch() const
{
    PrefetchSpan(this, sizeof(*this));
    PrefetchLines(mPerformance.get(), mStatistics);
    // Lanes that played no part in the last block (all but lane 0 with one engine) are not asked for:
    // their records sit on pages of their own.
    for (const MixerLane& lane : mLanes)
        if (lane.mActive != 0)
            PrefetchLines(lane.mProcessData.get(), lane.mHandler);
}

} // namespace Ondrel::WrapperLib

namespace Ondrel::WrapperLib {

void PlugInsMixer::ListAudioLines(BlockLineList& lines) const
{
    if (mPerformance == nullptr)
        return;
    for (const unsigned column : {unsigned{kProcessColumn}, 1u, unsigned{kCallbackColumn}})
        for (const void* line : mPerformance->MeasureLines(column))
            lines.Add(line);
}

} // namespace Ondrel::WrapperLib
