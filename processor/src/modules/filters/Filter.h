#pragma once

#include "EngineConstants.h"
#include "JackRecord.h"
#include "LookupTable.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The engine's record through which it sets up and updates the filter.
struct FilterControl {
    int64_t voiceCount = 0;
    int64_t blockLength = 0;
    int64_t historyLength = 0;
    // The engine's tables; an empty one is built by the filter itself.
    LookupTable exp9, exp3, pow10, tan, sine;
    // Update 0 (per voice), 4 (voice state) and 6 (voice count).
    int64_t voice = 0;
    float cutoff = 0.0f;
    float resonance = 0.0f; // 0..20
    float notchRatio = 1.0f;
    int64_t type = 0;
    int64_t voiceState = kVoiceIdle;
    float audioAmounts[5] = {}; // update 1
    float fmAmounts[3] = {};    // update 2
    float driftCoefficient = 0.000002f; // update 11
    float driftDepth = 1.0f;
};

// The voltage-controlled filter: a four-pole ladder with resonance up to
// self-oscillation, or a two-pole low-pass, high-pass, band-pass or notch,
// per voice, with a slow chaotic drift of the cutoff.
struct Filter {
    enum Type : int64_t { kHighPass = 5, kLowPass = 6, kBandPass = 7, kNotch = 10, kLadder = 12 };
    enum Path : int64_t { kLadderPath = 1, kTwoPolePath = 2 };
    enum Code : int64_t {
        kUpdateVoice = 0,
        kUpdateAudioAmounts = 1,
        kUpdateFmAmounts = 2,
        kUpdateVoiceState = 4,
        kUpdateVoiceCount = 6,
        kUpdateDrift = 11,
    };
    static constexpr int64_t kInputDelay = 10;
    static constexpr float kInputLimit = 5.0f;
    static constexpr int64_t kAudioInputs = 5;
    static constexpr int64_t kFmInputs = 3;

    struct Ladder {
        double x[4], y[4];
        double b[5];     // feed-forward
        double a[5];     // base denominator a0..a4 (the recursion folds the feedback in)
    };
    struct TwoPole {
        double x[2], y[2];
        double current[5]; // b0 b1 b2 a1 a2, smoothed
        double target[5];
    };

    float sampleRate = 0.0f;
    float samplesPerMs = 0.0f;
    float inverseSampleRate = 0.0f;
    int64_t blockLength = 0;
    float inverseBlock = 0.0f;
    int64_t historyLength = 0;
    int64_t outputLength = 0;
    float maximumCutoff = 0.0f;
    float inverseMaximumCutoff = 0.0f;
    float ceilingFactor = 1.0f;
    double piOverRate = 0.0;    // pi / fs
    double rateOverPi = 0.0;    // fs / pi
    double twoPiOverRate = 0.0; // 2 pi / fs
    int64_t voiceCount = 0;
    float blockCoefficient = 0.0f; // 1 - exp(-B / (0.01 fs))
    float glide03 = 0.0f;          // 0.3 ms: two-pole coefficients
    float glide01 = 0.0f;          // 0.1 ms
    float glide5 = 0.0f;           // 5 ms: cutoff
    float glide05 = 0.0f;          // 0.5 ms: resonance, peak follower, limiter

    // A resting first voice's block (the drift's step alone) reads these
    // and resting[0]: on one cache line.
    alignas(64) double chaos = 0.1;
    double chaosRate = 1.0;
    float driftCoefficient = 0.000002f;
    float driftDepth = 1.0f;
    float drift = 0.0f;
    int64_t inUse = 0;
    // 1: an active voice's block is left out (its state kept, its output
    // held); the shared drift still steps for it, in voice order.
    int64_t resting[kMaxVoices] = {};

    LookupTable exp9, tan;
    std::unique_ptr<float[]> ownExp9, ownTan;

    float audioAmounts[kAudioInputs] = {};
    float fmAmounts[kFmInputs] = {};
    std::unique_ptr<float[]> fm;
    std::unique_ptr<float[]> heldFm; // FM of up to three voices whose per-sample paths wait for their group
    std::unique_ptr<float[]> ladderFm;  // FM of the four ladder voices of a group, each in its own slot
    std::unique_ptr<float[]> padOutput; // where a group's unused lanes write
    int64_t wideLanes = 0;            // 1: groups of four voices (AVX), else pairs (SSE2)
    int64_t fmBlockRate = 1;
    int64_t fmBufferUsed = 0;
    int64_t fmHeld = 0; // 1: the voice being prepared has one FM value through the block, in fm[0]

    int64_t clearPending = 0;
    int64_t useCount = 0;

    JackRecord* audio[kAudioInputs][kMaxVoices] = {};
    JackRecord* fmInputs[kFmInputs][kMaxVoices] = {};
    JackRecord output[kMaxVoices];
    std::unique_ptr<float[]> outputBuffers[kMaxVoices];
    std::unique_ptr<float[]> inputBuffers[kMaxVoices];

