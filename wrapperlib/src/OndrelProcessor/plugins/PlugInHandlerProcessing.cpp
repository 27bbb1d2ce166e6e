// PlugInHandler: preparing the processor for processing and running it per host block.
#include "PlugInHandler.h"
#include "OndrelProcessor/exchange/ScopedFlushDenormals.h"

#include "log/CLog.h"

#include <algorithm>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {

using namespace Processor;

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

// The cast is unchecked, so callers must know that the interface version is at least 2.
// SetUpProcessing tests this itself; the block path relies on the version tests in Process and
// ProcessStill.
IProcessor_V2& AsVersion2(IProcessor& processor)
{
    return static_cast<IProcessor_V2&>(processor);
}

} // namespace

// Settles the fixed block size first (version 2 on), then hands the sample rate to the processor,
// whose answer is the result. A refused block size returns before the sample rate is passed on.
bool PlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (!mInitialised || !mProcessor) {
        Logger().LogArgs("init", CLog::kError, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    const int32_t version = mInfo.mInterfaceVersion;
    if (version >= 2) {
        const int32_t blockSize = AsVersion2(*mProcessor).GetBlockSize();
        // Checked before anything is stored: a refused size must leave every record as it was.
        if (blockSize > static_cast<int32_t>(Rebufferizer::kMaxBlockSize)) {
            Logger().LogArgs("process", CLog::kError, "New buffer size (", blockSize, ") is bigger than max allowed (",
                             Rebufferizer::kChannelCapacity, ")");
            return false;
        }
        if (blockSize <= 0) { // a block that never fills would stall the audio thread
            Logger().LogArgs("process", CLog::kError, "New buffer size (", blockSize, ") is not a valid block size");
            return false;
        }
        // The latency recorded is one fixed block, so a block size of 64 gives 64 samples.
        // WriteInfoBackToProcessor knows only the records of version 4 and later, hence the guard.
        if (version >= 4) {
            mInfo.mLatency = blockSize;
            WriteInfoBackToProcessor();
        }
        // The cast to unsigned relies on the refusal of zero and negative sizes above.
        mRebufferizer.SetBlockSize(static_cast<uint32_t>(blockSize));
        Logger().LogArgs("process", CLog::kNotice, "Changed rebufferized buffer size to ", blockSize, " samples");
    }
    Logger().LogArgs("process", CLog::kNotice, "SetUpProcessing to audio engine, samplerate=",
                     sampleRate ? *sampleRate : 0.0f);
    return mProcessor->SetSampleRate(sampleRate);
}

// Each branch copies only the part of Info_V6 that the processor's record has at that version.
// Copying a larger slice would write past the end of an object the processor owns.
void PlugInHandler::WriteInfoBackToProcessor()
{
    // The processor's own record of its version takes the handler's copy.
    const int32_t version = mInfo.mInterfaceVersion;
    // GetInfo hands out a const reference; the cast lets the handler write into the processor's
    // own record through it.
    Info& own = const_cast<Info&>(mProcessor->GetInfo());
    if (version == 4) {
        static_cast<Info_V3&>(own) = static_cast<const Info_V3&>(mInfo);
        return;
    }
    if (version == 5) {
        static_cast<Info_V4&>(own) = static_cast<const Info_V4&>(mInfo);
        return;
    }
    // From version 6 on the record comes from its own accessor, which may answer null; then
    // nothing is written.
    Info_V6* full = static_cast<IProcessor_V6&>(*mProcessor).GetInfo_V6();
    if (full == nullptr)
        return;
    // Versions 6 to 8 take just the Info_V4 part and the MIDI slot count, leaving the other fields
    // of their record as they are. From version 9 on the whole record is replaced.
    if (version <= 8) {
        static_cast<Info_V4&>(*full) = static_cast<const Info_V4&>(mInfo);
        full->mMidiOutputSlots = mInfo.mMidiOutputSlots;
    } else {
        *full = mInfo;
    }
}

bool PlugInHandler::SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize)
{
    return mRebufferizer.SetFixedHostBlockSize(hostBlockSize);
}

