#pragma once

#include "modules/oscillators/BlepTables.h"
#include "EngineConstants.h"
#include "JackRecord.h"
#include "LookupTable.h"
#include "modules/patching/VectorOps.h"
#include "text/ZeroedArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The engine's record shared by the three oscillators: the engine fills the
// fields an update reads before calling it.
struct OscillatorControl {
    int64_t voiceCount = 0;
    int64_t voice = 0;
    float frequency = 0.0f; // Hz
    float width = 0.0f;
    int64_t voiceState = kVoiceIdle;
    int64_t lowFrequencyJacks = 0; // 1: the wave jacks are static
    float invertSaw = 0.0f;
    int64_t syncMode = 0;
    int64_t lowFrequencyMode = 0;
    float driftSmoothing = 0.000002f;
    float driftDepth = 1.0f;
    float amounts[4] = {}; // FM1..FM4; the first also carries the PWM amount
    // For Init: the engine's tables (the oscillator keeps pow10 and never reads it).
    int64_t tableSize = 0;
    const float* sine = nullptr;
    LookupTable pow10;
    LookupTable exp4;
};

// A polyphonic voltage-controlled oscillator: per voice a band-limited saw
// and pulse, a triangle, a sine and a sync position stream, with four
// exponential FM inputs, a PWM input and a hard-sync input.
struct Oscillator {
    enum Kind : int64_t { kSaw = 1, kPulse = 2, kTriangle = 3, kSine = 4, kSync = 16 };
    enum Code : int64_t {
        kUpdateVoiceCount = 2,
        kUpdateVoice = 3,
        kUpdateVoiceState = 4,
        kUpdateFmAmounts = 5,
        kUpdatePwmAmount = 6,
        kUpdateMode = 8,
        kUpdateDrift = 9,
    };
    static constexpr int64_t kRingSize = 256;
    static constexpr int64_t kRingMask = 255;
    static constexpr int64_t kLookAhead = 88;
    static constexpr int64_t kBufferLength = kHistoryLength + kBlockLength;
    // A sync jack's positions: the history, the block and the block after it, the samples a slave's
    // chunks of this block render (the slave runs after its master).
    static constexpr int64_t kPositionLength = kHistoryLength + 2 * kBlockLength;
    static constexpr int64_t kNoEdge = -300000;
    static constexpr float kMinimumFrequency = 0.0107f;
    static constexpr float kMaximumFrequency = 20000.0f;
    static constexpr float kMaximumWidth = 0.95f;
    static constexpr int64_t kFmInputs = 4;

    // A logistic map x <- 4 k x (1 - x).
    struct Chaos {
        double state = 0.0;
        float rate = 1.0f;
        double Next() { return state = 4.0 * static_cast<double>(rate) * state * (1.0 - state); }
    };

    // What a voice's block reads of the oscillator's own state, together
    // (a resting voice's block reads these and its own record).
    int64_t active = 0;
    uint64_t visited = 0; // bit l: voice l active or with a clear pending
    static_assert(kMaxVoices < 64);
    int64_t voiceCount = 0;
    int64_t blockLength = kBlockLength;
    int64_t readPosition = 0;
    int64_t current = 0;
    int64_t previous = 0;
    int64_t chunkCounter = 0;
    BlepTable blep;
    float sampleRate = 0.0f;
    float inverseSubSamples = 0.0f;
    int64_t sineTableSize = 8192;
    int64_t lowFrequencyMode = 0;
    int64_t quietRuns = 1; // 0: every sample through the general path, as the quiet runs must sound
    int64_t syncCut = 0;   // 1: the sync input closes a cycle of syncs and is not followed
    int64_t sineUsed = 0;
    int64_t triangleUsed = 0;
    int64_t pulseRingUsed = 0;
    int64_t phaseUsed = 0;
    // The rings the voice being rendered writes: a ring no output reads (the
    // saw's, the pulse's, the sync positions') is left alone, and cleared
    // when an output takes it again.
    int64_t sawWritten = 1;
    int64_t pulseWritten = 1;
    int64_t positionsWritten = 1;
    float drift = 0.0f;
    float driftSmoothing = 0.000002f;
    float driftDepth = 1.0f;
    float pwmOffset = 0.0f;
    Chaos driftChaos;
    Chaos edgeJitter;
    Chaos startPhase;
    float fmAmounts[kFmInputs] = {};
    float pwmAmount = 1.0f;
    float invertSaw = 0.0f;