    int64_t voiceState[kMaxVoices] = {};
    int64_t previousState[kMaxVoices] = {};
    int64_t type[kMaxVoices] = {};
    int64_t lastType[kMaxVoices] = {};
    int64_t path[kMaxVoices] = {};
    int64_t lastPath[kMaxVoices] = {};
    float targetCutoff[kMaxVoices] = {};
    float driftedCutoff[kMaxVoices] = {};
    float currentCutoff[kMaxVoices] = {};
    float modulatedCutoff[kMaxVoices] = {};
    float targetResonance[kMaxVoices] = {}; // ladder k or two-pole Q
    float currentResonance[kMaxVoices] = {};
    float targetNotch[kMaxVoices] = {};
    float currentNotch[kMaxVoices] = {};
    int64_t currentType[kMaxVoices] = {};
    float peak[kMaxVoices] = {};
    float limiterGain[kMaxVoices] = {};
    float limiterTarget[kMaxVoices] = {};
    int64_t kickCounter[kMaxVoices] = {};
    int64_t ladderPerSample[kMaxVoices] = {}; // 1: the ladder's cutoff moves at every sample of this block
    int64_t ladderFmHeld[kMaxVoices] = {};    // 1: and its FM holds one value, the first of its FM block
    float kickPeriod[kMaxVoices] = {};
    Ladder ladder[kMaxVoices] = {};
    TwoPole twoPole[kMaxVoices] = {};

    // What a resting voice's blocks move (the shared drift, only this voice
    // drawing), and the values it plays from.
    struct KeptVoice {
        double chaos;
        float drift, driftedCutoff;
        float targetCutoff, targetResonance, targetNotch, driftCoefficient, driftDepth;
        int64_t type, path;
        float audioAmounts[kAudioInputs];
        float fmAmounts[kFmInputs];
        float heldInputs[kFmInputs]; // the one value each FM source holds, else 0
    };

    static int Init(Filter& filter, const FilterControl& control, int64_t setUpCode, float sampleRate);
    static void SetSampleRate(Filter& filter, float sampleRate);
    static int Update(Filter& filter, const FilterControl& control, int64_t code);
    // The engine's per-block call: voices in state 16 are processed and
    // marked 16, the others marked 18; when the output has just lost its
    // last cable the voices' buffers are zeroed once.
    static void Process(Filter& filter);
    static void ProcessVoice(Filter& filter, int64_t voice);
    // Process for a filter whose voices but the first are idle and were
    // marked so by the last Process (the same result, they are not looked at).
    static void ProcessFirstVoice(Filter& filter);
    // Whether ProcessFirstVoice only steps the first voice's drift (in use,
    // the voice sounding and resting); that step writes none of these.
    static bool FirstVoiceRests(const Filter& filter)
    {
        return filter.inUse != 0 && filter.voiceState[0] == kVoiceActive && filter.resting[0] != 0;
    }
    // ProcessFirstVoice for `blocks` blocks in a row, where FirstVoiceRests.
    static void RestFirstVoice(Filter& filter, int64_t blocks);
    static void Silence(Filter& filter);
    // Asks for the lines a voice's next blocks read (no effect on results).
    static void PrefetchVoice(const Filter& filter, int64_t voice);
    // Whether a voice runs the ladder at a held cutoff and resonance, with
    // FM from sources that hold one value, its output far below the limiter's
    // range, no self-oscillation kick.
    static bool PlainLadder(const Filter& filter, int64_t voice);
    // Samples after which the ladder's response to a different starting
    // state has fallen far below the output's resolution, at the lowest
    // cutoff its held FM plays at, with a glide still on its way there.
    static int64_t SettlingSamples(const Filter& filter, int64_t voice);
    static void KeepVoice(const Filter& filter, int64_t voice, KeptVoice& kept);
    // KeepVoice's moving state alone (what a resting voice's blocks change):
    // the values and held inputs in `kept` left as they are.
    static void KeepState(const Filter& filter, int64_t voice, KeptVoice& kept);
    // Puts a kept voice back (the moving state from `state`, the values and
    // held inputs from `values`, as the oscillator's); `clearState` starts its
    // ladder and input delay empty.
    static void RestoreVoice(
        Filter& filter, int64_t voice, const KeptVoice& state, const KeptVoice& values, bool clearState);
    static void RestoreValues(Filter& filter, int64_t voice, const KeptVoice& kept);
    // The played-from values alone (not the held inputs).
    static bool SameValues(const Filter& filter, int64_t voice, const KeptVoice& kept);
    // The sources a voice's FM inputs read (null where nothing is heard).
    static void HeldSources(const Filter& filter, int64_t voice, const JackRecord* (&sources)[kFmInputs]);
    static bool SameVoice(const Filter& filter, int64_t voice, const KeptVoice& kept);
    // Gives the FM sources kept values, and back (as the oscillator's).
    struct HeldInputs {
        float samples[kFmInputs][JackRecord::kLongestSpan];
    };
    static void PutHeldInputs(Filter& filter, int64_t voice, const float (&values)[kFmInputs], HeldInputs& saved);
    static void TakeBackHeldInputs(Filter& filter, int64_t voice, const HeldInputs& saved);
    static void Free(Filter& filter);

    // Coefficient helpers, also used by the tests.
    static void ComputeLadder(const Filter& filter, Ladder& ladder, double cutoff);
    static void ComputeTwoPole(const Filter& filter, double* coefficients, double cutoff, double q, double notch,
        int64_t type);
};

} // namespace Ondrel::Processor
