#pragma once

#include "modules/effects/DelayLine.h"
#include "modules/oscillators/SineLfo.h"

#include <cstdint>

namespace Ondrel::Processor {

// What the engine hands the chorus at construction.
struct ChorusSetUp {
    float sampleRate = 44100.0f;
    int64_t blockLength = 44;
};

// The chorus settings the engine writes on a chorus change.
struct ChorusParameters {
    float wet = 0.0f;   // dry/wet amount, 0..1
    float depth = 0.0f; // 0.15 x the depth knob
    float rate = 0.0f;  // Hz
};

// The stereo chorus: two quadratic-read lines fed with the same input, read
// at a common base time scaled by 2^(+-2 depth) by a fast sine, plus side
// offsets that a very slow sine moves in opposite directions.
struct Chorus {
    static constexpr float kLineMs = 1000.0f;
    static constexpr float kBaseTimeMs = 20.0f;
    static constexpr float kSideAmplitude = 0.0625f;
    static constexpr float kSideLfoRate = 0.02f;
    static constexpr float kSideScale = 50.0f; // swing G = 50 x side amplitude, in ms

    float sampleRate = 0.0f;
    float smoothing = 0.0f;
    float wetTarget = 1.0f;
    float wet = 1.0f;
    DelayLine line1;
    DelayLine line2;
    SineLfo lfoA; // depth modulation, at the chorus rate
    SineLfo lfoB; // side offsets
    float depth = 0.5f;
    float depthTarget = 0.0f;
    float baseTimeTarget = 0.0f;
    float baseTime = 5.0f;
    float multiplier = 0.0f; // m
    float sideAmplitude = 0.1f;
    float offsetLeft = 0.0f;
    float offsetRight = 0.0f;
    int64_t restSkip = 1; // 0: the lines are read and written even while they and the input hold +0
    int64_t landing = 1;  // 1: the next block starts at the targets, without a glide

    static int Init(Chorus& chorus, const ChorusSetUp& setUp);
    // New smoothing, both lines cleared (their room is kept), the sines keep their phases.
    static void SetSampleRate(Chorus& chorus, float sampleRate);
    static void Set(Chorus& chorus, const ChorusParameters& settings);
    // The values set until the next block land where they are set: wet, depth and delay time
    // stand at their targets from that block on.
    static void Land(Chorus& chorus) { chorus.landing = 1; }
    // Adds wet x the chorus of `input` to both outputs.
    static void Process(Chorus& chorus, const float* input, float* outLeft, float* outRight, int64_t count);
    static void Free(Chorus& chorus);
};

} // namespace Ondrel::Processor