    float oversampledRate = 0.0f;
    float inverseSampleRate = 0.0f;
    float gainStep = 0.0f;
    int64_t number = 0;
    // 32 x 256 each, on zero pages: a voice's part is written only once it
    // plays, so the rings of voices that never do cost no memory.
    ZeroedArray<float> sawRing, pulseRing, lfTriangleRing, sineRing;
    // Holds kNoEdge throughout for a voice whose bit in `positionsFilled` is
    // clear; filled so on its first use (PositionRing in the source).
    ZeroedArray<int64_t> positionRing;
    uint64_t positionsFilled = 0;
    std::unique_ptr<float[]> mixBuffer; // 9 + 44
    int64_t mixNonZero = 0;
    int64_t mixStatic = 1;
    int64_t needsClear = 0;
    int64_t connections = 0;
    int64_t unusedSkip = 1; // 0: every ring is written, read or not
    float smoothing03 = 0.0f;
    float smoothing2 = 0.0f;
    float smoothing10 = 0.0f;
    int64_t sineLastIndex = 8191;
    const float* sineTable = nullptr;
    LookupTable pow10;
    LookupTable exp4;

    // What RecomputeVoice last made a voice's values from: the same again
    // makes the same values (outside a restart and the low-frequency mode).
    struct RecomputeKey {
        float frequency = 0.0f;
        float period = 0.0f;
        float width = 0.0f;
        float sampleRate = 0.0f;
        int64_t subSamples = 0;
        int64_t sineTableSize = 0;
        int64_t uses = -1; // triangle, phase and sine flags; -1 nothing made yet
    };
    // What a phase-only voice's blocks read of its inputs, mixed at its first
    // block on the resting path: the FM mix's factor (1 with no mix).
    struct RestInputs {
        int64_t mixed = 0;
        float fmFactor = 1.0f;
    };
    // One voice's state, kept together: a voice's block reads its own record
    // and no other voice's. In the order a resting block reads them (its
    // outputs, its look-ahead, whether it rests, its values, its phase and
    // edges); what only a rendered block reads last.
    struct Voice {
        int64_t voiceState = 0;
        int64_t sawCount = 0; // outputs that read each wave
        int64_t pulseCount = 0;
        int64_t sineCount = 0;
        int64_t triangleCount = 0;
        int64_t syncCount = 0;
        int64_t writePosition = 0;
        int64_t restart = 0;
        // 1: the voice moves its phase machinery only (the same steps, edges
        // and jitter draws as a rendered block), writing no ring and no
        // output. Set through SetPhaseOnly, and only while its FM and PWM
        // sources each hold one value and its values stand.
        int64_t phaseOnly = 0;
        int64_t syncMode = 0;
        int64_t requestedSync = 0;
        int64_t edgePending = 0; // 0 none, 1 natural, 2 sync
        RestInputs restInputs;
        float smoothedWidth = 0.0f;
        float baseWidth = 0.0f;
        RecomputeKey recomputed;
        float frequency = 0.0f; // effective
        float period = 0.0f;
        float width = 0.0f; // in effect
        float baseFrequency = 0.0f;
        float driftFactor = 0.0f; // 1 + drift x depth, taken at each chunk
        float pulseLevel = 0.0f;
        int64_t frequencyChanged = 0;
        int64_t widthChanged = 0;
        int64_t periodSubSamples = 0; // P
        int64_t periodResolution = 0; // the sub-samples per sample and width the
        double periodWidth = 0.0;     // steps and thresholds were made for
        int64_t highSubSamples = 0;   // H
        double increment = 0.0;
        double phase = 0.0;
        int64_t state = 0;
        double highThreshold = 0.0;
        double lowThreshold = 0.0;
        int64_t edgeCounter = 0;
        int64_t position = 0;
        int64_t syncMark = 0;
        double syncPhase = 0.0;
        int64_t syncTaken = -1;   // the ring place of the master edge last acted on while a step back may reach it
        int64_t clearPending = 0;
        float sinePhase = 0.0f;
        float sineIncrement = 0.0f;
        float triangleDc = 0.0f;
        float dcCoefficient = 0.0f;
        float lowPassCoefficient = 0.0f;
        float triangleLowPass = 0.0f;
        float gainTarget = 0.0f;
        float triangleGain = 0.0f;
        float lfTriangle = 0.0f;
        float riseStep = 0.0f;
        float fallStep = 0.0f;
    };
    Voice voices[kMaxVoices] = {};

