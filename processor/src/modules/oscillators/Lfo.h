#pragma once

#include "EngineConstants.h"
#include "modules/patching/JackBank.h"
#include "modules/patching/VoiceLanes.h"

#include <cstdint>

namespace Ondrel::Processor {

// The engine's parameter record of the low-frequency oscillator.
struct LfoControl {
    float rate = 0.1f;      // Hz when free
    float skew = 0.5f;      // fraction of the cycle spent rising
    float fadeTime = 0.1f;  // ms of the depth fade-in
    float delay = 0.0f;     // ms before the depth fades in
    float amAmount = 0.0f;
    int64_t blockLength = 44;
    int64_t historyLength = 9;
    int64_t voiceState = 0;
    int64_t voiceCount = 1;
    int64_t voice = 0;
    int64_t tempoSync = 0;
    float tempo = 120.0f;
    int64_t division = 1;
    int64_t sineTableSize = 0;
    const float* sine = nullptr; // sineTableSize entries plus a guard
};

// One phase shared by all voices, computed once per block; every voice gets
// its own copy of each waveform scaled by a depth that fades in after a
// delay each time a note starts on the voice (a delayed vibrato).
struct Lfo {
    enum Code : int64_t {
        kSetUpFromEngine = 5,
        kUpdateParameters = 1,
        kUpdateVoiceState = 3,
        kUpdateVoiceCount = 5,
        kUpdateNoteStart = 6,
    };
    // Output jacks in the patch bay's order.
    enum Output : int64_t { kSine, kRamp, kSquare, kGate, kTriangle, kOutputCount };

    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    int64_t voiceCount = 1;
    int64_t historyLength = 9;
    int64_t bufferLength = 53;
    int64_t sineTableSize = 0;
    int64_t sineLastIndex = 0;
    const float* sine = nullptr;
    float rate = 0.1f;
    float inverseRate = 10.0f;
    float skew = 0.5f;
    int64_t blockLength = 44;
    float blocksPerMs = 0.0f;
    int64_t rising = 0;
    double rampLimit = 0.0;
    double bottom = -1.0;
    double fallSlope = 0.0;
    double riseSlope = 0.0;
    float sinePhase = 0.0f;
    double rampValue = 0.0;
    double triangleValue = 0.0;
    float fadeCoefficient = 1.0f;
    int64_t delayBlocks = 0;
    // Per-voice fade state four voices to a group: the depths of a group
    // fade in with one instruction.
    VoiceLanes::LaneArray<float> depth;
    // Per output and voice: blocks in a row filled with zero (2 and more: the
    // whole jack, history included, holds zeros).
    int64_t zeroBlocks[kOutputCount][kMaxVoices] = {};
    VoiceLanes::LaneArray<int32_t> voiceState;
    VoiceLanes::LaneArray<int32_t> blockCounter; // blocks since the note started

    // Use bookkeeping, written by the patch bay.
    int64_t needsClear = 0;
    int64_t inUse = 0;          // open cables on any output
    int64_t outputUse[kOutputCount] = {};
    int64_t nonSineUse = 0;

    JackBank jacks[kOutputCount]; // 32 per output; the gate's voice 0 is shared
    JackRecord* amSource[kMaxVoices] = {}; // IN_AM_LFO
    float amAmount = 0.0f;

    static int Init(Lfo& lfo, const LfoControl& control, int64_t kind, float sampleRate);
    static int Update(Lfo& lfo, const LfoControl& control, int64_t code);
    static void SetSampleRate(Lfo& lfo, float sampleRate);
    static void Process(Lfo& lfo);
    // The block's amplitude modulation: the AM input's first sample (voice
    // 0's when shared, else summed over the voices) times its amount; 1
    // with no AM input.
    static float Amplitude(const Lfo& lfo);
    // Whether a block would leave every output jack as it is: the gate out
    // of use, every other output in use scaled to zero (the amplitude 0)
    // into jacks that already hold their zeros throughout. Then a block
    // moves only the phases, the depths and the counts (RestBlocks), as
    // long as the amplitude stays 0.
    static bool LeavesOutputsAlone(const Lfo& lfo);
    // `blocks` blocks of Process while it leaves the outputs alone, exactly:
    // the phases step block by block, the depths fade until they hold.
    static void RestBlocks(Lfo& lfo, int64_t blocks);
    // Whether `jack` is one of the LFO's outputs.
    static bool Owns(const Lfo& lfo, const JackRecord* jack);
    static void Free(Lfo& lfo);
    // Zeroes every output buffer.
    static void Silence(Lfo& lfo);
    // The jack of one output for one voice (the gate has one for all).
    static JackRecord& Jack(Lfo& lfo, int64_t output, int64_t voice);
};

} // namespace Ondrel::Processor
