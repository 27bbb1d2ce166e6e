/*
 * Takes the host's calls for parameters, state, notes and audio and passes them on to one synth
 * engine. Calls that can change the engine run BeforeChange first, which renders the still blocks
 * put off earlier, so the engine sees everything in the order the host sent it. Notes, pressure
 * and the sample rate share the single mEvent, whose fields are filled before SendEvent. Audio
 * enters through Process_V8 or ProcessFixedBlocks: RenderStill is tried first, and RenderBlock
 * with RenderOneBlock does the rest through buffers of the engine's own block length.
 */
#include "OrvexProcessor.h"

#include "IProcessorFactory.h"
#include "log/CLog.h"
#include "ParameterTable.h"
#include "ParameterTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::Processor {

namespace {
// Tempo-synchronised parameters, re-applied in this order when the host
// tempo changes: delay, LFO, sequencer, sample and hold, tracking 1..4.
constexpr uint32_t kSyncedParameters[] = {138, 141, 165, 142, 143, 144, 145, 146};
constexpr float kMinTempo = 1.0f;
constexpr float kMaxTempo = 350.0f;
constexpr float kPressureScale = 0.007874016f; // 1 / 127
} // namespace

OrvexProcessor::OrvexProcessor()
    : mOwnedInfo(std::make_unique<Info_V6>())
{
    Info_V6& info = *mOwnedInfo;
    info.mInterfaceVersion = kProcessorInterfaceVersion;
    info.mOutputCount = kOutputCount;
    info.mInputCount = kInputCount;
    info.mFeedbackStreamCount = 0;
    info.mLatency = kBlockSize;
    info.mHostOption = 2;
    info.mHostFlag = 0;
    info.mMidiOutputSlots = 0;
    info.mMinSampleRate = kMinSampleRate;
    info.mMaxSampleRate = kMaxSampleRate;
    // A plain pointer into the record that mOwnedInfo keeps for the processor's whole life.
    mInfoV6 = mOwnedInfo.get();

    const auto fillLegacy = [](Info_V2& legacy, int32_t version) {
        legacy.mOutputCount = kOutputCount;
        legacy.mInputCount = kInputCount;
        legacy.mLatency = kBlockSize;
        legacy.mInterfaceVersion = version;
    };
    fillLegacy(mInfoForVersion3, 3);
    fillLegacy(mInfoForVersion4, 4);
    mInfoForVersion4.mHostOption = 2;
    fillLegacy(mInfoForVersion5, 5);
    mInfoForVersion5.mHostOption = 2;
    mBlockSize = kBlockSize;

    // An engine whose construction failed stays silent; the processor is
    // still usable.
    mEngine.ClearState();
    (void)mEngine.Construct(mEvent);
    mEvent.mSampleRate = mSampleRate;
    SendEvent(SampleRate);

    // Until this is set, RenderStill declines and RenderBlock only clears the outputs.
    mReady = true;
    // A host that runs at 120 from the start finds this tempo standing, so its first block
    // re-applies nothing.
    mParameters.SetTempo(120.0);
    mBlockInProgress = 0;
}

// Still blocks that are owed at this point are dropped unrendered; the host already has their
// zeros.
OrvexProcessor::~OrvexProcessor()
{
    mEngine.Destroy();
}

bool OrvexProcessor::SetSampleRate(float* rate)
{
    BeforeChange();
    if (rate == nullptr)
        return false;
    float value = *rate;
    // Zero and NaN are tested before the range, because the range test would refuse them instead
    // of falling back to 44100. So 0 becomes 44100, 48000 is taken as it is, and 22050 returns
    // false.
    if (value == 0.0f || std::isnan(value)) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            "dsp", CLog::kWarning,
            "You're trying to set sample rate to 0, which is not supported. We automatically force sample rate to 44100");
        value = kMinSampleRate;
    } else if (!(value >= kMinSampleRate && value <= kMaxSampleRate)) {
        return false; // outside the supported range: keep the current rate
    }
    mEvent.mSampleRate = value;
    SendEvent(SampleRate);
    return true;
}

