#include "Rebufferizer.h"

#include "log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

using Processor::ProcessorMidiEvent;

template <typename Record>
void AppendWithOffset(ProcessDataList<Record>& target, uint32_t capacity, const Record& record, int32_t offset)
{
    if (target.mRecords == nullptr || target.mCount >= capacity)
        return;
    Record& added = target.mRecords[target.mCount++];
    added = record;
    added.mSampleOffset = offset;
}

// Keeps the records at or after `frames`, moved back by `frames`, in order.
template <typename Record>
void Consume(ProcessDataList<Record>& list, uint32_t frames)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.mCount; ++i) {
        Record record = list.mRecords[i];
        if (record.mSampleOffset >= static_cast<int32_t>(frames)) {
            record.mSampleOffset -= static_cast<int32_t>(frames);
            list.mRecords[kept++] = record;
        }
    }
    list.mCount = kept;
}

// Appends the records below `frames` to the host list, shifted to the host position.
template <typename Record>
void DeliverEvents(const ProcessDataList<Record>& from, ProcessDataList<Record>& to, uint32_t capacity,
                   uint32_t frames, uint32_t hostPosition)
{
    for (uint32_t i = 0; i < from.mCount; ++i) {
        const Record& record = from.mRecords[i];
        if (record.mSampleOffset < static_cast<int32_t>(frames))
            AppendWithOffset(to, capacity, record, record.mSampleOffset + static_cast<int32_t>(hostPosition));
    }
}

template <typename Record>
void AppendAll(const ProcessDataList<Record>& from, ProcessDataList<Record>& to, uint32_t capacity)
{
    const uint32_t count = std::min(from.mCount, capacity - std::min(capacity, to.mCount));
    std::copy_n(from.mRecords, count, to.mRecords + to.mCount);
    to.mCount += count;
}

void LogUnknownSlot()
{
    CSingleton<CLog>::GetInstance()->LogArgs("midi", CLog::kError,
                                             "Trying to access a midi output buffer for an unknown slot");
}

} // namespace

struct Rebufferizer::CallState {
    OndrelProcessData& host;
    ValueCallback valueCallback;
    void* valueContext;
    BlockCallback blockCallback;
    void* blockContext;
    RunCallback runCallback;
    uint32_t hostFrames;
    uint32_t blockSize;
    bool smallHost;   // host block shorter than a fixed block
    bool aligned;     // output goes out without delay
    int32_t version;
    double rate;      // quarter notes per frame
    float startPosition;
    float tempo;
    uint8_t playing;
};

void Rebufferizer::ChannelGroup::Resize(uint32_t count)
{
    mBuffers.resize(count);
    for (auto& buffer : mBuffers)
        if (!buffer)
            buffer = MakeZeroedArray<float>(kChannelCapacity);
    mPointers.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        mPointers[i] = mBuffers[i].get();
    mZeroFrom.resize(count, 0);
    mAllZeroFrom = mZeroFrom.empty() ? 0 : *std::max_element(mZeroFrom.begin(), mZeroFrom.end());
}

void Rebufferizer::ChannelGroup::Clear()
{
    for (auto& buffer : mBuffers)
        std::fill_n(buffer.get(), kChannelCapacity, 0.0f);
    std::fill(mZeroFrom.begin(), mZeroFrom.end(), 0);
    mAllZeroFrom = 0;
}

Rebufferizer::Rebufferizer()
    : mMemory(MakeZeroedArray<MemoryEntry>(kParameterMemoryCapacity)),
      mMemoryIndex(MakeZeroedArray<uint32_t>(kIndexedIds)),
      mCarriedMidi(MakeZeroedArray<std::byte>(ProcessDataWithBuffers::kMaxMidiEvents * sizeof(ProcessorMidiEvent)))
{
    mInfo.mMinSampleRate = 44100.0f;
    mInfo.mMaxSampleRate = 384000.0f;
}

Rebufferizer::~Rebufferizer() = default;

bool Rebufferizer::Init(const Processor::Info_V6& info, uint32_t idBase)
{
    mInfo = info;
    auto count = [](int32_t value) { return static_cast<uint32_t>(std::max(value, 0)); };
    mOutputs.Resize(count(info.mOutputCount));
    // At least the two channels an engine reads without looking at the count.
    mNoOutputs.assign(std::max<size_t>(mOutputs.mPointers.size(), 2), nullptr);
    mInputs.Resize(count(info.mInputCount));
    mAuxInputs.Resize(count(info.mHostOption));
    mFeedback.Resize(count(info.mFeedbackStreamCount));

    mBlockData.mInputs = mInputs.Pointers();
    mBlockData.mInputCount = count(info.mInputCount);
    mBlockData.mOutputs = mOutputs.Pointers();
    mBlockData.mOutputCount = count(info.mOutputCount);
    mBlockData.mFeedback = mFeedback.Pointers();
    mBlockData.mFeedbackCount = count(info.mFeedbackStreamCount);
    mBlockData.mAuxInputs = mAuxInputs.Pointers();
    mBlockData.mAuxCount = count(info.mHostOption);

    mPendingData.mInputs = nullptr;
    mPendingData.mInputCount = 0;
    mPendingData.mAuxInputs = nullptr;
    mPendingData.mAuxCount = 0;
    mPendingData.mOutputs = mOutputs.Pointers();
    mPendingData.mOutputCount = count(info.mOutputCount);
    mPendingData.mFeedback = mFeedback.Pointers();
    mPendingData.mFeedbackCount = count(info.mFeedbackStreamCount);

    const uint32_t slots = count(info.mMidiOutputSlots);
    if (slots > ProcessDataWithBuffers::kMaxMidiOutputSlots)
        CSingleton<CLog>::GetInstance()->LogArgs(
            "midi", CLog::kError, "The engine requires ", slots,
            " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
            ProcessDataWithBuffers::kMaxMidiOutputSlots);
    // Only the lists that exist can be handed to the engine.
    const uint32_t usableSlots = std::min(slots, ProcessDataWithBuffers::kMaxMidiOutputSlots);
    for (ProcessDataWithBuffers* record : {&mBlockData, &mPendingData}) {
        record->mMidiOutputSlotCount = usableSlots;
        record->ClearMidiOutputSlots(usableSlots);
    }

    mIdBase = idBase;
    ResetProcessing();
    return true;
}

