#include "Midi/OutputMidiManager.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

void OutputMidiManager::Prefetch() const
{
    PrefetchLines(this, &mMidiForwardQueue);
    mEngineOutputQueue->Prefetch();
    mParamOutputQueue->Prefetch();
    mMidiForwardQueue->Prefetch();
}

} // namespace Ondrel::WrapperLib
