#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "memory/CachePrefetch.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

void PlugInHandler::Prefetch() const
{
    PrefetchLines(this, mProcessor.get(), &mWasLoading, &mPerformanceManager);
    PrefetchSpan(&mRebufferizer, std::min<size_t>(sizeof(mRebufferizer), 1024));
}

} // namespace Ondrel::WrapperLib
