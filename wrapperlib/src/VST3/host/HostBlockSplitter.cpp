/*
 * Presents a stretch of a host block as a process record of its own, without copying samples.
 * Chunk starts from a copy of the host's record and replaces the buses, input events, input
 * parameter changes and transport with members of the splitter. Those views keep pointers into the
 * host's lists and are selected anew for each chunk, so the host's record must outlive the chunk's
 * use. Every chunk is derived from the host's values, not from the chunk before it, so transport
 * rounding does not add up.
 */
#include "HostBlockSplitter.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// An offset before the block belongs to the first chunk, one past its end to the last.
bool OffsetInChunk(int32_t offset, int32_t start, int32_t end, bool last)
{
    // Consecutive chunks that cover the block take each offset exactly once. With 1000 frames cut
    // at 512, offset -3 goes to the first chunk, and 512 and 1200 go to the second.
    return (offset >= start || start == 0) && (offset < end || last);
}

// The views answer for themselves and for FUnknown; the splitter owns them.
template <typename Interface>
tresult AnswerInterface(Interface* self, const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid)) {
        *object = self;
        // No reference is counted, because the views live as long as the splitter and their addRef
        // and release do nothing.
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

// The offset within the chunk, kept inside it.
int32_t RelativeOffset(int32_t offset, int32_t start, int32_t end)
{
    // In chunk 512 to 1000, offset 1200 becomes 487, the last frame. The inner max keeps the upper
    // bound from falling below 0 for an empty chunk, which std::clamp does not allow.
    return std::clamp(offset - start, 0, std::max(end - start - 1, 0));
}

} // namespace

HostBlockSplitter::HostBlockSplitter() : mChunk() {}

// Before this runs there are no queue views and chunks carry no parameter changes. Resizing can
// move the views, so it must not happen while a chunk is in use.
void HostBlockSplitter::Prepare(int32_t maxQueues)
{
    mChanges.Prepare(maxQueues);
}

// --- events ---

tresult PLUGIN_API HostBlockSplitter::EventView::queryInterface(const TUID iid, void** object)
{
    return AnswerInterface<Vst::IEventList>(this, iid, object);
}

bool HostBlockSplitter::EventView::InChunk(const Vst::Event& event) const
{
    return OffsetInChunk(event.sampleOffset, mStart, mEnd, mLast);
}

void HostBlockSplitter::EventView::Select(Vst::IEventList* host, int32_t start, int32_t end, bool last)
{
    mHost = host;
    mStart = start;
    mEnd = end;
    mLast = last;
    mCount = 0;
    // A cursor left from the previous chunk would make getEvent skip events of this one.
    mCursorIndex = -1;
    mCursorHostIndex = -1;
    const int32_t total = host != nullptr ? host->getEventCount() : 0;
    for (int32_t index = 0; index < total; ++index) {
        Vst::Event event{};
        // Counted with the same test that getEvent uses, so that the indices below the count match
        // what it finds.
        if (host->getEvent(index, event) == kResultOk && InChunk(event))
            ++mCount;
    }
}

tresult PLUGIN_API HostBlockSplitter::EventView::getEvent(int32 index, Vst::Event& event)
{
    if (mHost == nullptr || index < 0 || index >= mCount)
        return kInvalidArgument;
    // The scan only runs forward, so an index at or before the cursor starts again from the host's
    // first event. After index 2, asking for 3 goes on from there, while asking for 2 again
    // rescans.
    if (index <= mCursorIndex) {
        mCursorIndex = -1;
        mCursorHostIndex = -1;
    }
    const int32_t total = mHost->getEventCount();
    for (int32_t hostIndex = mCursorHostIndex + 1; hostIndex < total; ++hostIndex) {
        if (mHost->getEvent(hostIndex, event) != kResultOk || !InChunk(event))
            continue;
        mCursorHostIndex = hostIndex;
        if (++mCursorIndex == index) {
            event.sampleOffset = RelativeOffset(event.sampleOffset, mStart, mEnd);
            return kResultOk;
        }
    }
    return kResultFalse;
}

// --- parameter changes ---

tresult PLUGIN_API HostBlockSplitter::QueueView::queryInterface(const TUID iid, void** object)
{
    return AnswerInterface<Vst::IParamValueQueue>(this, iid, object);
}

bool HostBlockSplitter::QueueView::Select(Vst::IParamValueQueue* host, int32_t start, int32_t end, bool last)
{
    mHost = host;
    mStart = start;
    mFirst = 0;
    mCount = 0;
    if (host == nullptr)
        return false;
    const int32_t points = host->getPointCount();
    for (int32_t index = 0; index < points; ++index) {
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        if (host->getPoint(index, offset, value) != kResultOk || !OffsetInChunk(offset, start, end, last))
            continue;
        if (mCount == 0)
            mFirst = index;
        // Sorted points make the matches one contiguous run, so a first index and a length
        // describe it. Points at 0, 300, 600 and 900 in chunk 512 to 1000 give first 2 and count
        // 2.
        mCount = index - mFirst + 1;
    }
    return mCount > 0;
}

