#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// Information records, one per interface version; each version appends its
// fields. They cross the library boundary by pointer, so field order, widths
// and padding are fixed (x86-64, natural alignment).

struct Info {
    int32_t mParameterNumber = 0;
    int32_t mOutputCount = 0;
    int32_t mInputCount = 0;
};

struct Info_V2 : Info {
    int32_t mFeedbackStreamCount = 0;
    int32_t mLatency = 0;
    int32_t mInterfaceVersion = 0;
};

struct Info_V3 : Info_V2 {
    int32_t mHostOption = 0; // meaning belongs to the host
};

struct Info_V4 : Info_V3 {
    uint8_t mHostFlag = 0; // meaning belongs to the host
};

// From here on the record starts with a virtual-table pointer and the
// Info_V4 part follows it at byte 8.
struct Info_V5 : Info_V4 {
    virtual ~Info_V5() = default;
    int32_t mMidiOutputSlots = 0;
};

struct Info_V6 : Info_V5 {
    float mMinSampleRate = 0.0f;
    float mMaxSampleRate = 0.0f;
};

static_assert(sizeof(Info) == 12);
static_assert(sizeof(Info_V2) == 24);
static_assert(sizeof(Info_V3) == 28);
static_assert(sizeof(Info_V4) == 32);
static_assert(sizeof(Info_V6) == 56);

} // namespace Ondrel::Processor
