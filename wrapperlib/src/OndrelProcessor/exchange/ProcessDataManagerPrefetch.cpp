#include "OndrelProcessor/exchange/ProcessDataManager.h"

#include "Midi/OutputMidiManager.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// The rings a block checks: every ring of slot 0 (the part the block renders), the rings the
// audio side fills of the other slots, and the MIDI output's.
void ProcessDataManager::Prefetch() const
{
    PrefetchLines(this, &mOutputMidiManager);
    mQueues[0].Prefetch();
    for (uint32_t slot = 1; slot < kValueSlotCount; ++slot)
        mQueues[slot].PrefetchOutputs();
    if (mOutputMidiManager != nullptr)
        mOutputMidiManager->Prefetch();
}

} // namespace Ondrel::WrapperLib
