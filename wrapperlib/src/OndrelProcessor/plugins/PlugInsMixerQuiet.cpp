// The mixer's short path: a block in which nothing comes in for the one engine that plays. Each step
// ProcessBlock would take that changes something is taken here the same way; the steps skipped are
// those that find nothing to do in such a block (slot preparation, transition lanes, queue takes,
// event conversion, the take-down of empty lists, fades), and the handler is checked against the
// slot instead of being looked up through it.
#include "PlugInHandler.h"
#include "PlugInsManager.h"
#include "PlugInsMixer.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Ondrel::WrapperLib {

bool PlugInsMixer::IsQuietMix(const MixState& mix, uint32_t slotCount) const
{
    if (slotCount != 1 || mix.mPromote != 0 || mix.mParameterTrigger == 1)
        return false;
    const MixerLane& lane = mLanes[0];
    if (lane.mActive == 0 || lane.mPart != 0 || lane.mTransition != 0 || mLanes[1].mActive != 0 ||
        mLanes[2].mActive != 0 || mLanes[3].mActive != 0)
        return false;
    for (uint32_t part = 0; part < MixState::kPartCount; ++part)
        if (mix.mPartState[part] != MixState::kNormal || mix.mPartFade[part] != MixState::kNoFade)
            return false;
    return true;
}

bool PlugInsMixer::HasHostInput(Steinberg::Vst::ProcessData& host)
{
    return (host.inputParameterChanges != nullptr && host.inputParameterChanges->getParameterCount() > 0) ||
           (host.inputEvents != nullptr && host.inputEvents->getEventCount() > 0);
}

bool PlugInsMixer::HasInputAudio(const Steinberg::Vst::ProcessData& host)
{
    // A bus passed on with no channel arrays is one the host flagged silent (or one switched off).
    for (Steinberg::int32 bus = 0; host.inputs != nullptr && bus < host.numInputs; ++bus)
        if (host.inputs[bus].numChannels > 0 && host.inputs[bus].channelBuffers32 != nullptr)
            return true;
    return false;
}

bool PlugInsMixer::HasLaneOutput(const OndrelProcessData& data)
{
    return data.mOutputParameterChanges.mCount != 0 || data.mOutputDataParameters.mCount != 0 ||
           data.mOutputMidiEvents.mCount != 0 || data.mDataParameterChanges.mCount != 0 ||
           data.mMidiEvents.mCount != 0 || data.mFeedbackCount != 0;
}

bool PlugInsMixer::ProcessQuietBlock(Steinberg::Vst::ProcessData& host, MixState& mix, uint32_t frames)
{
    PlugInHandler* handler = mLanes[0].mHandler;
    if (mQuietHandler == nullptr || handler != mQuietHandler || !IsQuietMix(mix, mManager.GetActiveSlotCount()) ||
        !mDataManager.IsSetUp() || mDataManager.HasSignalledInput(0) || HasHostInput(host))
        return false;
    // Lock A keeps the slot's handler in place for the block; the slot may have been given another
    // handler since the last block.
    if (!mManager.TryLockActiveSlotFromAudio(0))
        return false;
    if (mManager.GetSlotHandler(0) != handler || !handler->IsInitialised()) {
        mManager.ReleaseActiveSlotFromAudio(0);
        return false;
    }
    ResetMidiControllerTable(host);
    CountRefresh(host, mix, frames);
    mWorkerLoadPeak = 0.0f;
    mix.mPartReady[0] = 1;
    mix.mPartLoading[0] = handler->UpdateAsyncLoadState() ? 1 : 0;
    mDataManager.TakeMappingReset();
    mDataManager.NoteBlockBegun();

    RunQuietLane(host, frames, mix, *handler);
    mOutputZero = OutputKnownZero(host, mix, 1) ? 1 : 0;
    RefreshOutputTables();
    mManager.ReleaseActiveSlotFromAudio(0);
    ++mQuietBlocks;
    return true;
}

