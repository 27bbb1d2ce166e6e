#include "OrvexProcessor.h"

#include "memory/CachePrefetch.h"

namespace Ondrel::Processor {

// The processor's lines a block reads (its flags, the parameters' preset and tempo fields, the block
// buffers), then the engine's: asked for by the host at the start of its block, after its sleep.
void OrvexProcessor::PrefetchBlock() const
{
    const char* parameters = reinterpret_cast<const char*>(&mParameters);
    PrefetchLines(&mBlockInProgress, &mReady, &mBlockOutputZero, &mNewDisplayText, &mOutputData, parameters,
        parameters + sizeof(EngineParameters) - 1);
    mEngine.PrefetchBlock();
}

} // namespace Ondrel::Processor
