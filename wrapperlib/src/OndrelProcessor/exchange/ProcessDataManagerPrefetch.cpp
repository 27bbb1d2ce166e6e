#include "OndrelProcessor/exchange/ProcessDataManager.h"

#include "Midi/OutputMidiManager.h"
#include "memory/CachePrefetch.h"

namespace Ondrel::WrapperLib {

// What a block checks of the exchange: the manager, its two pending words (one line) and the MIDI
// output's pending word; a ring's own lines are read only when its bit says it holds something.
void ProcessDataManager::Prefetch() const
{
    PrefetchLines(this, &mOutputMidiManager, &mInputPending);
    if (mOutputMidiManager != nullptr)
        mOutputMidiManager->Prefetch();
}

} // namespace Ondrel::WrapperLib