bool OrvexProcessor::SetParameterValue(uint32_t index, float value)
{
    BeforeChange();
    // The tooltip index stores no value here: its value is the number of the parameter whose text
    // the host wants. The cast truncates, so 12.7 asks for parameter 12, -0.5 for parameter 0, and
    // 298 or NaN becomes -1.
    if (index != EngineParameters::kTooltipUpdate) {
        mParameters.Set(index, value);
        return true;
    }
    // Converting a value beyond int32 (or not a number) would be undefined:
    // such a value names no parameter.
    const bool names = value > -1.0f && value < static_cast<float>(kParameterCount);
    UpdateDisplayText(names ? static_cast<int32_t>(value) : -1);
    return true;
}

bool OrvexProcessor::GetParameterValue(uint32_t index, float* value)
{
    // Reading skips BeforeChange, so a host that polls values does not stop still blocks from
    // being put off.
    if (value != nullptr)
        *value = mParameters.Get(index);
    return true;
}

bool OrvexProcessor::GetParameterName(uint32_t index, char* name)
{
    const char* text = ParameterTable::Name(index);
    if (text == nullptr || name == nullptr)
        return false;
    // strncpy fills the rest of its range with zeros, so the caller's buffer must hold kNameSize
    // bytes even for a short name.
    std::strncpy(name, text, ParameterTable::kNameSize - 1);
    name[ParameterTable::kNameSize - 1] = '\0';
    return true;
}

bool OrvexProcessor::GetParameterData(uint32_t index, void* buffer, int32_t* size)
{
    return mParameters.GetData(index, buffer, size);
}

bool OrvexProcessor::SetParameterData(uint32_t index, const void* data, int32_t* size)
{
    BeforeChange();
    return mParameters.SetData(index, data, size);
}

bool OrvexProcessor::GetOutputParameterChanges(OutputParameterChange** records, int32_t* count)
{
    return mParameters.OutputChanges(records, count);
}

void OrvexProcessor::ReapplyParameters()
{
    BeforeChange();
    mParameters.Reapply();
}

bool OrvexProcessor::GetState(void* buffer, uint64_t* size)
{
    if (size == nullptr)
        return false;
    // A size of 0 is a question: the host learns the needed size and calls again with a buffer.
    // Any other wrong size, or a null buffer, also gets the needed size but fails.
    if (*size == 0) {
        *size = StateBlockLayout::kSize;
        return true;
    }
    if (*size != StateBlockLayout::kSize || buffer == nullptr) {
        *size = StateBlockLayout::kSize;
        return false;
    }
    std::memcpy(buffer, mStateBlock, StateBlockLayout::kSize);
    return true;
}

// The notes end first, then the default patch goes in under the blob. A blob shorter than the
// state block therefore leaves defaults in the tail, a longer one is cut, and a null one gives the
// plain default patch. ReapplyParameters must come after the copy, as it works from the new
// contents.
bool OrvexProcessor::SetState(const void* blob, uint64_t size)
{
    BeforeChange();
    QueueAllNotesOff();
    ResetEngine();
    if (blob != nullptr)
        std::memcpy(mStateBlock, blob, std::min<uint64_t>(size, StateBlockLayout::kSize));
    ReapplyParameters();
    mEngine.LandValues();
    return true;
}

// The text is formatted in the staging buffer first, so that an empty result cannot wipe the one
// already published.
void OrvexProcessor::UpdateDisplayText(int32_t index)
{
    GetParameterDisplayText(index);
    if (mStagingText[0] == '\0')
        return; // no text: the published one stays and the host sees nothing new
    mNewDisplayText = 1;
    std::memset(mDisplayText, 0, sizeof(mDisplayText));
    // Copies at most 255 bytes; the cleared last byte stays as the terminator, so a 300-byte text
    // is cut to 255.
    std::memcpy(mDisplayText, mStagingText, strnlen(mStagingText, sizeof(mDisplayText) - 1));
}

void OrvexProcessor::GetParameterDisplayText(int32_t index)
{
    std::memset(mStagingText, 0, sizeof(mDisplayText));
    ParameterTexts::Format(index, mStateBlock, mStagingText, sizeof(mStagingText));
}