void PlugInHandler::ResetProcessing()
{
    mRebufferizer.ResetProcessing();
}

void PlugInHandler::SilenceCarriedOutput()
{
    mRebufferizer.SilenceCarriedOutput();
}

// Clears the three answers about the last block before any early return, so a refused block can't
// show those of an earlier one. Below version 2 the processor gets the host block directly and
// IsLastOutputZero stays false, meaning not known.
bool PlugInHandler::Process(OndrelProcessData& data)
{
    mOutputZero = false;
    mLastStillAlone = false;
    mLastStillInputUnheard = false;
    if (!CanCallProcessor())
        return false;
    if (mInfo.mInterfaceVersion < 2)
        return mProcessor->Process(&data);
    const bool result = ProcessFixedBlocks(data);
    // A failed call never reports zero output, whatever the rebufferizer recorded.
    mOutputZero = result && mRebufferizer.IsLastOutputZero();
    return result;
}

bool PlugInHandler::ProcessStill(OndrelProcessData& data)
{
    // A block that ends no fixed block reaches the engine not at all: it stays as the last run left it.
    const bool stillAlone = std::exchange(mLastStillAlone, false);
    // Both marks are read and cleared in one step: a refusal below then leaves them false, and
    // RunStill can set them anew during AdvanceStill.
    const bool inputUnheard = std::exchange(mLastStillInputUnheard, false);
    // AdvanceStill stands last because it does the work: when an earlier test refuses, the
    // rebufferizer hasn't moved and the caller can run Process on the same block. Data parameter
    // changes rule this path out because it never hands them to the processor.
    if (!mTakesStillRuns || !CanCallProcessor() || mInfo.mInterfaceVersion < 8 || mZeroAwareRun == nullptr ||
        data.mDataParameterChanges.mCount != 0 ||
        (mRebufferizer.HasFixedHostBlockSize() && data.mFrameCount != mRebufferizer.GetExpectedHostBlockSize()) ||
        !mRebufferizer.AdvanceStill(data, &PlugInHandler::RunStill, this))
        return false;
    // With fixed blocks of 64 frames and host blocks of 16, three calls in four end no fixed
    // block. The marks saved above are put back for those.
    if (mRebufferizer.GetBlocksProcessedInLastCall() == 0) {
        mLastStillAlone = stillAlone;
        mLastStillInputUnheard = inputUnheard;
    }
    // Nothing to collect: the engine takes a still-only run only while it leaves no value, text or MIDI.
    mOutputZero = true;
    return true;
}

// Hands over data parameters, lets the rebufferizer cut the host block into fixed blocks, then
// collects what the processor put out. Parameter changes and MIDI input are not fed here but per
// block or run, in FeedFixedBlock.
bool PlugInHandler::ProcessFixedBlocks(OndrelProcessData& data)
{
    // Tested before the processor or the rebufferizer is touched, so a block of the wrong size
    // changes nothing in either.
    if (mRebufferizer.HasFixedHostBlockSize() && data.mFrameCount != mRebufferizer.GetExpectedHostBlockSize()) {
        Logger().LogArgs("process", CLog::kError, "Standalone error: called setUpProcessing with a buffer size of ",
                         mRebufferizer.GetExpectedHostBlockSize(), ", but called process with a buffer size of ",
                         data.mFrameCount, ".");
        return false;
    }
    IProcessor_V2& processor = AsVersion2(*mProcessor);
    // Keys outside are engine indices plus this base: it is subtracted on the way in and added on
    // the way out. With a base of 1000, key 1003 is the processor's parameter 3.
    const uint32_t idOffset = mRebufferizer.GetIdBase();
    // Data parameters reach the processor before the first fixed block.
    for (uint32_t i = 0; data.mDataParameterChanges.mRecords && i < data.mDataParameterChanges.mCount; ++i) {
        const DataParameterChange& change = data.mDataParameterChanges.mRecords[i];
        // Subtracting the base from a smaller key would wrap round to a huge index.
        if (change.mParamKey < idOffset)
            continue;
        // The processor takes the size through a pointer; the local copy keeps the host's record
        // unchanged if it writes there.
        int32_t size = static_cast<int32_t>(change.mSize);
        processor.SetParameterData(change.mParamKey - idOffset, change.mData, &size);
    }
    mRebufferizer.ClearFirstBlockFlag();
    const int32_t version = mInfo.mInterfaceVersion;
    // The run entries render each block as Process_V8 would: only where that is the block operation.
    // The zero-aware one takes single blocks too, so that every block says whether it left +0.
    const bool zeroAware = mZeroAwareRun != nullptr && version >= 8;
    // The zero-aware entry wins when both are present. With neither, or below version 8, run is
    // null and the rebufferizer has just the per-block callback.
    const bool runs = mFixedBlockRun != nullptr && version >= 8;
    const Rebufferizer::RunCallback run =
        zeroAware ? &PlugInHandler::RunZeroAware : runs ? &PlugInHandler::RunFixedBlocks : nullptr;
    // `this` is passed twice, once as context for ReadEngineValue and once for the block and run
    // callbacks; each casts it back to PlugInHandler.
    const bool result = mRebufferizer.Process(data, &PlugInHandler::ReadEngineValue, this,
                                              zeroAware ? &PlugInHandler::RunOneBlockZeroAware
                                                        : BlockCallbackForVersion(version),
                                              this, run);
    // Runs once per host block, after its fixed blocks, and also when the result is false.
    CollectOutputDataParameters(data);
    if (mRebufferizer.GetInfo().mHostFlag != 0) // the processor writes its MIDI into the process data
        return result;
    CollectOutputMidi(data);
    return result;
}