bool Rebufferizer::SetBlockSize(uint32_t blockSize)
{
    if (blockSize == 0 || blockSize > kMaxBlockSize)
        return false;
    mInfo.mLatency = static_cast<int32_t>(blockSize);
    RestartFixedBlock();
    return true;
}

void Rebufferizer::RestartFixedBlock()
{
    mFillPosition = 0;
    TakeCarriedMidi();
    mCarriedTempo = 0.0f;
    mCarriedPosition = 0.0f;
    mCarriedPlaying = 0;
}

bool Rebufferizer::SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize)
{
    if (hostBlockSize && *hostBlockSize >= kChannelCapacity) {
        mFixedHostSize = false;
        return false;
    }
    mExpectedHostBlockSize = hostBlockSize.value_or(0);
    mFixedHostSize = hostBlockSize.has_value();
    if (mFixedHostSize) {
        mFillPosition = 0;
        TakeCarriedMidi();
    }
    return true;
}

void Rebufferizer::ResetProcessing()
{
    SilenceCarriedOutput();
    RestartFixedBlock();
    mFirstBlock = true;
}

void Rebufferizer::SilenceCarriedOutput()
{
    mOutputs.Clear();
    mOutputZeroFrames = kChannelCapacity;
    mFeedback.Clear();
}

bool Rebufferizer::CheckChannels(const OndrelProcessData& host) const
{
    if (host.mInputCount > static_cast<uint32_t>(std::max(mInfo.mInputCount, 0))) {
        std::printf("Data input (%u) bigger than rebufferizer init (%d)\n", host.mInputCount, mInfo.mInputCount);
        return false;
    }
    if (host.mOutputCount > static_cast<uint32_t>(std::max(mInfo.mOutputCount, 0))) {
        std::printf("Data output (%u) bigger than rebufferizer init (%d)\n", host.mOutputCount, mInfo.mOutputCount);
        return false;
    }
    if (host.mFeedbackCount != static_cast<uint32_t>(std::max(mInfo.mFeedbackStreamCount, 0))) {
        std::printf("Data feedback (%u) not equal to rebufferizer init (%d)\n", host.mFeedbackCount,
                    mInfo.mFeedbackStreamCount);
        return false;
    }
    return true;
}

void Rebufferizer::SetUpRecord(ProcessDataWithBuffers& record, const OndrelProcessData& host)
{
    record.mOffline = host.mOffline;
    record.mSampleRate = host.mSampleRate;
    record.mTempo = host.mTempo;
    record.mPlaying = host.mPlaying;
    record.mInputCount = &record == &mBlockData ? host.mInputCount : 0;
    record.mOutputCount = host.mOutputCount;
    record.mFeedbackCount = host.mFeedbackCount;
    record.mFrameCount = GetBlockSize();
    const int32_t version = mInfo.mInterfaceVersion;
    if (version >= 4) {
        const uint32_t aux = std::min(static_cast<uint32_t>(std::max(mInfo.mHostOption, 0)), host.mAuxCount);
        record.mAuxCount = &record == &mBlockData ? aux : 0;
        record.mMidiOutputSlotCount =
            version >= 6 ? std::min(host.mMidiOutputSlotCount, ProcessDataWithBuffers::kMaxMidiOutputSlots) : 0;
    } else {
        record.mAuxCount = 0;
        record.mMidiOutputSlotCount = 0;
    }
    if (version >= 3) {
        record.mTransport = host.mTransport;
        record.mMusicalPosition = host.mMusicalPosition;
    }
}

[[gnu::always_inline]] inline void Rebufferizer::TakeCallTransport(const OndrelProcessData& host, CallState& call)
{
    if (call.version >= 3) {
        call.tempo = host.mTransport.mTempo;
        call.playing = host.mTransport.mPlaying;
        const double sampleRate = host.mTransport.mSampleRate;
        call.rate = sampleRate > 0.0 ? host.mTransport.mTempo / (sampleRate * 60.0) : 0.0;
        call.startPosition = host.mMusicalPosition;
    } else {
        call.tempo = host.mTempo;
        call.playing = host.mPlaying;
        call.rate = 0.0;
        call.startPosition = 0.0f;
    }
}

void Rebufferizer::SetUpRecords(const OndrelProcessData& host, CallState& call)
{
    SetUpRecord(mBlockData, host);
    SetUpRecord(mPendingData, host);
    TakeCallTransport(host, call);
    mBlocksThisCall = 0;
    mHostZeroBegin = 0;
    mHostZeroEnd = 0;
    mHostZeroFrames = 0;
    mDeliveredSound = false;
    mLastOutputZero = false;
}

