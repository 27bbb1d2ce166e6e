/*
 * Records the shape of a block that ran, answers later blocks of the same shape with zeros, and
 * counts those as owed. Arm takes the record and Take compares against it; one mismatch disarms,
 * so a block must run and Arm again before another is answered. Hold and the pending-input word
 * reach in from other threads through atomics. OwedBlock turns the record back into a ProcessData
 * for passing the owed blocks down.
 */
#include "RestingHostBlocks.h"

#include "BusSilence.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {

// What a resting block reads on one line, the last owed transport on the next two.
static_assert(sizeof(RestingHostBlocks) == 64 + 128, "the resting state outgrew its line");

namespace {

constexpr uint32_t kTransportFlags = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;

bool SameBits(double a, double b)
{
    // Compares bits, not values: a NaN matches itself, while +0 and -0 differ, which costs no more
    // than one block that runs.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

bool RestingHostBlocks::InputsSilent(const Vst::ProcessData& data)
{
    // Reads data.inputs unchecked: Matches rules out a null array before it calls this. A bus
    // without channels or 32-bit buffers counts as silent.
    for (int32 bus = 0; bus < data.numInputs; ++bus) {
        const Vst::AudioBusBuffers& input = data.inputs[bus];
        if (input.numChannels > 0 && input.channelBuffers32 != nullptr && !BusSilence::Silent(input, data.numSamples))
            return false;
    }
    return true;
}

bool RestingHostBlocks::Matches(const Vst::ProcessData& data) const
{
    if (data.numSamples != mFrames || data.processMode != mProcessMode || data.symbolicSampleSize != Vst::kSample32 ||
        data.numOutputs != 1 || data.outputs == nullptr || data.outputs[0].numChannels != mChannels ||
        data.outputs[0].channelBuffers32 == nullptr || data.numInputs != mInputBuses ||
        (data.numInputs > 0 && data.inputs == nullptr))
        return false;
    for (int32 channel = 0; channel < mChannels; ++channel)
        if (data.outputs[0].channelBuffers32[channel] == nullptr)
            return false;
    const Vst::ProcessContext* context = data.processContext;
    if ((context != nullptr) != mHasContext)
        return false;
    if (context != nullptr && ((context->state & kTransportFlags) != mTransportState ||
                               !SameBits(context->tempo, mTempo) || !SameBits(context->sampleRate, mSampleRate)))
        return false;
    // The sample scan can be the costly part, so it comes after the cheap comparisons and is
    // skipped when the inputs are unheard.
    return (mInputUnheard || InputsSilent(data)) && (data.inputEvents == nullptr || data.inputEvents->getEventCount() == 0) &&
           (data.inputParameterChanges == nullptr || data.inputParameterChanges->getParameterCount() == 0);
}

bool RestingHostBlocks::Take(Vst::ProcessData& data)
{
    if (!mArmed)
        return false;
    // Pairs with the release in Hold: what that thread wrote before calling it is visible here
    // once the new count is seen.
    const uint32_t holds = mHolds.load(std::memory_order_acquire);
    // With 512-frame blocks, 32 can be owed (32 * 512 = 16384); the next would exceed the limit
    // and runs.
    if (holds != mHoldsSeen || mPendingInput.load(std::memory_order_acquire) != 0 ||
        (mOwedBlocks + 1) * mFrames > kMostOwedFrames || !Matches(data)) {
        mHoldsSeen = holds;
        mArmed = false;
        return false;
    }
    Vst::AudioBusBuffers& output = data.outputs[0];
    const size_t bytes = sizeof(float) * static_cast<size_t>(mFrames);
    for (int32 channel = 0; channel < mChannels; ++channel)
        std::memset(output.channelBuffers32[channel], 0, bytes);
    output.silenceFlags = BusSilence::AllChannels(mChannels);
    if (mHasContext)
        mContext = *data.processContext;
    ++mOwedBlocks;
    // Written only when taken since: the message thread reads and clears it.
    if (!mRan.load(std::memory_order_relaxed))
        mRan.store(true, std::memory_order_relaxed);
    return true;
}

void RestingHostBlocks::Arm(const Vst::ProcessData& data, bool inputUnheard)
{
    mArmed = false;
    mInputUnheard = inputUnheard;
    // Half the limit leaves room for at least two owed blocks, and the two-channel limit fits
    // OwedBlock's array of two null pointers.
    if (data.numSamples <= 0 || data.numSamples > kMostOwedFrames / 2 ||
        data.numOutputs != 1 || data.outputs == nullptr || data.outputs[0].numChannels < 1 ||
        data.outputs[0].numChannels > 2 || data.outputs[0].channelBuffers32 == nullptr)
        return;
    mFrames = data.numSamples;
    mProcessMode = data.processMode;
    mChannels = data.outputs[0].numChannels;
    mInputBuses = data.numInputs;
    mHasContext = data.processContext != nullptr;
    if (mHasContext) {
        mTransportState = data.processContext->state & kTransportFlags;
        mTempo = data.processContext->tempo;
        mSampleRate = data.processContext->sampleRate;
    }
    mHoldsSeen = mHolds.load(std::memory_order_relaxed);
    // The fields just copied match themselves, so this tests the rest: sample size, channel
    // pointers, silent inputs and empty queues.
    mArmed = Matches(data);
}

RestingHostBlocks::OwedBlock::OwedBlock(const RestingHostBlocks& rest)
{
    mOutput.numChannels = rest.mChannels;
    // Points into this object, as mData.outputs does, which is why copying is deleted. The context
    // belongs to rest, so rest must outlive the block.
    mOutput.channelBuffers32 = mNoChannels;
    mData.processMode = rest.mProcessMode;
    mData.symbolicSampleSize = Vst::kSample32;
    mData.numSamples = rest.mFrames;
    mData.numOutputs = 1;
    mData.outputs = &mOutput;
    mData.processContext = rest.mHasContext ? const_cast<Vst::ProcessContext*>(&rest.mContext) : nullptr;
}

} // namespace Ondrel::WrapperLib
