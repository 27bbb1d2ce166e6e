#pragma once

#include "modules/effects/DelayLine.h"

#include <cstdint>

namespace Ondrel::Processor {

// The engine's delay record, filled from the delay settings event.
struct StereoDelayParameters {
    float timeLeft = 0.0f; // ms, 1..3000
    int64_t divisionLeft = 0;
    float feedbackLeft = 0.0f;
    int64_t divisionRight = 0;
    float timeRight = 0.0f; // ms
    float feedbackRight = 0.0f;
    float unused[2] = {};
    int64_t syncOn = 0;
    float tempo = 0.0f; // beats per minute
    float wet = 0.0f;
};

// The stereo delay at the end of the output chain: two plain-read lines with
// their own time and feedback, no cross-feedback. Wet and feedback follow
// their targets within a few samples; times glide slowly, bending the pitch
// of the repeats while a time knob moves. Values that arrive with a load
// (Land, and a new delay) take effect at once instead, at the next block.
struct StereoDelay {
    static constexpr int64_t kUpdateSettings = 22;
    static constexpr float kLineMs = 3010.0f;
    static constexpr float kMaxTimeMs = 3000.0f;
    static constexpr float kMaxFeedback = 0.99f;
    static constexpr float kTimeGlide = 0.0001f;
    static constexpr float kSettled = 0.0001f;

    float sampleRate = 0.0f;
    float smoothing = 0.0f;
    float wetTarget = 1.0f;
    float wet = 1.0f;
    DelayLine left;
    DelayLine right;
    float feedbackLeft = 1.0f;
    float feedbackRight = 1.0f;
    float feedbackTargetLeft = 1.0f;
    float feedbackTargetRight = 1.0f;
    float timeTargetLeft = 1000.0f;
    float timeTargetRight = 1000.0f;
    float timeLeft = 1000.0f;
    float timeRight = 1000.0f;
    int64_t restSkip = 1; // 0: the lines are read and written even while they and the input hold +0
    int64_t landing = 1;  // 1: the next block starts at the targets, without a glide

    static int Init(StereoDelay& delay, float sampleRate);
    // Recomputes the smoothing and clears both lines (their room is kept).
    static void SetSampleRate(StereoDelay& delay, float sampleRate);
    static int Update(StereoDelay& delay, const StereoDelayParameters& parameters, int64_t code);
    // The values updated until the next block land where they are set: times, wet and feedback
    // stand at their targets from that block on.
    static void Land(StereoDelay& delay) { delay.landing = 1; }
    // Adds wet x delayed signal to both outputs; both lines take `input`.
    static void ProcessMono(StereoDelay& delay, const float* input, float* outLeft, float* outRight, int64_t count);
    // The inputs may be the outputs themselves.
    static void ProcessStereo(StereoDelay& delay, const float* inLeft, const float* inRight, float* outLeft,
        float* outRight, int64_t count);
    static void Free(StereoDelay& delay);
};

} // namespace Ondrel::Processor