Rebufferizer::CallState Rebufferizer::MakeCallState(OndrelProcessData& host, ValueCallback valueCallback,
                                                    void* valueContext, BlockCallback blockCallback,
                                                    void* blockContext, RunCallback runCallback) const
{
    const uint32_t hostFrames = host.mFrameCount;
    const uint32_t blockSize = GetBlockSize();
    return CallState{host,
                     valueCallback,
                     valueContext,
                     blockCallback,
                     blockContext,
                     runCallback,
                     hostFrames,
                     blockSize,
                     hostFrames < blockSize,
                     mFixedHostSize && hostFrames == mExpectedHostBlockSize && hostFrames % blockSize == 0,
                     mInfo.mInterfaceVersion,
                     0.0,
                     0.0f,
                     0.0f,
                     0};
}

bool Rebufferizer::Process(OndrelProcessData& host, ValueCallback valueCallback, void* valueContext,
                           BlockCallback blockCallback, void* blockContext, RunCallback runCallback)
{
    if (!CheckChannels(host))
        return false;
    const uint32_t blockSize = GetBlockSize();
    if (blockSize == 0 || blockSize > kMaxBlockSize)
        return false; // not set up: a block that never fills would loop forever
    const uint32_t hostFrames = host.mFrameCount;
    CallState call = MakeCallState(host, valueCallback, valueContext, blockCallback, blockContext, runCallback);
    SetUpRecords(host, call);

    uint32_t position = 0;
    uint32_t remaining = hostFrames;
    uint32_t segment = 0;
    while (remaining > 0) {
        if (mFillPosition == 0)
            StartFixedBlockTransport(call, position);
        AgeMemory(call);
        if (mFillPosition == 0 && mOwedCount > 0)
            EmitOwedValues(call);
        if (call.smallHost)
            ++mBlockCounter;
        const uint32_t room = blockSize - mFillPosition;
        if (remaining < room) {
            CopyInputs(call, position, remaining);
            // Inside a fixed block the engine has taken its values already: what moves there
            // reaches the next block's start (the memory keeps it, owed).
            if (mFillPosition == 0)
                BlockPass(call, position, room);
            GatherMidi(call, position, remaining);
            Deliver(mPendingData, host, position, remaining, true);
            mFillPosition += remaining;
            position += remaining;
            segment = remaining;
            remaining = 0;
        } else if (const uint32_t run = RunLength(call, position, remaining); run > 1) {
            ProcessRun(call, position, run);
            position += room + (run - 1) * blockSize;
            remaining -= room + (run - 1) * blockSize;
            segment = blockSize;
        } else {
            CopyInputs(call, position, room);
            if (mFillPosition == 0)
                BlockPass(call, position, room);
            GatherMidi(call, position, room);
            if (!call.aligned)
                Deliver(mPendingData, host, position, room, true);
            RunFixedBlock(call, position);
            if (call.aligned)
                Deliver(mBlockData, host, position, room, false);
            else
                MoveOutputToPending();
            ClearBlockOutputEvents();
            mFillPosition = 0;
            position += room;
            remaining -= room;
            segment = blockSize;
        }
        if (mMemoryCount > 0) {
            const int32_t shift = static_cast<int32_t>(position) - static_cast<int32_t>(segment) + 1;
            for (uint32_t i = 0; i < mMemoryCount; ++i)
                mMemory[i].mPosition += shift;
            MemoryPass(call, MemoryPassPoint(call, position, segment));
            for (uint32_t i = 0; i < mMemoryCount; ++i)
                mMemory[i].mPosition = static_cast<int32_t>(mFillPosition) - 1;
        }
    }
    RemoveExpiredMemory();
    // Values read after the last fixed block's start of this call wait for the next start.
    MemoryPass(call, MemoryPassPoint(call, position, segment), mFillPosition != 0);
    FlushHostZeros(host);
    mLastOutputZero = !mDeliveredSound && mHostZeroFrames == hostFrames;
    return true;
}

bool Rebufferizer::AdvanceStill(OndrelProcessData& host, RunCallback still, void* context)
{
    const uint32_t blockSize = GetBlockSize();
    const uint32_t frames = host.mFrameCount;
    // Process's own way elsewhere: anything to gather, remember or hand on.
    if (still == nullptr || mInfo.mInterfaceVersion < 3 || blockSize == 0 || blockSize > kMaxBlockSize ||
        frames == 0 || !CheckChannels(host))
        return false;
    if (mMemoryCount != 0 || host.mParameterChanges.mCount != 0 || host.mMidiEvents.mCount != 0 ||
        mBlockData.mParameterChanges.mCount != 0 || mBlockData.mMidiEvents.mCount != 0 || mCarriedMidiCount != 0 ||
        (host.mInputs != nullptr && host.mInputCount != 0) || (host.mAuxInputs != nullptr && host.mAuxCount != 0) ||
        mAuxInputs.mAllZeroFrom != 0 || host.mFeedbackCount != 0 || !mFeedback.mPointers.empty() ||
        HasEventsToDeliver(mPendingData, host))
        return false;
    // Process's segments of such a block: the rest of the fixed block begun (the host block may end
    // inside it), whole blocks, the start of the next; every fixed block ended goes to `still` at once.
    const uint32_t room = blockSize - mFillPosition;
    const uint32_t blocks = frames < room ? 0 : (frames - room) / blockSize + 1;
    const uint32_t tail = blocks == 0 ? 0 : frames - room - (blocks - 1) * blockSize;
    // The frames handed to the host come from the block begun, which must hold +0 there.
    if (mOutputZeroFrames < (blocks == 0 ? mFillPosition + frames : blockSize) || blocks > mMaxRunLength)
        return false;
    CallState call = MakeCallState(host, nullptr, nullptr, nullptr, context, still);
    TakeCallTransport(host, call);
    // A block begun at another tempo is the engine's alone; Process hands it on by itself.
    if (mFillPosition != 0 && (mCarriedTempo != call.tempo || mCarriedPlaying != call.playing))
        return false;
    // The records' other fields stay as the last call set them: a still run reads the transport
    // PrepareFixedBlocks writes alone, and the next call that runs sets them all again.
    if (mFillPosition == 0)
        StartFixedBlockTransport(call, 0);
    if (blocks > 0 && !RunStillBlocks(call, blocks))
        return false;
    // The counts Process keeps: AgeMemory's first pass with nothing remembered, the block counter
    // (once per segment for a host block shorter than a fixed block, else once per fixed block).
    const uint64_t counter = mBlockCounter;
    const uint64_t span = call.smallHost ? blockSize / frames + 1 : 2;
    if (mExpiryMark < counter && span < counter && mExpiryMark < counter - span)
        mExpiryMark = counter - span;
    mBlocksThisCall = blocks;
    mBlockCounter += call.smallHost ? (blocks > 0 && tail > 0 ? 2 : 1) : blocks;
    if (blocks == 0) {
        mFillPosition += frames;
    } else {
        mFillPosition = tail;
        if (tail > 0)
            StartFixedBlockTransport(call, frames - tail);
    }
    for (uint32_t channel = 0; host.mOutputs && channel < host.mOutputCount; ++channel)
        if (host.mOutputs[channel])
            std::fill_n(host.mOutputs[channel], frames, 0.0f);
    mHostZeroBegin = frames;
    mHostZeroEnd = frames;
    mHostZeroFrames = frames;
    mDeliveredSound = false;
    mLastOutputZero = true;
    return true;
}