// Passes on the processor's own array without copying it, so the records last only as long as the
// processor keeps them. If the processor has no answer, the fields in data stay as they were.
void PlugInHandler::CollectOutputDataParameters(OndrelProcessData& data)
{
    OutputDataParameter* records = nullptr;
    int32_t count = 0;
    if (!AsVersion2(*mProcessor).GetOutputDataParameters(&records, &count))
        return;
    data.mOutputDataParameters.mRecords = records;
    data.mOutputDataParameters.mCount = static_cast<uint32_t>(std::max(count, 0));
    const uint32_t idOffset = mRebufferizer.GetIdBase();
    // Shifts the indices in place, in the processor's array. With a base of 0 there is nothing to
    // shift and the loop ends at once.
    for (uint32_t i = 0; records && idOffset != 0 && i < data.mOutputDataParameters.mCount; ++i)
        records[i].mIndex = static_cast<int32_t>(static_cast<uint32_t>(records[i].mIndex) + idOffset);
}

// Unlike the data parameters, the events are copied into the caller's array, which must have room
// for kMaxOutputMidiEvents.
void PlugInHandler::CollectOutputMidi(OndrelProcessData& data)
{
    ProcessorMidiEvent* events = nullptr;
    uint32_t count = 0;
    const bool answered = AsVersion2(*mProcessor).GetOutputMidi(&events, &count);
    // Reset before the tests so that an early return leaves no count from an earlier block.
    data.mOutputMidiEvents.mCount = 0;
    if (!answered || data.mOutputMidiEvents.mRecords == nullptr || events == nullptr || count == 0)
        return;
    // Events beyond the limit are dropped from the end: of 1100, the first 1024 are copied and 76
    // are logged as lost.
    const uint32_t copied = std::min(count, kMaxOutputMidiEvents);
    std::copy_n(events, copied, data.mOutputMidiEvents.mRecords);
    data.mOutputMidiEvents.mCount = copied;
    if (copied < count)
        Logger().LogArgs("", CLog::kError, "Failed to push Midi Output from engine, queue is full. ", count - copied,
                         " packets lost.");
}

// Called back by the rebufferizer with an outside key, hence the subtraction. It needs no check
// for a processor, since Process makes that check before the rebufferizer runs. A value the
// processor can't give reads as 0.
float PlugInHandler::ReadEngineValue(void* context, uint32_t key)
{
    auto& self = *static_cast<PlugInHandler*>(context);
    float value = 0.0f;
    if (self.mProcessor->GetParameterValue(key - self.mRebufferizer.GetIdBase(), &value))
        return value;
    return 0.0f;
}

