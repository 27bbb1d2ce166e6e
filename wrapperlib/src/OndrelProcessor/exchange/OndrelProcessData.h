#pragma once

#include "ParameterPacket.h"

#include <OndrelProcessData.h>
#include <OutputDataParameter.h>
#include <ProcessorMidiEvent.h>

#include <cstddef>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A counted list inside the process data: the count, then the records.
template <typename Record>
struct ProcessDataList {
    uint32_t mCount = 0;
    Record* mRecords = nullptr;
};

// A data-parameter change for the engine (24 bytes, the layout of the engine's
// own output data records).
struct DataParameterChange {
    uint32_t mParamKey = 0;
    uint64_t mSize = 0;
    const void* mData = nullptr;
};

// The four values the host gives at the head of a block, repeated for
// processors that read them as one block.
struct ProcessTransportBlock {
    uint32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f;
    uint8_t mPlaying = 0;
};

using MidiEventList = ProcessDataList<Processor::ProcessorMidiEvent>;

// The host's full view of the per-block record handed to the engine. The engine
// reads a few members at fixed byte positions (checked below); every other
// member is the host's bookkeeping and is laid out here.
struct OndrelProcessData {
    uint32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f; // beats per minute
    uint8_t mPlaying = 0;
    float** mOutputs = nullptr;
    float** mInputs = nullptr;
    uint32_t mInputCount = 0;
    uint32_t mOutputCount = 0;
    uint32_t mFrameCount = 0;
    MidiEventList mMidiEvents;
    ProcessDataList<ParameterPacket> mParameterChanges;
    ProcessDataList<DataParameterChange> mDataParameterChanges;
    ProcessDataList<ParameterPacket> mOutputParameterChanges;
    ProcessDataList<Processor::OutputDataParameter> mOutputDataParameters;
    MidiEventList mOutputMidiEvents;
    float** mFeedback = nullptr; // one float per frame per stream
    uint32_t mFeedbackCount = 0;
    ProcessTransportBlock mTransport;
    float mMusicalPosition = 0.0f; // quarter notes at the first frame
    float** mAuxInputs = nullptr;
    uint32_t mAuxCount = 0;
    MidiEventList* mMidiOutputSlots = nullptr;
    uint32_t mMidiOutputSlotCount = 0;
    int32_t mTransportJumpOffset = 0;
    float mTransportJumpPosition = 0.0f;
    // Around one fixed-block call, for a zero-aware engine: every output frame
    // of the call holds +0 before it (set by the rebufferizer), and after it
    // (set by the handler from the engine's answer).
    uint8_t mOutputsHoldZeros = 0;
    uint8_t mOutputLeftZero = 0;
};

// The members the engine reads must sit where the engine's record has them.
static_assert(offsetof(OndrelProcessData, mOutputs) == offsetof(Processor::OndrelProcessData, mOutputs));
static_assert(offsetof(OndrelProcessData, mFrameCount) == offsetof(Processor::OndrelProcessData, mFrameCount));
static_assert(offsetof(OndrelProcessData, mTransport) + offsetof(ProcessTransportBlock, mTempo) ==
              offsetof(Processor::OndrelProcessData, mTransport) + offsetof(Processor::ProcessTransport, mTempo));
static_assert(offsetof(OndrelProcessData, mAuxInputs) == offsetof(Processor::OndrelProcessData, mInputs));
static_assert(sizeof(DataParameterChange) == sizeof(Processor::OutputDataParameter));

// The engine's view of the same storage.
inline Processor::OndrelProcessData* AsEngineRecord(OndrelProcessData& data)
{
    return reinterpret_cast<Processor::OndrelProcessData*>(&data);
}

} // namespace Ondrel::WrapperLib