[[gnu::always_inline]] inline bool Rebufferizer::RunStillBlocks(const CallState& call, uint32_t blocks)
{
    // Process's runs write the engine's +0 over the start of the output buffers, at most a buffer's
    // worth: written here. The engine is handed no output channel (it writes none in a still run), so
    // that the blocks go in one call however many the host block holds.
    const uint32_t blockSize = call.blockSize;
    const uint32_t written = std::min(blocks, kChannelCapacity / blockSize) * blockSize;
    if (mOutputZeroFrames < written) {
        for (float* channel : mOutputs.mPointers)
            std::fill(channel + mOutputZeroFrames, channel + written, 0.0f);
        mOutputZeroFrames = written;
    }
    PrepareFixedBlocks(call, 0, blocks);
    float** const outputs = mBlockData.mOutputs;
    mBlockData.mOutputs = mNoOutputs.empty() ? nullptr : mNoOutputs.data();
    mBlockData.mOutputsHoldZeros = 1;
    mBlockData.mFrameCount = blocks * blockSize;
    const bool taken = call.runCallback(call.blockContext, mBlockData, blocks);
    mBlockData.mFrameCount = blockSize;
    mBlockData.mOutputs = outputs;
    return taken && mBlockData.mOutputLeftZero != 0;
}

Rebufferizer::PassPoint Rebufferizer::MemoryPassPoint(const CallState& call, uint32_t position, uint32_t segment) const
{
    const int32_t output = static_cast<int32_t>(mFillPosition) - 1;
    return PassPoint{static_cast<int64_t>(position) - 1, static_cast<int64_t>(segment) - 1, output,
                     call.smallHost ? output : 0};
}

void Rebufferizer::StartFixedBlockTransport(const CallState& call, uint32_t hostPosition)
{
    mCarriedTempo = call.tempo;
    mCarriedPosition =
        call.playing ? static_cast<float>(hostPosition * call.rate + call.startPosition) : 0.0f;
    mCarriedPlaying = call.playing;
}

void Rebufferizer::AgeMemory(const CallState& call)
{
    const uint64_t counter = mBlockCounter;
    if (mExpiryMark != counter - 1 && mMemoryCount > 0 && mMemory[0].mPosition == -1) {
        // The previous segment ended on a block edge: the new block starts from the
        // remembered values of the parameters this host block does not move.
        for (uint32_t i = 0; i < mMemoryCount; ++i) {
            const MemoryEntry& entry = mMemory[i];
            if (entry.mStamp > mExpiryMark && !HostHasPoints(call, entry.mId))
                EmitBlockChange(entry.mId, std::max(entry.mPosition, 0), entry.mValue);
        }
        mExpiryMark = counter - 1;
    } else if (mBlocksThisCall == 0) {
        const uint64_t span = call.smallHost ? call.blockSize / call.hostFrames + 1 : 2;
        if (mExpiryMark < counter && span < counter && mExpiryMark < counter - span)
            mExpiryMark = counter - span;
    }
}

bool Rebufferizer::HostHasPoints(const CallState& call, uint32_t id)
{
    // Memory entries and host groups usually come in the same order: the search
    // starts where the last one succeeded.
    const auto& changes = call.host.mParameterChanges;
    for (uint32_t step = 0; step < changes.mCount; ++step) {
        const uint32_t i = (mHostSearchStart + step) % changes.mCount;
        if (changes.mRecords[i].mParamKey == id) {
            mHostSearchStart = i;
            return true;
        }
    }
    return false;
}

