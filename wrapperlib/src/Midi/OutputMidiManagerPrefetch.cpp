/*
 * Hands the address of mQueued to PrefetchLines and changes nothing itself.
 */
#include "Midi/OutputMidiManager.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

void OutputMidiManager::Prefetch() const
{
    PrefetchLines(&mQueued);
}

} // namespace Ondrel::WrapperLib
