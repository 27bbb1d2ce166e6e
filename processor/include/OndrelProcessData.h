#pragma once

#include <cstddef>
#include <cstdint>

namespace Ondrel::Processor {

// The host's transport state for one block (4-byte aligned: it sits at byte
// 156 of OndrelProcessData). The engine reads only mTempo.
struct ProcessTransport {
    int32_t mFlags = 0;
    float mPositionInBeats = 0.0f;
    float mTempo = 120.0f; // beats per minute
    int32_t mTimeSignatureNumerator = 4;
    int32_t mTimeSignatureDenominator = 4;
};

static_assert(sizeof(ProcessTransport) == 20);
static_assert(offsetof(ProcessTransport, mTempo) == 8);

// The per-block record of Process_V8, filled by the host. The engine reads
// mOutputs, mFrameCount, mTransport.mTempo and mInputs; the reserved areas
// belong to the host's own bookkeeping.
struct OndrelProcessData {
    int32_t mProcessMode = 0;
    int32_t mSampleSize = 0;
    int32_t mOutputChannelCount = 2;
    int32_t mInputChannelCount = 0;
    float** mOutputs = nullptr; // left and right output buffers
    int64_t mProjectTimeSamples = 0;
    int64_t mContinuousTimeSamples = 0;
    int32_t mFrameCount = 0;
    uint8_t mHostReserved[112] = {};
    ProcessTransport mTransport;
    float** mInputs = nullptr; // left and right input buffers, or null
};

static_assert(offsetof(OndrelProcessData, mOutputs) == 16);
static_assert(offsetof(OndrelProcessData, mFrameCount) == 40);
static_assert(offsetof(OndrelProcessData, mTransport) == 156);
static_assert(offsetof(OndrelProcessData, mTransport) + offsetof(ProcessTransport, mTempo) == 164);
static_assert(offsetof(OndrelProcessData, mInputs) == 176);

} // namespace Ondrel::Processor