void Rebufferizer::CopyInputs(const CallState& call, uint32_t hostPosition, uint32_t frames)
{
    if (frames == 0)
        return;
    const OndrelProcessData& host = call.host;
    for (uint32_t channel = 0; host.mInputs && channel < host.mInputCount; ++channel)
        if (host.mInputs[channel])
            std::copy_n(host.mInputs[channel] + hostPosition, frames, mInputs.mPointers[channel] + mFillPosition);
    // A side-chain channel the host does not pass (bus switched off) is heard as
    // silence, never as what an earlier block left in the buffer.
    // The engine only reads these buffers: frames that hold +0 already are not written again.
    const bool hostAux = host.mAuxInputs != nullptr && mBlockData.mAuxCount != 0;
    if (!hostAux && mFillPosition >= mAuxInputs.mAllZeroFrom)
        return;
    uint32_t allZeroFrom = 0;
    for (uint32_t channel = 0; channel < mAuxInputs.mPointers.size(); ++channel) {
        float* target = mAuxInputs.mPointers[channel] + mFillPosition;
        uint32_t& zeroFrom = mAuxInputs.mZeroFrom[channel];
        const uint32_t end = mFillPosition + frames;
        if (host.mAuxInputs && channel < mBlockData.mAuxCount && host.mAuxInputs[channel]) {
            std::copy_n(host.mAuxInputs[channel] + hostPosition, frames, target);
            zeroFrom = std::max(zeroFrom, end);
        } else if (mFillPosition < zeroFrom) {
            std::fill_n(target, frames, 0.0f);
            if (end >= zeroFrom)
                zeroFrom = mFillPosition;
        }
        allZeroFrom = std::max(allZeroFrom, zeroFrom);
    }
    mAuxInputs.mAllZeroFrom = allZeroFrom;
}

void Rebufferizer::GatherMidi(const CallState& call, uint32_t hostPosition, uint32_t frames)
{
    const MidiEventList& events = call.host.mMidiEvents;
    MidiEventList& block = mBlockData.mMidiEvents;
    if (events.mRecords == nullptr)
        return;
    const uint32_t capacity = ProcessDataWithBuffers::kMaxMidiEvents;
    const uint32_t examined = std::min(capacity - std::min(capacity, block.mCount), events.mCount);
    const int64_t begin = hostPosition;
    const int64_t end = static_cast<int64_t>(hostPosition) + frames;
    const bool reachesEnd = end >= call.hostFrames;
    // At the fixed block's start an event goes to this block; after it, to the next one.
    const auto gather = [&](const ProcessorMidiEvent& event, int64_t frame) {
        if (frame - begin + mFillPosition == 0)
            AppendWithOffset(block, capacity, event, 0);
        else if (mCarriedMidiCount < capacity)
            std::memcpy(&mCarriedMidi[sizeof(ProcessorMidiEvent) * mCarriedMidiCount++], &event, sizeof(event));
    };
    for (uint32_t i = 0; i < examined; ++i) {
        const int64_t offset = events.mRecords[i].mSampleOffset;
        if (offset >= begin && offset < end)
            gather(events.mRecords[i], offset);
        else if (reachesEnd && offset >= call.hostFrames) // late events land on the last host frame
            gather(events.mRecords[i], call.hostFrames - 1);
    }
}

void Rebufferizer::TakeCarriedMidi()
{
    MidiEventList& block = mBlockData.mMidiEvents;
    for (uint32_t i = 0; i < mCarriedMidiCount; ++i) {
        ProcessorMidiEvent event;
        std::memcpy(&event, &mCarriedMidi[sizeof(ProcessorMidiEvent) * i], sizeof(event));
        AppendWithOffset(block, ProcessDataWithBuffers::kMaxMidiEvents, event, 0);
    }
    mCarriedMidiCount = 0;
}

void Rebufferizer::Deliver(ProcessDataWithBuffers& record, OndrelProcessData& host, uint32_t hostPosition,
                           uint32_t frames, bool consume)
{
    DeliverAudio(record, host, mFillPosition, hostPosition, frames);
    DeliverRecordEvents(record, host, hostPosition, frames, consume);
}

void Rebufferizer::DeliverAudio(const ProcessDataWithBuffers& record, OndrelProcessData& host, uint32_t from,
                                uint32_t hostPosition, uint32_t frames)
{
    if (from + frames <= mOutputZeroFrames) {
        // +0 in every channel: cleared with the neighbouring frames, at the end of the call.
        if (mHostZeroEnd != hostPosition) {
            FlushHostZeros(host);
            mHostZeroBegin = hostPosition;
        }
        mHostZeroEnd = hostPosition + frames;
        mHostZeroFrames += frames;
    } else {
        mDeliveredSound = mDeliveredSound || frames > 0;
        for (uint32_t channel = 0; host.mOutputs && channel < host.mOutputCount; ++channel)
            if (host.mOutputs[channel])
                std::copy_n(record.mOutputs[channel] + from, frames, host.mOutputs[channel] + hostPosition);
    }
    for (uint32_t stream = 0; host.mFeedback && stream < host.mFeedbackCount; ++stream)
        if (host.mFeedback[stream])
            std::copy_n(record.mFeedback[stream] + from, frames, host.mFeedback[stream] + hostPosition);
}

void Rebufferizer::FlushHostZeros(OndrelProcessData& host)
{
    const uint32_t frames = mHostZeroEnd - mHostZeroBegin;
    for (uint32_t channel = 0; frames > 0 && host.mOutputs && channel < host.mOutputCount; ++channel)
        if (host.mOutputs[channel])
            std::fill_n(host.mOutputs[channel] + mHostZeroBegin, frames, 0.0f);
    mHostZeroBegin = mHostZeroEnd;
}

