#include "VST3/controller/ControllerAudioPath.h"

#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// A block after the host's sleep finds these objects in memory, not in the cache: asked for at
// once, by the addresses each object holds, their misses overlap instead of coming one after
// another as the block walks from one object to the next.
void ControllerAudioPath::Prefetch() const
{
    PrefetchSpan(this, sizeof(*this));
    if (mDataManager != nullptr)
        mDataManager->Prefetch();
    if (mMixer != nullptr)
        mMixer->Prefetch();
}

} // namespace Ondrel::WrapperLib
