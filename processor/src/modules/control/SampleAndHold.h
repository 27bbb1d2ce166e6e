#pragma once

#include "modules/patching/JackBank.h"
#include "modules/patching/VoiceModuleFrame.h"

#include <cstdint>

namespace Ondrel::Processor {

// The sample and hold: per voice the input is sampled on both edges of a
// clock (the clock input when patched, else an internal square clock that
// is also an output) and held, lightly smoothed, times a level.
struct SampleAndHold {
    static constexpr int64_t kSetUpFromEngine = 52;
    static constexpr float kClockHigh = 0.5f; // a rising clock samples above this
    static constexpr float kClockLow = 0.4f;  // a falling clock samples below this
    static constexpr int64_t kClockStagger = 100; // samples between the voices' internal clocks
    static constexpr float kSmoothingTime = 0.002f;

    VoiceModuleFrame frame;
    JackBank held;  // one jack per voice
    int64_t heldRendering[kMaxVoices] = {};
    JackBank clock; // one jack per voice
    JackRecord* input[kMaxVoices] = {};
    JackRecord* clockInput[kMaxVoices] = {};
    float clockLevel[kMaxVoices] = {};
    int64_t heldInUse = 0;  // cables on the held output
    int64_t clockInUse = 0; // cables on the clock output
    float rate = 10.0f;     // clock toggles per second
    float smoothingTime = 0.01f;
    float smoothing = 0.0f;
    float level = 0.0f;
    int64_t clockLow[kMaxVoices] = {}; // Schmitt state: 1 while low
    float heldValue[kMaxVoices] = {};
    float smoothed[kMaxVoices] = {};
    float togglePeriod = 4410.0f; // samples
    float togglePeriodLessBlock = 4366.0f;
    float clockPhase[kMaxVoices] = {}; // samples since the last toggle

    // Time base fs/1000 until the engine's sample-rate event sets fs/100.
    static int Init(SampleAndHold& sh, const ModuleSetUp& setUp, float sampleRate);
    static void SetSampleRate(SampleAndHold& sh, float sampleRate);
    // Toggles per second (the input is sampled that often; the clock output
    // is a square of half that rate) and the output level.
    static void Configure(SampleAndHold& sh, float togglesPerSecond, float level);
    static void Process(SampleAndHold& sh);
    static void Free(SampleAndHold& sh);
};

} // namespace Ondrel::Processor