void PlugInsMixer::RunQuietLane(Steinberg::Vst::ProcessData& host, uint32_t frames, MixState& mix,
                                PlugInHandler& handler, bool timed)
{
    if (RunStillLane(host, frames, handler, timed)) {
        // A still run leaves nothing to take down.
        ++mStillBlocks;
        mLastStill = handler.LastStillAlone() ? 1 : 0;
        mLastStillInputUnheard = handler.LastStillInputUnheard() ? 1 : 0;
        mDataManager.WakeMidiOutputIfPending();
        return;
    }
    mLastStill = 0;
    mLastStillInputUnheard = 0;
    handler.Prefetch();
    // What SetUpSlotProcessData and SetUpOndrelProcessData give lane 0 when no queue holds anything.
    MixerLane& lane = mLanes[0];
    ProcessDataWithBuffers& data = *lane.mProcessData;
    SetUpLaneRecord(host, 0);
    EmptyEventAndChangeLists(data);
    mDataManager.SetUpAudio(&host, data, &handler);
    ProcessDataManager::ClearEngineMidiOutputSlots(data, &handler);
    RunLane(lane);
    // An engine that left values, data, MIDI or feedback gets the whole take-down; otherwise the
    // MIDI output's wake-up is all there is to do.
    if (HasLaneOutput(data)) {
        if (!FinishLane(host, 0, mix))
            mQuietHandler = nullptr;
    } else {
        mDataManager.WakeMidiOutputIfPending();
    }
}

uint32_t PlugInsMixer::PassRestedBlocks(Steinberg::Vst::ProcessData& rested, uint32_t blocks, MixState& mix)
{
    if (blocks == 0)
        return 0;
    // The time since the last block's start holds blocks that did not run here.
    mCallbackStart = Clock::time_point{};
    PlugInHandler* handler = mLanes[0].mHandler;
    if (handler == nullptr || handler != mQuietHandler || !IsQuietMix(mix, mManager.GetActiveSlotCount()) ||
        !mDataManager.IsSetUp() || !mManager.TryLockActiveSlotFromAudio(0))
        return 0;
    uint32_t passed = 0;
    if (mManager.GetSlotHandler(0) == handler && handler->IsInitialised()) {
        const auto frames = static_cast<uint32_t>(rested.numSamples);
        ProcessDataWithBuffers& data = *mLanes[0].mProcessData;
        float** const outputs = data.mOutputs;
        // Each as a quiet block runs, so that the engine moves on by every frame the host gave: a block
        // the still path does not take (its output unheard: the rested block has no channel arrays)
        // takes the lane's usual run. The still runs are timed together, each measured at their mean:
        // two clock reads for the row instead of two a block.
        const uint64_t stillBefore = mStillBlocks;
        const auto start = Clock::now();
        for (; passed < blocks; ++passed)
            RunQuietLane(rested, frames, mix, *handler, false);
        const auto still = static_cast<int64_t>(mStillBlocks - stillBefore);
        if (still > 0) {
            const int64_t each =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / static_cast<int64_t>(passed);
            for (int64_t k = 0; k < still; ++k)
                MeasureLane(mLanes[0], each);
        }
        data.mOutputs = outputs;
        CountRefresh(rested, mix, passed * frames);
        mQuietBlocks += passed;
        mRestedBlocks += passed;
    }
    mManager.ReleaseActiveSlotFromAudio(0);
    return passed;
}

bool PlugInsMixer::RunStillLane(const Steinberg::Vst::ProcessData& host, uint32_t frames, PlugInHandler& handler,
                                bool timed)
{
    // The lane record as the last quiet block set it up for this host: no input, no feedback, its
    // lists empty. Only the length, the host's outputs and the transport change from block to block.
    MixerLane& lane = mLanes[0];
    ProcessDataWithBuffers& data = *lane.mProcessData;
    if (HasInputAudio(host) || host.numOutputs < 1 || host.outputs == nullptr ||
        host.outputs[0].channelBuffers32 == nullptr || host.outputs[0].numChannels < 1 ||
        host.outputs[0].numChannels > 2 || data.mInputCount != 0 || data.mAuxCount != 0 || data.mFeedbackCount != 0 ||
        data.mMidiEvents.mCount != 0 || data.mParameterChanges.mCount != 0 || data.mDataParameterChanges.mCount != 0)
        return false;
    data.mFrameCount = frames;
    data.mOutputs = host.outputs[0].channelBuffers32;
    data.mOutputCount = static_cast<uint32_t>(host.outputs[0].numChannels);
    SetUpTransport(host, data, handler.GetProcessorInfo().mInterfaceVersion);
    if (!timed)
        return handler.ProcessStill(data);
    const auto start = Clock::now();
    if (!handler.ProcessStill(data))
        return false;
    MeasureLane(lane, std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    return true;
}

} // namespace Ondrel::WrapperLib
