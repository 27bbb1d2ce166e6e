#pragma once

#include "EngineConstants.h"
#include "modules/patching/JackBank.h"
#include "modules/patching/ModuleSetUp.h"

#include <cstdint>

namespace Ondrel::Processor {

// The noise source: per voice a chaotic logistic map coloured by a two-pole
// low-pass with both poles at the colour value, scaled by a level. Voices
// never share a waveform (each starts from its own value and parameter).
struct NoiseGenerator {
    static constexpr int64_t kSetUpFromEngine = 36;
    static constexpr float kMaxColour = 0.99999f;

    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 12;
    int64_t bufferLength = 56;
    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    JackBank output; // one jack per voice
    int64_t useCount = 0;
    int64_t enabled = 0;
    int64_t clearPending = 0;
    int64_t voiceState[kMaxVoices] = {};
    double chaos[kMaxVoices] = {};
    double chaosRate[kMaxVoices] = {};
    float gain = 1.0f;
    float colour = 0.0f;
    double y1[kMaxVoices] = {};
    double y2[kMaxVoices] = {};
    double e0 = 1.0;
    double e1 = 0.0;
    double f = 0.0;
    int64_t wideLanes = 0; // 1: the processor has AVX (asked at Init)

    // Allocates the voice buffers; with set-up code 36 the voice count and
    // block come from `setUp`, otherwise 1 voice, 44 + 12 samples.
    static int Init(NoiseGenerator& noise, const ModuleSetUp& setUp, int64_t kind, float sampleRate);
    // Colour u in [0, 1) (1 = darkest) and level w: gain (2u + 2) w.
    static void SetColourAndLevel(NoiseGenerator& noise, float colour, float level);
    static void SetSampleRate(NoiseGenerator& noise, float sampleRate);
    static void Process(NoiseGenerator& noise);
    static void Free(NoiseGenerator& noise);
};

} // namespace Ondrel::Processor