    JackRecord* fm[kFmInputs][kMaxVoices] = {};
    JackRecord* pwm[kMaxVoices] = {};
    JackRecord* sync[kMaxVoices] = {};
    JackRecord sawJack[kMaxVoices];
    JackRecord pulseJack[kMaxVoices];
    JackRecord triangleJack[kMaxVoices];
    JackRecord sineJack[kMaxVoices];
    JackRecord syncJack[kMaxVoices];
    ZeroedArray<float> waveBuffers; // 4 x 32 x 53: saw, pulse, triangle, sine
    std::unique_ptr<float[]> syncSamples; // silent samples behind the sync jacks
    std::unique_ptr<int64_t[]> positionBuffers;

    // What a voice's block moves, with the oscillator's shared draws and read
    // position (only this voice drawing): kept, it can be put back and the
    // blocks since rendered again. The values it plays from are kept apart.
    struct KeptVoice {
        double syncPhase, phase, increment, periodWidth, lowThreshold, highThreshold;
        int64_t writePosition, position, periodSubSamples, periodResolution, highSubSamples, state, restart;
        int64_t clearPending, edgeCounter, edgePending, widthChanged, frequencyChanged, syncMode, syncMark, syncTaken;
        float frequency, period, width, pulseLevel, driftFactor, smoothedWidth, sinePhase, sineIncrement;
        RecomputeKey recomputed;
        int64_t readPosition;
        float drift, pwmOffset;
        Chaos startPhase, edgeJitter, driftChaos;
        // The values played from.
        float baseFrequency, baseWidth, invertSaw, driftSmoothing, driftDepth, pwmAmount;
        float fmAmounts[kFmInputs];
        int64_t requestedSync, lowFrequencyMode;
        float heldInputs[kFmInputs + 1]; // FM1..FM4 and PWM: the one value each source holds, else 0
    };

    static int Init(Oscillator& osc, const OscillatorControl& control, int64_t sampleRate, int64_t number);
    static int Update(Oscillator& osc, const OscillatorControl& control, int64_t code);
    static void SetSampleRate(Oscillator& osc, float sampleRate);
    static JackRecord* OpenOutput(Oscillator& osc, int64_t kind, int64_t voice);
    static void ReleaseOutput(Oscillator& osc, int64_t kind, int64_t voice);
    // Empties a voice's sync input; a pending sync reset is dropped.
    static void DisconnectSync(Oscillator& osc, int64_t voice);
    static void Process(Oscillator& osc);
    // Process for `blocks` blocks in a row.
    static void ProcessBlocks(Oscillator& osc, int64_t blocks);
    // One voice's block alone, outputs included (the read position moves on).
    static void ProcessVoice(Oscillator& osc, int64_t voice);
    // Switches a voice's phase-only mode (its inputs mixed afresh).
    static void SetPhaseOnly(Oscillator& osc, int64_t voice, bool on);
    // Whether a voice plays nothing but its saw and pulse from held values:
    // FM and PWM from sources that hold one value, no sync, sine, triangle or
    // low-frequency mode.
    static bool PlainVoice(const Oscillator& osc, int64_t voice);
    static void KeepVoice(const Oscillator& osc, int64_t voice, KeptVoice& kept);
    // KeepVoice's moving state alone (what a resting voice's blocks change):
    // the values and held inputs in `kept` left as they are.
    static void KeepState(const Oscillator& osc, int64_t voice, KeptVoice& kept);
    // Puts a kept voice back: the moving state from `state`, the values from
    // `values` (one record, or a state kept alone and the values it played
    // from); `clearRings` empties its rings (kept before they were last written).
    static void RestoreVoice(
        Oscillator& osc, int64_t voice, const KeptVoice& state, const KeptVoice& values, bool clearRings);
    // The played-from values alone (not the held inputs): put back, or
    // compared bit for bit.
    static void RestoreValues(Oscillator& osc, int64_t voice, const KeptVoice& kept);
    static bool SameValues(const Oscillator& osc, int64_t voice, const KeptVoice& kept);
    // The sources a voice's FM and PWM inputs read (null where nothing is heard).
    static void HeldSources(const Oscillator& osc, int64_t voice, const JackRecord* (&sources)[kFmInputs + 1]);
    static bool SameVoice(const Oscillator& osc, int64_t voice, const KeptVoice& kept);
    // Gives the sources of a voice's held inputs the values `values` (a kept
    // voice's: blocks rendered again hear what they heard then), and back.
    struct HeldInputs {
        float samples[kFmInputs + 1][JackRecord::kLongestSpan];
    };
    static void PutHeldInputs(Oscillator& osc, int64_t voice, const float (&values)[kFmInputs + 1], HeldInputs& saved);
    static void TakeBackHeldInputs(Oscillator& osc, int64_t voice, const HeldInputs& saved);
    // Zeroes every voice's outputs and resets the sync streams.
    static void Silence(Oscillator& osc);
    static void Free(Oscillator& osc);
    // Asks for the lines a voice's next blocks read (no effect on results).
    static void PrefetchVoice(const Oscillator& osc, int64_t voice);