bool OrvexProcessor::GetOutputDataParameters(OutputDataParameter** records, int32_t* count)
{
    mOutputData.mIndex = kTooltipTextParameter;
    mOutputData.mSize = sizeof(mDisplayText);
    mOutputData.mData = mDisplayText;
    if (mNewDisplayText == 0)
        return false;
    // Each published text is handed out once, even to a caller that passes null pointers. The
    // record points at mDisplayText itself, so the next published text overwrites what the host
    // was given.
    mNewDisplayText = 0;
    if (records != nullptr)
        *records = &mOutputData;
    if (count != nullptr)
        *count = 1;
    return true;
}

bool OrvexProcessor::ProcessMidiEvent(const ProcessorMidiEvent* event)
{
    BeforeChange();
    if (event == nullptr)
        return true;
    uint8_t status = event->Status();
    const uint8_t data1 = event->Data1() & 0x7F;
    const uint8_t data2 = event->Data2();
    // In MIDI a note-on with velocity 0 means note-off: status 0x95 with a zero second byte
    // becomes 0x80. The switch drops the low four bits, so all channels play alike.
    if (status >= 0x90 && status <= 0x9F && data2 == 0)
        status = 0x80;
    switch (status & 0xF0) {
    case 0x80:
        NoteOnOff(data1, 0);
        break;
    case 0x90:
        NoteOnOff(data1, data2 & 0x7F);
        break;
    case 0xA0:
        PolyPressure(data1, static_cast<int8_t>(data2));
        break;
    default:
        break; // controllers, programs, channel pressure, bend, system: not played here
    }
    return true;
}

void OrvexProcessor::NoteOnOff(int32_t note, int32_t velocity)
{
    BeforeChange();
    mEvent.mNote = note;
    mEvent.mVelocity = velocity;
    // The velocity alone selects on or off, so a direct caller releases a note by passing 0.
    mEvent.mSelector = velocity > 0 ? EngineEvent::kNoteOn : EngineEvent::kNoteOff;
    SendEvent(NoteEvent);
}

void OrvexProcessor::PolyPressure(int32_t note, int32_t value)
{
    BeforeChange();
    mEvent.mNote = note;
    // Scales 0..127 to 0..1; a value of 64 gives about 0.504.
    mEvent.mPressure = static_cast<float>(value) * kPressureScale;
    SendEvent(Pressure);
}

void OrvexProcessor::QueueAllNotesOff()
{
    BeforeChange();
    mEngine.AllNotesOff();
}

// Replaces the patch as well as ending the notes: ResetEngine writes the default patch over the
// state block, so the settings held there are lost.
bool OrvexProcessor::Reset()
{
    BeforeChange();
    QueueAllNotesOff();
    ResetEngine();
    mEngine.LandValues();
    return true;
}

// Rewrites the state block alone; callers that need the parameters sent on afterwards do it
// themselves, as SetState does.
void OrvexProcessor::ResetEngine()
{
    BeforeChange();
    SynthEngine::ResetToDefaultPatch(mStateBlock);
    std::memset(mStateBlock + StateBlockLayout::kLastWordOffset, 0, 4);
}

void OrvexProcessor::GetStateBuffer(void** data, uint64_t* size)
{
    // This is the live block, where GetState gives a copy; the pointer is good only while the
    // processor lives.
    if (data != nullptr)
        *data = mStateBlock;
    if (size != nullptr)
        *size = StateBlockLayout::kSize;
}

bool OrvexProcessor::GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count)
{
    if (mMidiOutputCount == 0)
        return false;
    if (events != nullptr)
        *events = mMidiOutput;
    if (count != nullptr)
        *count = static_cast<uint32_t>(mMidiOutputCount);
    // Emptied once reported, so the same events are not returned twice. The array itself stays in
    // place for the host to read.
    mMidiOutputCount = 0;
    return true;
}

bool OrvexProcessor::Process_V8(OndrelProcessData* data)
{
    BeforeChange();
    if (data == nullptr)
        return false;
    ProcessBlock(data->mInputs, data->mOutputs, data->mFrameCount, &data->mTransport);
    return true;
}

