#pragma once

#include "EngineConstants.h"
#include "JackRecord.h"
#include "modules/patching/VoiceLanes.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The voltage-controlled amplifier: per voice two audio inputs, each with
// its amount, times a gain from two amplitude-modulation inputs, each linear
// or exponential.
struct Vca {
    int64_t voiceCount = 0;
    int64_t blockLength = 0;
    int64_t historyLength = 0;
    int64_t bufferLength = 0;
    float sampleRate = 0.0f;
    float samplesPerMs = 0.0f;
    JackRecord* audio1[kMaxVoices] = {};
    JackRecord* audio2[kMaxVoices] = {};
    JackRecord output[kMaxVoices];
    std::unique_ptr<float[]> buffers[kMaxVoices];
    VoiceLanes::LaneArray<int64_t> rendering;
    JackRecord* am1[kMaxVoices] = {}; // IN_AM_LIN_VCA
    JackRecord* am2[kMaxVoices] = {}; // IN_AM_EXP_VCA
    std::unique_ptr<float[]> gain; // one block per lane of a group
    std::unique_ptr<float[]> silence; // a block of zeros: the input of lanes without one
    int64_t inUse = 0;
    int64_t needsClear = 0;
    int64_t connectedInputs = 0; // counted by the patch bay
    int64_t useCount = 0;        // open output cables
    VoiceLanes::LaneArray<int64_t> voiceState;
    // 1: a sounding voice's block may be left out while it is inaudible (set
    // by the engine, where nothing but the mixer and the outputs hear it).
    int64_t mayRest[kMaxVoices] = {};
    int64_t resting[kMaxVoices] = {}; // 1: left out, its output holding zeros
    // 1: the engine found this block's rest (WillRest) with inputs that
    // hold until Process: not looked at again. Cleared by Process.
    int64_t restDecided[kMaxVoices] = {};
    // An exponential input's gain glides, four voices to a group: a group's
    // glides step with one instruction. Each target is kept with the input
    // it was taken from, so that a held input's power of two is taken once,
    // not once a block.
    struct ExponentialGlides {
        VoiceLanes::LaneArray<float> state;
        VoiceLanes::LaneArray<float> input; // NaN: no target taken yet
        VoiceLanes::LaneArray<float> target;
        float amount = 0.0f; // the amount the targets were taken with
    };
    ExponentialGlides am1Glides;
    ExponentialGlides am2Glides;
    float am1Amount = 0.0f;
    float am2Amount = 0.0f;
    float audio1Amount = 0.0f;
    float audio2Amount = 0.0f;
    int64_t am1Exponential = 0;
    int64_t am2Exponential = 1;
    float smoothing = 0.0f; // 1 ms one-pole

    // 10^(8 (x - 1)) = 2^(x * kExpScale - kExpScale)
    static constexpr double kExpScale = 26.575424759098897;
    // The exponent is held in [-2, 2] x kExpScale (gains 1e-16 .. 1e16): far
    // beyond any control voltage in use, and finite for any input.
    static constexpr double kExpLimit = 2.0 * kExpScale;
    // A voice rests while its output is sure to stay below this (-140 dBFS).
    static constexpr float kRestLevel = 1.0e-7f;

    static int Init(Vca& vca, int64_t voiceCount, int64_t blockLength, int64_t historyLength, float sampleRate);
    static void SetSampleRate(Vca& vca, float sampleRate);
    // Whether a voice's next block will be left out, as Process decides it
    // from the inputs the voice has now.
    static bool WillRest(const Vca& vca, int64_t voice);
    static void Process(Vca& vca);
    // Whether the VCA is in use with every voice but the first idle, not
    // resting and zeroed: Process then looks at the first voice alone.
    static bool OthersAtRest(const Vca& vca);
    // Process for such a VCA (the same result, the other voices not looked at).
    static void ProcessFirstVoice(Vca& vca);
    // Whether the first voice rests on: sounding, allowed to rest, resting,
    // not rendering, no rest decided. ProcessFirstVoice after a rest decided
    // for it then leaves the VCA as it was: while nothing else writes these,
    // both may be left out.
    static bool FirstVoiceRestsOn(const Vca& vca);
    static void Silence(Vca& vca);
    static void Free(Vca& vca);
    // Asks for the lines a voice's next blocks read (no effect on results).
    static void PrefetchVoice(const Vca& vca, int64_t voice);
};

} // namespace Ondrel::Processor
