#pragma once

#include "modules/patching/JackBank.h"
#include "text/ZeroedArray.h"
#include "modules/patching/ModuleSetUp.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The spring-style stereo reverb: a coloured feedback comb at the input, a
// fixed pre-delay, then per side a circulating line in which eight allpass
// sections diffuse the signal and a damped loop recirculates it. No control
// changes a delay time; only the sample rate does.
struct Reverb {
    static constexpr int64_t kSetUpFromEngine = 1;
    static constexpr int64_t kConfigureSelector = 6;
    static constexpr int64_t kInputLength = 4096;
    static constexpr int64_t kLineLength = 65536;
    static constexpr int64_t kAllpassCount = 8;
    static constexpr int64_t kInputTapCount = 3;
    static constexpr int64_t kOutputTapCount = 2;
    enum Side : int64_t { kLeft, kRight };

    struct Allpass {
        int64_t first = 0;  // samples
        int64_t second = 0; // samples
        float coefficient = 0.0f;
        float firstMs = 0.0f;
        float secondMs = 0.0f;
    };
    struct Tap {
        int64_t delay = 0; // samples
        float gain = 0.0f;
    };
    struct SideState {
        Allpass allpass[kAllpassCount];
        int64_t dampingDelay = 0;
        float dampingGains[3] = {0.6654375f, 0.05f, 0.000625f};
        double dampingPast[2] = {};
        Tap outputTaps[kOutputTapCount];
        ZeroedArray<float> line;
    };

    float sampleRate = 44100.0f;
    float samplesPerMs = 44.1f;
    float inverseSampleRate = 1.0f / 44100.0f;
    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 12;
    int64_t bufferLength = 56;
    JackBank output; // left, right; one signal for all voices

    int64_t on = 0;
    int64_t clearPending = 0;
    int64_t useCount = 0;
    int64_t selector = 0; // the update's selector; 6 configures

    ZeroedArray<float> inputLine;
    int64_t linesZero = 0; // 1: nothing written into the lines since they were cleared
    int64_t inputIndex = 0;
    int64_t lineIndex = 0;
    // A silent input into lines, filters and loops that hold only +0 leaves
    // them so: the reverb then writes +0 and only its positions move. The
    // state is looked at once per line length of silent input.
    int64_t silentBlocks = 0;
    int64_t resting = 0;
    int64_t restSkip = 1; // 0: the lines run even while they and the input hold zeros

    int64_t configured = 0;
    Tap inputTaps[kInputTapCount];
    int64_t preDelay = 0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double filterIn[2] = {};
    double filterOut[2] = {};
    SideState sides[2];

    static int Init(Reverb& reverb, const ModuleSetUp& setUp, int64_t kind, float sampleRate);
    // Fills the delays and the colour filter for the current rate; acts only
    // when the selector word is 6.
    static void Configure(Reverb& reverb);
    static void SetSampleRate(Reverb& reverb, float sampleRate);
    static void Process(Reverb& reverb, const float* input);
    static void Free(Reverb& reverb);
    // Zeroes the outputs, the lines and every filter memory.
    static void Clear(Reverb& reverb);
    static JackRecord& Jack(Reverb& reverb, int64_t side) { return reverb.output[side]; }
};

} // namespace Ondrel::Processor