uint32_t OrvexProcessor::ProcessFixedBlocks(OndrelProcessData* data, int32_t blockCount, uint32_t flags)
{
    // The host's early call of its block: the lines the run will read, asked for (none while still
    // blocks are put off: the next will most likely be too).
    if (data == nullptr && blockCount == 0) {
        if (!mMayOwe)
            PrefetchBlock();
        return true;
    }
    // Dividing the frame count avoids an overflow in blockCount * kBlockSize. With 100 frames and
    // 44-sample blocks, two blocks fit and a request for three is refused.
    if (data == nullptr || blockCount < 1 || blockCount > data->mFrameCount / kBlockSize)
        return 0;
    // Must branch off before BeforeChange, which would render the owed blocks and clear mMayOwe,
    // so that no block could ever be put off.
    if ((flags & kRunStillOnly) != 0)
        return ProcessStillOnly(data, blockCount, flags);
    BeforeChange();
    mOutputsHoldZeros = (flags & kRunOutputsHoldZeros) != 0;
    mOutputWritten = false;
    // The engine takes two input and two output channels.
    float* inputs[2] = {nullptr, nullptr};
    float* outputs[kOutputCount] = {};
    for (int32_t block = 0; block < blockCount;) {
        const int32_t offset = block * kBlockSize;
        // Offers the whole rest of the run: at block 2 of 5 the offset is 88 frames and three
        // blocks are offered. A result of 0 sends just this one block down the general path, and
        // the next pass asks again.
        const int32_t still = RenderStill(&data->mTransport, blockCount - block);
        if (still > 0) {
            ZeroOutputs(data->mOutputs, offset, still * kBlockSize);
            block += still;
            continue;
        }
        // A missing channel stays null instead of becoming null plus an offset, which later null
        // checks would take for a buffer.
        for (int channel = 0; data->mInputs != nullptr && channel < 2; ++channel)
            inputs[channel] = data->mInputs[channel] != nullptr ? data->mInputs[channel] + offset : nullptr;
        for (int channel = 0; data->mOutputs != nullptr && channel < kOutputCount; ++channel)
            outputs[channel] = data->mOutputs[channel] != nullptr ? data->mOutputs[channel] + offset : nullptr;
        RenderBlock(data->mInputs != nullptr ? inputs : nullptr, data->mOutputs != nullptr ? outputs : nullptr,
                    kBlockSize, &data->mTransport);
        ++block;
    }
    // The host's promise covers this run only; left set, it would keep later calls from clearing
    // their outputs.
    mOutputsHoldZeros = false;
    // The output counts as zero unless some block copied sound into it.
    return kRunRendered | (mOutputWritten ? 0 : kRunOutputZero);
}

// Renders one engine block per call, whatever the frame count; a negative count is treated as 0.
void OrvexProcessor::ProcessBlock(float** inputs, float** outputs, int32_t frames, const ProcessTransport* transport)
{
    BeforeChange();
    if (RenderStill(transport, 1) == 1) {
        ZeroOutputs(outputs, 0, std::max<int32_t>(frames, 0));
        return;
    }
    RenderBlock(inputs, outputs, frames, transport);
}

void OrvexProcessor::RenderBlock(float** inputs, float** outputs, int32_t frames, const ProcessTransport* transport)
{
    if (mBlockInProgress != 0) {
        // The previous block never finished.
        QueueAllNotesOff();
    }
    mBlockInProgress = 1;
    const int32_t hostFrames = std::max<int32_t>(frames, 0);
    // Cleared before anything else, because the steps below may write nothing (not ready, preset
    // loading, silent block) or fewer frames than the host gave.
    ZeroOutputs(outputs, 0, hostFrames);
    if (mReady && !mParameters.IsPresetLoading()) {
        FollowHostTempo(transport);
        RenderOneBlock(inputs, outputs, hostFrames);
    }
    mBlockInProgress = 0;
}

