#include "BaseController.h"
#include "ControllerAudioPath.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// A block after the host's sleep finds the instance's objects in memory, not in the cache: asked
// for at once, by the addresses each object holds, their misses overlap instead of coming one after
// another as the block walks from object to object. (The host's output channels are left alone:
// asked for too, for writing, they measured no better.)
void BaseController::PrefetchBlock() const
{
    PrefetchLines(&mIsInitialised, &mMultiCore, &mHostCategory, &mOutputMidiManager);
    mParamMappingMgr.PrefetchResetFlag();
    mAudio->Prefetch();
}

} // namespace Ondrel::WrapperLib
