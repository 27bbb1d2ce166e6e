// The run entry's still-only calls: blocks in which only voice 0's resting parts move may be put off
// and rendered later in one go, before anything else reaches the engine.
#include "OrvexProcessor.h"

#include "IProcessorFactory.h"

#include <utility>

namespace Ondrel::Processor {

uint32_t OrvexProcessor::ProcessStillOnly(OndrelProcessData* data, int32_t blockCount, uint32_t flags)
{
    // An engine that reads no input is still whatever the inputs hold.
    const uint32_t kStill = kRunRendered | kRunOutputZero | kRunStill | (mEngine.ReadsInput() ? 0 : kRunInputUnheard);
    const bool holdZeros = (flags & kRunOutputsHoldZeros) != 0;
    // A value, text or MIDI left to collect needs the host's usual path.
    if (LeavesOutput())
        return 0;
    if (mMayOwe && mOwedStill + blockCount <= kMostOwedBlocks && TempoStands(&data->mTransport)) {
        mOwedStill += blockCount;
        if (!holdZeros)
            ZeroOutputs(data->mOutputs, 0, blockCount * kBlockSize);
        return kStill;
    }
    SettleOwedBlocks();
    mOutputsHoldZeros = holdZeros;
    // RenderStill renders all of the blocks or none.
    const int32_t still = RenderStill(&data->mTransport, blockCount);
    if (still == blockCount)
        ZeroOutputs(data->mOutputs, 0, still * kBlockSize);
    mOutputsHoldZeros = false;
    if (still != blockCount || !mEngine.LastStillRunMovedVoiceZeroAlone()) {
        // Rendered as a usual run would (or not at all): nothing put off after it.
        mMayOwe = false;
        return still == blockCount ? kRunRendered | kRunOutputZero : 0;
    }
    mMayOwe = true;
    return kStill;
}

bool OrvexProcessor::LeavesOutput() const
{
    return mNewDisplayText != 0 || mMidiOutputCount != 0 || mParameters.OutputChangePending();
}

void OrvexProcessor::SettleOwedBlocks()
{
    if (mOwedStill == 0)
        return;
    // Nothing reached the engine since they were put off: the run renders all of them.
    mEngine.RenderStillRun(std::exchange(mOwedStill, 0));
}

} // namespace Ondrel::Processor