// The operation is chosen at compile time, and the unchecked casts are valid only if the processor
// really has that interface version; BlockCallbackForVersion makes that match.
template <int Version>
bool PlugInHandler::CallProcessOperation(IProcessor& processor, OndrelProcessData& block)
{
    if constexpr (Version >= 8)
        return static_cast<IProcessor_V8&>(processor).Process_V8(AsEngineRecord(block));
    else if constexpr (Version >= 6)
        return static_cast<IProcessor_V6&>(processor).Process_V6(&block);
    else if constexpr (Version >= 4)
        return static_cast<IProcessor_V4&>(processor).Process_V4(&block);
    else if constexpr (Version == 3)
        return static_cast<IProcessor_V3&>(processor).Process_V3(&block);
    else
        return static_cast<IProcessor_V2&>(processor).Process_V2(&block);
}

template <int Version>
bool PlugInHandler::RunFixedBlock(void* context, OndrelProcessData& block)
{
    auto& self = *static_cast<PlugInHandler*>(context);
    // Denormals are flushed for the whole of the processor's work on the block.
    const ScopedFlushDenormals flushDenormals;
    self.FeedFixedBlock(block);
    const bool result = CallProcessOperation<Version>(*self.mProcessor, block);
    // Collected even after a failed operation, because this call also resets the block's output
    // count.
    self.CollectOutputParameterChanges(block);
    return result;
}

// Input is fed once, ahead of the whole run, and output changes are collected once after it.
// Everything in the block's change and MIDI lists therefore reaches the processor before the first
// of the blocks is rendered.
bool PlugInHandler::RunFixedBlocks(void* context, OndrelProcessData& block, uint32_t blocks)
{
    auto& self = *static_cast<PlugInHandler*>(context);
    const ScopedFlushDenormals flushDenormals;
    self.FeedFixedBlock(block);
    const bool result =
        self.mFixedBlockRun(self.mProcessor.get(), AsEngineRecord(block), static_cast<int32_t>(blocks));
    self.CollectOutputParameterChanges(block);
    return result;
}

bool PlugInHandler::RunZeroAware(void* context, OndrelProcessData& block, uint32_t blocks)
{
    auto& self = *static_cast<PlugInHandler*>(context);
    const ScopedFlushDenormals flushDenormals;
    self.FeedFixedBlock(block);
    // Still blocks first: the engine may put them off (nothing fed to it then), else the usual run.
    uint32_t result = self.CallZeroAwareRun(block, blocks, Processor::kRunStillOnly);
    // Once set, the mark stays set: a later refusal of a still run doesn't close ProcessStill
    // again. This is where that path gets opened, so at least one ordinary Process call has to
    // come before it.
    self.mTakesStillRuns = self.mTakesStillRuns || (result & Processor::kRunStill) != 0;
    // Only 0 means that the blocks were refused. Repeating the call after any other answer would
    // run the same blocks twice. The input is not fed again, as FeedFixedBlock has already handed
    // it over.
    if (result == 0)
        result = self.CallZeroAwareRun(block, blocks, 0);
    self.CollectOutputParameterChanges(block);
    return result != 0;
}

// Neither feeds input nor collects output, unlike RunZeroAware, and has no second attempt: a
// refusal goes back through AdvanceStill to ProcessStill, which returns false.
bool PlugInHandler::RunStill(void* context, OndrelProcessData& block, uint32_t blocks)
{
    const ScopedFlushDenormals flushDenormals;
    auto& self = *static_cast<PlugInHandler*>(context);
    const uint32_t result = self.CallZeroAwareRun(block, blocks, Processor::kRunStillOnly);
    self.mLastStillAlone = (result & Processor::kRunStill) != 0;
    // The unheard flag counts only together with kRunStill; on its own it leaves the mark false.
    self.mLastStillInputUnheard = self.mLastStillAlone && (result & Processor::kRunInputUnheard) != 0;
    return result != 0;
}

