#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "memory/CachePrefetch.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

// The handler's lines a block reads; then, through the engine library's run entry called with no
// block, the lines the engine's run reads: asked for this early, they come in while the block's
// set-up runs.
void PlugInHandler::Prefetch() const
{
    PrefetchLines(this, mProcessor.get(), &mWasLoading, &mPerformanceManager);
    PrefetchSpan(&mRebufferizer, std::min<size_t>(sizeof(mRebufferizer), 1024));
    if (mFixedBlockRun != nullptr)
        mFixedBlockRun(mProcessor.get(), nullptr, 0);
}

} // namespace Ondrel::WrapperLib
