/*
 * Prefetches the memory that the audio thread's reset check will touch.
 */
#include "Mapping/ParamMappingMgr.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

void ParamMappingMgr::PrefetchResetFlag() const
{
    PrefetchLines(&mMappingsChanged, &mAudio, mAudio.get());
}

} // namespace Ondrel::WrapperLib
