#pragma once

#include "modules/patching/JackBank.h"
#include "modules/patching/VoiceModuleFrame.h"

#include <cstdint>

namespace Ondrel::Processor {

// The electronic switch: per voice input A or input B to the output, chosen
// by a clock through a Schmitt trigger whose thresholds sit 0.05 either side
// of the middle of the clock's observed range.
struct ElectronicSwitch {
    static constexpr int64_t kSetUpFromEngine = 52;
    static constexpr float kHysteresis = 0.05f;
    static constexpr float kSmoothingTime = 0.01f;

    VoiceModuleFrame frame;
    JackBank output; // one jack per voice
    int64_t rendering[kMaxVoices] = {};
    JackRecord* inputA[kMaxVoices] = {};
    JackRecord* inputB[kMaxVoices] = {};
    JackRecord* clock[kMaxVoices] = {};
    float smoothingTime = kSmoothingTime;
    float smoothing = 0.0f;
    float outputValue[kMaxVoices] = {};
    float selected[kMaxVoices] = {};
    float clockMinimum[kMaxVoices] = {};
    float clockMaximum[kMaxVoices] = {};

    // Time base fs/1000 and coefficient 1 - exp(-1/(0.00001 fs)) until the
    // engine's sample-rate event.
    static int Init(ElectronicSwitch& sw, const ModuleSetUp& setUp, float sampleRate);
    static void SetSampleRate(ElectronicSwitch& sw, float sampleRate);
    // A new clock cable: the range is learned afresh.
    static void ResetClockRange(ElectronicSwitch& sw, int64_t voice);
    static void Process(ElectronicSwitch& sw);
    static void Free(ElectronicSwitch& sw);
};

} // namespace Ondrel::Processor