// Still blocks the engine renders in a row (SynthEngine::RenderStillRun):
// only where a block of RenderBlock would render with the tempo as it is,
// the engine's block buffers then as a silent block leaves them.
int32_t OrvexProcessor::RenderStill(const ProcessTransport* transport, int32_t blocks)
{
    // An unfinished block must reach RenderBlock, which ends the hanging notes, and a new tempo
    // must reach FollowHostTempo; a still run would skip both.
    if (mBlockInProgress != 0 || !mReady || mParameters.IsPresetLoading() || !TempoStands(transport))
        return 0;
    const auto still = static_cast<int32_t>(mEngine.RenderStillRun(blocks));
    // mBlockOutputZero promises that mBlockOutput is all zeros. Sound left by an earlier block is
    // cleared here once, so that the promise holds for the next Render.
    if (still > 0 && !mBlockOutputZero) {
        for (float* block : mBlockOutput)
            std::fill(block, block + kBlockLength, 0.0f);
        mBlockOutputZero = true;
    }
    return still;
}

// Clears host frames, unless the host said they hold +0 already.
void OrvexProcessor::ZeroOutputs(float** outputs, int32_t offset, int32_t frames) const
{
    if (outputs == nullptr || mOutputsHoldZeros)
        return;
    for (int channel = 0; channel < kOutputCount; ++channel)
        if (outputs[channel] != nullptr)
            std::fill(outputs[channel] + offset, outputs[channel] + offset + frames, 0.0f);
}

// A tempo that is not a number would pass the clamp and re-apply the
// synchronised parameters on every block: it leaves the tempo as it is.
bool OrvexProcessor::TempoStands(const ProcessTransport* transport) const
{
    if (transport == nullptr)
        return true;
    const float hostTempo = transport->mTempo;
    return std::isnan(hostTempo) || static_cast<double>(hostTempo) == mParameters.Tempo();
}

void OrvexProcessor::FollowHostTempo(const ProcessTransport* transport)
{
    // A null transport counts as a standing tempo, so the code below can read the transport
    // without a check.
    if (TempoStands(transport))
        return;
    // The tempo is stored before the loop, so that the parameters are set again under the new one.
    // Their own values are read and written back unchanged.
    mParameters.SetTempo(std::clamp(transport->mTempo, kMinTempo, kMaxTempo));
    for (uint32_t parameter : kSyncedParameters) {
        float value = 0.0f;
        GetParameterValue(parameter, &value);
        mParameters.Set(parameter, value);
    }
}

// Renders one engine block and copies what fits into the host buffers; a
// shorter host input is padded with silence, so nothing is read or written
// past the host's frame count.
void OrvexProcessor::RenderOneBlock(float** inputs, float** outputs, int32_t frames)
{
    // A host block of 30 frames gives the engine 30 samples and 14 zeros, and takes back the first
    // 30 of the 44 rendered. A block of 64 gets 44, and its last 20 frames stay zero.
    const int32_t fitting = std::min<int32_t>(frames, static_cast<int32_t>(kBlockLength));
    const float* engineInputs[2] = {nullptr, nullptr};
    // An engine that reads no input gets null pointers and the copying is saved. Otherwise a
    // missing channel is passed as a full block of silence.
    if (inputs != nullptr && mEngine.ReadsInput()) {
        for (int channel = 0; channel < 2; ++channel) {
            float* block = mBlockInput[channel];
            const int32_t given = inputs[channel] != nullptr ? fitting : 0;
            if (given > 0)
                std::copy(inputs[channel], inputs[channel] + given, block);
            std::fill(block + given, block + kBlockLength, 0.0f);
            engineInputs[channel] = block;
        }
    }
    // Render must be given zeroed buffers; after a silent block they still are, and the fill is
    // skipped.
    if (!mBlockOutputZero)
        for (float* block : mBlockOutput)
            std::fill(block, block + kBlockLength, 0.0f);
    mBlockOutputZero = mEngine.Render(engineInputs[0], engineInputs[1], mBlockOutput[0], mBlockOutput[1]);
    // A silent block leaves the host buffers as ProcessBlock zeroed them.
    if (outputs == nullptr || mBlockOutputZero)
        return;
    mOutputWritten = true;
    for (int channel = 0; channel < kOutputCount; ++channel)
        if (outputs[channel] != nullptr)
            std::copy(mBlockOutput[channel], mBlockOutput[channel] + fitting, outputs[channel]);
}

} // namespace Ondrel::Processor
