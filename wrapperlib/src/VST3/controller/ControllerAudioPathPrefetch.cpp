#include "VST3/controller/ControllerAudioPath.h"

#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// A block after the host's sleep finds these objects in memory, not in the cache: asked for at
// once, by the addresses each object holds, their misses overlap instead of coming one after
// another as the block walks from one object to the next.
void ControllerAudioPath::Prefetch() const
{
    PrefetchSpan(this, sizeof(*this));
    mBlockLines.Prefetch();
    if (mDataManager != nullptr)
        mDataManager->Prefetch();
    if (mMixer != nullptr)
        mMixer->Prefetch();
}

void ControllerAudioPath::GatherBlockLines()
{
    mBlockLines.Clear();
    if (mManager != nullptr)
        mManager->ListAudioLines(mBlockLines);
    if (mMixer != nullptr)
        mMixer->ListAudioLines(mBlockLines);
    mStatisticsSink.ListAudioLines(mBlockLines);
}

} // namespace Ondrel::WrapperLib