tresult PLUGIN_API HostBlockSplitter::QueueView::getPoint(int32 index, int32& offset, Vst::ParamValue& value)
{
    if (mHost == nullptr || index < 0 || index >= mCount)
        return kInvalidArgument;
    const tresult result = mHost->getPoint(mFirst + index, offset, value);
    // A point before the block, which the first chunk takes, is moved to frame 0.
    offset = std::max(offset - mStart, 0);
    return result;
}

tresult PLUGIN_API HostBlockSplitter::ChangesView::queryInterface(const TUID iid, void** object)
{
    return AnswerInterface<Vst::IParameterChanges>(this, iid, object);
}

void HostBlockSplitter::ChangesView::Select(Vst::IParameterChanges* host, int32_t start, int32_t end, bool last)
{
    mCount = 0;
    const int32_t total = host != nullptr ? host->getParameterCount() : 0;
    // The count moves on only when a queue has points here, so a view that found none is reused
    // for the next host queue. If only host queues 0 and 2 match, they become 0 and 1.
    for (int32_t index = 0; index < total && mCount < static_cast<int32_t>(mQueues.size()); ++index)
        if (mQueues[static_cast<size_t>(mCount)].Select(host->getParameterData(index), start, end, last))
            ++mCount;
}

Vst::IParamValueQueue* PLUGIN_API HostBlockSplitter::ChangesView::getParameterData(int32 index)
{
    if (index < 0 || index >= mCount)
        return nullptr;
    return &mQueues[static_cast<size_t>(index)];
}

// --- the chunk record ---

int32_t HostBlockSplitter::OffsetBuses(const Vst::AudioBusBuffers* host, int32_t count, int32_t start,
                                       std::array<Vst::AudioBusBuffers, kMaxBuses>& buses,
                                       std::array<float*, kMaxChannels>& channels)
{
    if (host == nullptr)
        return 0;
    const int32_t busCount = std::min(count, kMaxBuses);
    int32_t used = 0;
    for (int32_t bus = 0; bus < busCount; ++bus) {
        const Vst::AudioBusBuffers& source = host[bus];
        Vst::AudioBusBuffers& target = buses[static_cast<size_t>(bus)];
        // What is written into a chunk's bus record later, such as its silence flags, stays in
        // this copy.
        target = source;
        target.channelBuffers32 = nullptr;
        if (source.channelBuffers32 == nullptr || source.numChannels <= 0)
            continue;
        // Channels past the room are not passed on (no bus of this plug-in has that many).
        target.numChannels = std::min(source.numChannels, kMaxChannels - used);
        // Buses share one pointer array, each taking the next stretch: two stereo buses start at 0
        // and 2.
        target.channelBuffers32 = channels.data() + used;
        for (int32_t channel = 0; channel < target.numChannels; ++channel) {
            float* samples = source.channelBuffers32[channel];
            // A null channel must stay null, since adding the start would make it look like a real
            // buffer.
            channels[static_cast<size_t>(used + channel)] = samples != nullptr ? samples + start : nullptr;
        }
        used += target.numChannels;
    }
    return busCount;
}

void HostBlockSplitter::AdvanceTransport(const Vst::ProcessContext& host, int32_t start)
{
    mContext = host;
    mContext.projectTimeSamples += start;
    mContext.continousTimeSamples += start;
    // Without a sample rate frames cannot be turned into time, so only the sample positions move.
    if (host.sampleRate <= 0.0)
        return;
    // A start of 24000 at 48000 Hz is 0.5 seconds: 500000000 nanoseconds of system time and, at a
    // tempo of 120, one quarter note.
    const double seconds = static_cast<double>(start) / host.sampleRate;
    if ((host.state & Vst::ProcessContext::kSystemTimeValid) != 0)
        mContext.systemTime += static_cast<int64>(std::llround(seconds * 1.0e9));
    if ((host.state & Vst::ProcessContext::kProjectTimeMusicValid) != 0
        && (host.state & Vst::ProcessContext::kTempoValid) != 0)
        mContext.projectTimeMusic += seconds * host.tempo / 60.0;
}

Vst::ProcessData& HostBlockSplitter::Chunk(const Vst::ProcessData& host, int32_t start, int32_t frames)
{
    const int32_t end = start + frames;
    const bool last = end >= host.numSamples;
    // Fields not replaced below, such as the process mode and sample size, remain the host's.
    mChunk = host;
    mChunk.numSamples = frames;
    mChunk.numInputs = OffsetBuses(host.inputs, host.numInputs, start, mInputs, mInputChannels);
    mChunk.inputs = host.inputs != nullptr ? mInputs.data() : nullptr;
    mChunk.numOutputs = OffsetBuses(host.outputs, host.numOutputs, start, mOutputs, mOutputChannels);
    mChunk.outputs = host.outputs != nullptr ? mOutputs.data() : nullptr;
    // A list or context the host left null stays null in the chunk, from the copy above.
    if (host.inputEvents != nullptr) {
        mEvents.Select(host.inputEvents, start, end, last);
        mChunk.inputEvents = &mEvents;
    }
    if (host.inputParameterChanges != nullptr) {
        mChanges.Select(host.inputParameterChanges, start, end, last);
        mChunk.inputParameterChanges = &mChanges;
    }
    if (host.processContext != nullptr) {
        AdvanceTransport(*host.processContext, start);
        mChunk.processContext = &mContext;
    }
    return mChunk;
}

} // namespace Ondrel::WrapperLib