bool Rebufferizer::HasEventsToDeliver(const ProcessDataWithBuffers& record, const OndrelProcessData& host)
{
    if (record.mOutputMidiEvents.mCount != 0 || record.mOutputParameterChanges.mCount != 0)
        return true;
    // A host slot the record does not have is logged at each delivery.
    if (host.mMidiOutputSlots != nullptr && host.mMidiOutputSlotCount > record.mMidiOutputSlotCount)
        return true;
    for (uint32_t slot = 0; slot < record.mMidiOutputSlotCount; ++slot)
        if (record.mMidiOutputSlots[slot].mCount != 0)
            return true;
    return false;
}

void Rebufferizer::DeliverRecordEvents(ProcessDataWithBuffers& record, OndrelProcessData& host,
                                       uint32_t hostPosition, uint32_t frames, bool consume)
{
    // With nothing to hand on, delivering and consuming leave every list as it is.
    if (!HasEventsToDeliver(record, host))
        return;
    DeliverEvents(record.mOutputMidiEvents, host.mOutputMidiEvents, ProcessDataWithBuffers::kMaxOutputMidiEvents,
                  frames, hostPosition);
    DeliverEvents(record.mOutputParameterChanges, host.mOutputParameterChanges,
                  ProcessDataWithBuffers::kMaxOutputParameterChanges, frames, hostPosition);
    for (uint32_t slot = 0; host.mMidiOutputSlots && slot < host.mMidiOutputSlotCount; ++slot) {
        if (slot >= record.mMidiOutputSlotCount)
            LogUnknownSlot();
        else
            DeliverEvents(record.mMidiOutputSlots[slot], host.mMidiOutputSlots[slot],
                          ProcessDataWithBuffers::kMaxSlotMidiEvents, frames, hostPosition);
    }
    if (!consume)
        return;
    Consume(record.mOutputMidiEvents, frames);
    Consume(record.mOutputParameterChanges, frames);
    for (uint32_t slot = 0; slot < record.mMidiOutputSlotCount; ++slot)
        Consume(record.mMidiOutputSlots[slot], frames);
}

void Rebufferizer::RunFixedBlock(CallState& call, uint32_t hostPosition, uint32_t blocks)
{
    PrepareFixedBlocks(call, hostPosition, blocks);
    const uint32_t frames = blocks * call.blockSize;
    if (blocks > 1) {
        mBlockData.mFrameCount = frames;
        call.runCallback(call.blockContext, mBlockData, blocks);
        mBlockData.mFrameCount = call.blockSize;
    } else if (call.blockCallback) {
        call.blockCallback(call.blockContext, mBlockData);
    }
    mOutputZeroFrames = mBlockData.mOutputLeftZero != 0 ? std::max(mOutputZeroFrames, frames) : 0;
    mBlocksThisCall += blocks;
    if (!call.smallHost)
        mBlockCounter += blocks;
    mBlockData.mParameterChanges.mCount = 0;
    mBlockData.mMidiEvents.mCount = 0;
    TakeCarriedMidi();
}

void Rebufferizer::PrepareFixedBlocks(const CallState& call, uint32_t hostPosition, uint32_t blocks)
{
    if (call.version >= 3) {
        mBlockData.mTransport.mTempo = mCarriedTempo;
        mBlockData.mTransport.mPlaying = mCarriedPlaying;
        mBlockData.mMusicalPosition = mCarriedPosition;
    }
    mBlockData.mTempo = mCarriedTempo;
    mBlockData.mPlaying = mCarriedPlaying;
    const double expected = mFillPosition * call.rate - call.startPosition + mCarriedPosition;
    if (mCarriedPlaying && mFillPosition != 0 && hostPosition == 0 && std::fabs(expected) >= 1e-5) {
        mBlockData.mTransportJumpOffset = static_cast<int32_t>(mFillPosition);
        mBlockData.mTransportJumpPosition = call.startPosition;
    } else {
        mBlockData.mTransportJumpOffset = 0;
        mBlockData.mTransportJumpPosition = mCarriedPosition;
    }
    // A zero-aware callback is told where the output buffers hold +0 already and
    // says whether they still do; any other leaves mOutputLeftZero at 0.
    mBlockData.mOutputsHoldZeros = mOutputZeroFrames >= blocks * call.blockSize ? 1 : 0;
    mBlockData.mOutputLeftZero = 0;
}

uint32_t Rebufferizer::RunLength(const CallState& call, uint32_t hostPosition, uint32_t remaining) const
{
    // Blocks after the first may take nothing the engine would be handed
    // between blocks: no automation (then every pass emits nothing), no MIDI.
    // A block begun in the previous call may lead the run when the later
    // blocks would carry its tempo anyway.
    if (call.runCallback == nullptr || mMaxRunLength < 2 || call.smallHost || call.host.mParameterChanges.mCount != 0 ||
        mMemoryCount != 0 || mCarriedMidiCount != 0)
        return 1;
    if (mFillPosition != 0 && (mCarriedTempo != call.tempo || mCarriedPlaying != call.playing))
        return 1;
    const uint32_t blockSize = call.blockSize;
    const uint32_t room = blockSize - mFillPosition; // the first block's frames in this call
    uint32_t run = std::min({mMaxRunLength, (remaining - room) / blockSize + 1, kChannelCapacity / blockSize});
    const MidiEventList& events = call.host.mMidiEvents;
    const int64_t firstBlock = static_cast<int64_t>(hostPosition) - mFillPosition;
    const int64_t secondBlock = static_cast<int64_t>(hostPosition) + room;
    for (uint32_t i = 0; events.mRecords != nullptr && i < events.mCount && run > 1; ++i) {
        // Late events land on the last host frame. The run ends before the block an event falls in,
        // which gathers it (for the block after it, unless it lies on the block's first frame).
        const int64_t offset = std::min<int64_t>(events.mRecords[i].mSampleOffset, call.hostFrames - 1);
        if (offset >= secondBlock)
            run = std::min<uint32_t>(run, static_cast<uint32_t>((offset - secondBlock) / blockSize + 1));
        else if (offset >= static_cast<int64_t>(hostPosition) && offset != firstBlock)
            run = 1;
    }
    return run;
}