uint32_t PlugInHandler::CallZeroAwareRun(OndrelProcessData& block, uint32_t blocks, uint32_t flags)
{
    // Tells the engine that the output buffers already hold zeros. The promise is taken from the
    // block at each call, so both attempts in RunZeroAware carry it.
    if (block.mOutputsHoldZeros != 0)
        flags |= Processor::kRunOutputsHoldZeros;
    const uint32_t result =
        mZeroAwareRun(mProcessor.get(), AsEngineRecord(block), static_cast<int32_t>(blocks), flags);
    // Written after each call, so the second attempt in RunZeroAware replaces the mark of the
    // refused first one. An answer of 0 always clears it.
    block.mOutputLeftZero = (result & Processor::kRunOutputZero) != 0 ? 1 : 0;
    return result;
}

// Gives the zero-aware entry the signature of a block callback, so single blocks also get their
// left-zero mark.
bool PlugInHandler::RunOneBlockZeroAware(void* context, OndrelProcessData& block)
{
    return RunZeroAware(context, block, 1);
}

// Versions 5 and 7 have no process operation of their own here and share that of the version
// before them. The default serves 8 and later; versions below 2 never get this far, as Process
// handles them itself.
Rebufferizer::BlockCallback PlugInHandler::BlockCallbackForVersion(int32_t version)
{
    switch (version) {
    case 2:
        return &RunFixedBlock<2>;
    case 3:
        return &RunFixedBlock<3>;
    case 4:
    case 5:
        return &RunFixedBlock<4>;
    case 6:
    case 7:
        return &RunFixedBlock<6>;
    default:
        return &RunFixedBlock<8>;
    }
}

// The order matters to the processor: the block is opened, the parameter changes are sent and
// closed, and only then do the MIDI events follow, so notes arrive after the block's new values.
void PlugInHandler::FeedFixedBlock(OndrelProcessData& block)
{
    IProcessor_V2& processor = AsVersion2(*mProcessor);
    const uint32_t idOffset = mRebufferizer.GetIdBase();
    processor.BeginBlock();
    for (uint32_t i = 0; i < block.mParameterChanges.mCount; ++i) {
        const ParameterPacket& change = block.mParameterChanges.mRecords[i];
        // Has to come before the base test: 0xFFFFFFFF is never below the base, so it would pass
        // and be sent on as some other index.
        if (change.mParamKey == kNoParameter) {
            Logger().LogArgs("process", CLog::kError, "Trying to send param id -1 to engine");
            continue;
        }
        if (change.mParamKey < idOffset)
            continue;
        processor.SetParameterValue(change.mParamKey - idOffset, change.mValue);
    }
    processor.EndParameterChanges();
    for (uint32_t i = 0; i < block.mMidiEvents.mCount; ++i)
        processor.ProcessMidiEvent(&block.mMidiEvents.mRecords[i]);
}

// Writes from the start of the block's output list and replaces what was there. The count is
// zeroed first, so no answer, a null list or a count of zero or less leaves the list empty.
void PlugInHandler::CollectOutputParameterChanges(OndrelProcessData& block)
{
    OutputParameterChange* records = nullptr;
    int32_t count = 0;
    const bool answered = AsVersion2(*mProcessor).GetOutputParameterChanges(&records, &count);
    auto& output = block.mOutputParameterChanges;
    output.mCount = 0;
    if (!answered || output.mRecords == nullptr || records == nullptr || count <= 0)
        return;
    const uint32_t idOffset = mRebufferizer.GetIdBase();
    // The cast is sound because counts of zero or less have returned already. Of 5000 changes the
    // first 4096 are kept and 904 are logged as lost.
    const uint32_t appended = std::min(static_cast<uint32_t>(count), kMaxOutputParameterChanges);
    for (uint32_t i = 0; i < appended; ++i)
        output.mRecords[i] = ParameterPacket{static_cast<uint32_t>(records[i].mIndex) + idOffset, records[i].mHostField,
                                             records[i].mValue};
    output.mCount = appended;
    if (appended < static_cast<uint32_t>(count))
        Logger().LogArgs("", CLog::kError, "Failed to push parameters from engine, queue is full. ",
                         static_cast<uint32_t>(count) - appended, " packets lost.");
}

} // namespace Ondrel::WrapperLib