    // (Functions given a voice's record `v` as well as its number: `v` is
    // osc.voices[voice], found once by the caller.)
    // One sample of the control glides: the width (true once it has settled)
    // and the frequency; StepControls runs both and tells whether they still move.
    static bool StepControls(Oscillator& osc, Voice& v, int64_t voice);
    static bool StepWidth(Oscillator& osc, Voice& v);
    static float WidthTarget(const Oscillator& osc, const Voice& v)
    {
        return std::clamp(osc.pwmOffset + v.baseWidth, 0.0f, kMaximumWidth);
    }
    // Whether a glide step that reached `smoothed` ends the glide.
    static bool WidthSettles(const Voice& v, float target, float smoothed)
    {
        return std::fabs(target - smoothed) < 0.001f || v.restart != 0 || !(smoothed == smoothed);
    }
    static void StepFrequency(Oscillator& osc, Voice& v, int64_t voice);
    // Remakes a voice's derived values unless what they were made from is
    // unchanged (checked inline: most calls find it so).
    static void RecomputeVoice(Oscillator& osc, Voice& v, int64_t voice)
    {
        if (!KeyHolds(osc, v.recomputed, v.frequency, v.period, v.width, UsesOf(osc)) || v.restart != 0
            || osc.lowFrequencyMode != 0)
            RemakeVoice(osc, v, voice);
    }
    // Whether `key` is what values made from this frequency, period and
    // width, with these flags in use (UsesOf), would be made from.
    [[gnu::always_inline]] static bool KeyHolds(
        const Oscillator& osc, const RecomputeKey& key, float frequency, float period, float width, int64_t uses)
    {
        using VectorOps::SameBits;
        return SameBits(frequency, key.frequency) && SameBits(period, key.period) && SameBits(width, key.width)
            && SameBits(osc.sampleRate, key.sampleRate) && osc.blep.subSamples == key.subSamples
            && osc.sineTableSize == key.sineTableSize && uses == key.uses;
    }
    // UsesOf a voice with the phase machinery alone in use.
    static constexpr int64_t kPhaseUses = 2;
    static void RemakeVoice(Oscillator& osc, Voice& v, int64_t voice);
    static int64_t UsesOf(const Oscillator& osc) { return osc.triangleUsed | osc.phaseUsed << 1 | osc.sineUsed << 2; }

    // 2^(4m) from the exponential table, clamped at both ends.
    static float ExponentialFactor(const LookupTable& table, float m);
};

// Inline: read for every sample of a modulated oscillator.
inline float Oscillator::ExponentialFactor(const LookupTable& table, float m)
{
    if (!(m > table.minimum))
        return table.entries[0];
    if (m >= table.maximum)
        return table.entries[table.countMinusOne];
    const float y = table.scale * m + table.offset;
    const int64_t i = static_cast<int64_t>(y);
    // The top interval has no entry i + 1 to read in every table: hold the last.
    if (i >= table.countMinusOne)
        return table.entries[table.countMinusOne];
    return table.entries[i] + (y - static_cast<float>(i)) * (table.entries[i + 1] - table.entries[i]);
}

} // namespace Ondrel::Processor