void Rebufferizer::ProcessRun(CallState& call, uint32_t hostPosition, uint32_t blocks)
{
    // The first block is gathered as a single one would be (from the fill
    // position on); the others only bring their audio.
    const uint32_t blockSize = call.blockSize;
    const uint32_t room = blockSize - mFillPosition;
    CopyInputs(call, hostPosition, room + (blocks - 1) * blockSize);
    GatherMidi(call, hostPosition, room);
    if (!call.aligned)
        Deliver(mPendingData, call.host, hostPosition, room, true);
    RunFixedBlock(call, hostPosition, blocks);
    if (call.aligned) {
        DeliverAudio(mBlockData, call.host, 0, hostPosition, blocks * blockSize);
        DeliverRecordEvents(mBlockData, call.host, hostPosition, blockSize, false);
    } else {
        // Each block goes out where the next one lies in the host block; the
        // last stays pending, where the next segment expects it. The events
        // take the steps single blocks would: the first block's are pending,
        // the later blocks bring no output parameters.
        MoveOutputToPending();
        DeliverAudio(mPendingData, call.host, 0, hostPosition + room, (blocks - 1) * blockSize);
        for (uint32_t block = 1; block < blocks && HasEventsToDeliver(mPendingData, call.host); ++block) {
            DeliverRecordEvents(mPendingData, call.host, hostPosition + room + (block - 1) * blockSize, blockSize,
                                true);
            mPendingData.mOutputParameterChanges.mCount = 0;
        }
        const uint32_t last = (blocks - 1) * blockSize;
        // After a run that left +0 throughout, the pending block holds +0 already.
        if (mOutputZeroFrames < last + blockSize)
            for (float* channel : mOutputs.mPointers)
                std::copy_n(channel + last, blockSize, channel);
        for (float* stream : mFeedback.mPointers)
            std::copy_n(stream + last, blockSize, stream);
    }
    ClearBlockOutputEvents();
    mFillPosition = 0;
}

void Rebufferizer::MoveOutputToPending()
{
    AppendAll(mBlockData.mOutputMidiEvents, mPendingData.mOutputMidiEvents,
              ProcessDataWithBuffers::kMaxOutputMidiEvents);
    for (uint32_t slot = 0; slot < mBlockData.mMidiOutputSlotCount; ++slot) {
        if (slot >= mPendingData.mMidiOutputSlotCount)
            LogUnknownSlot();
        else
            AppendAll(mBlockData.mMidiOutputSlots[slot], mPendingData.mMidiOutputSlots[slot],
                      ProcessDataWithBuffers::kMaxSlotMidiEvents);
    }
    ProcessDataList<ParameterPacket>& pending = mPendingData.mOutputParameterChanges;
    pending.mCount = 0;
    AppendAll(mBlockData.mOutputParameterChanges, pending, ProcessDataWithBuffers::kMaxOutputParameterChanges);
}

void Rebufferizer::ClearBlockOutputEvents()
{
    // Handed on (or delivered) already: kept, they would be handed on again.
    mBlockData.mOutputMidiEvents.mCount = 0;
    mBlockData.mOutputParameterChanges.mCount = 0;
    // The engine fills only the lists the block offers; the others are empty already.
    mBlockData.ClearMidiOutputSlots(mBlockData.mMidiOutputSlotCount);
}

void Rebufferizer::BlockPass(const CallState& call, uint32_t hostPosition, uint32_t room)
{
    const int32_t output = static_cast<int32_t>(mFillPosition);
    const PassPoint point{hostPosition, room, output, call.smallHost ? output : 0};
    ForEachGroup(call, [&](const ParameterPacket* first, const ParameterPacket* end) {
        EvaluateGroup(call, first, end, point, true,
                      [&](uint32_t id, float value) { EmitBlockChange(id, output, value); });
    });
}

void Rebufferizer::MemoryPass(const CallState& call, const PassPoint& point, bool owe)
{
    // One entry per parameter: an entry the value callback added during this
    // pass is updated, not doubled.
    ForEachGroup(call, [&](const ParameterPacket* first, const ParameterPacket* end) {
        EvaluateGroup(call, first, end, point, false, [&](uint32_t id, float value) {
            MemoryEntry* entry = FindMemoryEntry(id, mMemoryCount);
            if (entry != nullptr) {
                entry->mPosition = point.mOutput;
                entry->mValue = value;
            } else {
                AppendMemory(id, point.mOutput, value, mBlockCounter - 1);
                entry = FindMemoryEntry(id, mMemoryCount);
            }
            if (owe && entry != nullptr && entry->mOwed == 0) {
                entry->mOwed = 1;
                ++mOwedCount;
            }
        });
    });
}

void Rebufferizer::EmitOwedValues(const CallState& call)
{
    // A parameter this call moves is read at the block's start by the block pass, from the memory.
    for (uint32_t i = 0; i < mMemoryCount; ++i) {
        MemoryEntry& entry = mMemory[i];
        if (entry.mOwed == 0)
            continue;
        entry.mOwed = 0;
        if (!HostHasPoints(call, entry.mId))
            EmitBlockChange(entry.mId, 0, entry.mValue);
    }
    mOwedCount = 0;
}

