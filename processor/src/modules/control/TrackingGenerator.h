#pragma once

#include "modules/patching/JackBank.h"
#include "modules/patching/VoiceModuleFrame.h"

#include <cstdint>

namespace Ondrel::Processor {

// A tracking generator: reads a drawn curve at a position set by its input
// (scaled by the amount) plus a free-running offset, or by the offset alone,
// and outputs the smoothed curve value per voice. It also publishes where
// it reads, for the curve editor.
struct TrackingGenerator {
    static constexpr int64_t kSetUpFromEngine = 36;
    static constexpr int64_t kCurvePoints = 255;
    struct Marks {
        int64_t length; // N: positions run over [0, N)
        int64_t centre;
        int64_t low;
        int64_t high;
    };
    static constexpr Marks kDefaultMarks{100, 50, 25, 75}; // until a curve arrives
    static constexpr Marks kCurveMarks{254, 127, 63, 190};

    VoiceModuleFrame frame;
    JackBank output; // one jack per voice
    int64_t rendering[kMaxVoices] = {};
    JackRecord* input[kMaxVoices] = {};
    const float* curve = nullptr; // null until the first curve arrives
    Marks marks = kDefaultMarks;
    float amount = 1.0f;
    float rate = 0.1f; // Hz; 0 = no free-running motion
    float blockDuration = 0.0f; // s
    float offset = 0.0f;        // free-running position
    float indicator = 0.0f;     // read back by the parameter table
    float lastPosition[kMaxVoices] = {};
    float smoothing = 1.0f;
    float outputValue[kMaxVoices] = {};
    // The curve's room, made at construction so that loading one allocates nothing.
    float curveStorage[kCurvePoints] = {};

    static int Init(TrackingGenerator& gen, const ModuleSetUp& setUp, float sampleRate);
    static void SetSampleRate(TrackingGenerator& gen, float sampleRate);
    // Amount, rate in Hz and smoothing time (0 = none, else in units of the time base).
    static void Configure(TrackingGenerator& gen, float amount, float rate, float smoothingTime);
    // Copies 255 curve points; the first curve switches to the curve's marks.
    static void LoadCurve(TrackingGenerator& gen, const float* points);
    static void Process(TrackingGenerator& gen);
    static void Free(TrackingGenerator& gen);

    // The position reduced into [0, N); non-finite positions read 0.
    static float Wrap(float position, int64_t length);
};

} // namespace Ondrel::Processor