template <typename Visit>
void Rebufferizer::ForEachGroup(const CallState& call, Visit&& visit)
{
    // The host's changes come grouped by parameter, each group ordered by offset.
    const auto& changes = call.host.mParameterChanges;
    if (changes.mRecords == nullptr)
        return;
    uint32_t begin = 0;
    while (begin < changes.mCount) {
        uint32_t end = begin + 1;
        while (end < changes.mCount && changes.mRecords[end].mParamKey == changes.mRecords[begin].mParamKey)
            ++end;
        visit(changes.mRecords + begin, changes.mRecords + end);
        begin = end;
    }
}

template <typename Emit>
void Rebufferizer::EvaluateGroup(const CallState& call, const ParameterPacket* first, const ParameterPacket* end,
                                 const PassPoint& point, bool blockPass, Emit&& emit)
{
    const uint32_t id = first->mParamKey;
    const ParameterPacket& last = *(end - 1);
    const int64_t query = point.mQuery;
    // A hold always comes before the point that ends it (same frame): neither the reference nor
    // the last point is ever one.
    const auto isHold = [](const ParameterPacket& packet) { return std::isnan(packet.mValue); };
    const ParameterPacket* reference = nullptr;
    for (const ParameterPacket* it = first; it != end; ++it)
        if (it->mSampleOffset <= query && !isHold(*it))
            reference = it;

    if (end - first >= 2 && query < point.mRoom && first->mSampleOffset == 0 && last.mSampleOffset == 0) {
        for (const ParameterPacket* it = first; it != end; ++it)
            if (!isHold(*it))
                emit(id, it->mValue);
        return;
    }

    float referenceValue = 0.0f;
    int64_t referencePosition = 0;
    const ParameterPacket* next = first;
    if (reference) {
        referenceValue = reference->mValue;
        referencePosition = reference->mSampleOffset;
        next = reference + 1 < end ? reference + 1 : nullptr;
    } else if (const MemoryEntry* entry = FindMemoryEntry(id, mMemoryCount)) {
        referenceValue = entry->mValue;
        referencePosition = entry->mPosition;
    } else if (const ParameterPacket* queued = blockPass && call.smallHost ? FindBlockChange(id) : nullptr) {
        referenceValue = queued->mValue;
        referencePosition = queued->mSampleOffset;
    } else {
        referenceValue = call.valueCallback ? call.valueCallback(call.valueContext, id) : 0.0f;
        AppendMemory(id, 0, referenceValue, mBlockCounter);
    }

    float value = 0.0f;
    if (last.mSampleOffset == query && !isHold(last)) {
        value = last.mValue;
    } else if (referencePosition == query) {
        value = referenceValue;
    } else if (last.mSampleOffset > query && next != nullptr) {
        const int64_t origin = referencePosition >= query ? referencePosition - point.mShift : referencePosition;
        const int64_t span = next->mSampleOffset - origin;
        if (isHold(*next))
            value = referenceValue; // a step ahead: the curve stays until its frame
        else if (next->mSampleOffset == referencePosition || span == 0)
            value = next->mValue;
        else
            value = referenceValue + static_cast<float>(query - origin) * (next->mValue - referenceValue) /
                                         static_cast<float>(span);
    } else {
        // The last point was taken at an earlier block start; the memory is always brought up to it.
        if (blockPass && query - point.mRoom >= last.mSampleOffset)
            return;
        value = last.mValue;
    }
    emit(id, value);
}

const ParameterPacket* Rebufferizer::FindBlockChange(uint32_t id) const
{
    const auto& changes = mBlockData.mParameterChanges;
    for (uint32_t i = changes.mCount; i > 0; --i)
        if (changes.mRecords[i - 1].mParamKey == id)
            return &changes.mRecords[i - 1];
    return nullptr;
}

Rebufferizer::MemoryEntry* Rebufferizer::FindMemoryEntry(uint32_t id, uint32_t limit)
{
    if (id < kIndexedIds) {
        const uint32_t slot = mMemoryIndex[id];
        return slot != 0 && slot <= limit ? &mMemory[slot - 1] : nullptr;
    }
    // Large ids: automated parameters come in the same order block after block,
    // so the search starts after the entry found last.
    for (uint32_t step = 0; step < limit; ++step) {
        const uint32_t i = (mMemorySearchStart + step) % limit;
        if (mMemory[i].mId == id) {
            mMemorySearchStart = i + 1 < limit ? i + 1 : 0;
            return &mMemory[i];
        }
    }
    return nullptr;
}

void Rebufferizer::AppendMemory(uint32_t id, int32_t position, float value, uint64_t stamp)
{
    if (mMemoryCount >= kParameterMemoryCapacity)
        return;
    mMemory[mMemoryCount++] = MemoryEntry{id, position, value, 0, stamp};
    if (id < kIndexedIds)
        mMemoryIndex[id] = mMemoryCount;
}

void Rebufferizer::RemoveExpiredMemory()
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < mMemoryCount; ++i) {
        const MemoryEntry entry = mMemory[i];
        const bool keep = entry.mStamp > mExpiryMark || entry.mOwed != 0;
        if (keep)
            mMemory[kept++] = entry;
        if (entry.mId < kIndexedIds)
            mMemoryIndex[entry.mId] = keep ? kept : 0;
    }
    mMemoryCount = kept;
}

bool Rebufferizer::EmitBlockChange(uint32_t id, int32_t position, float value)
{
    auto& changes = mBlockData.mParameterChanges;
    if (changes.mCount >= ProcessDataWithBuffers::kMaxParameterChanges)
        return false;
    changes.mRecords[changes.mCount++] = ParameterPacket{id, position, value};
    return true;
}

} // namespace Ondrel::WrapperLib
