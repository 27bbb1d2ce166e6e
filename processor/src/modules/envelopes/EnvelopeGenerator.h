#pragma once

#include "EngineConstants.h"
#include "JackRecord.h"
#include "modules/patching/VectorOps.h"
#include "modules/patching/VoiceLanes.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The engine's envelope parameter record, shared by the ADSR and the AR
// instance: the engine fills it before each update.
struct EnvelopeControl {
    int64_t voiceCount = 0;
    int64_t blockLength = 0;
    int64_t historyLength = 0;
    float attack = 0.0f;   // ms
    float peakHold = 0.0f; // ms (always 0)
    float decay = 0.0f;    // ms
    float release = 0.0f;  // ms
    float peakLevel = 1.0f;
    float sustainLevel = 1.0f;
    int64_t voice = 0; // for updates 53 and 56
};

// A polyphonic envelope generator: per voice it watches a gate input and
// writes a control-rate signal. The ADSR and the AR of the engine are two
// instances with different settings.
struct Envelope {
    enum Stage : int64_t {
        kAttack = 66,
        kDecay = 67,
        kSustain = 68,
        kRelease = 70,
        kIdle = 72,
        kReset = 73,
        kPeakHold = 74,
    };
    enum Code : int64_t {
        kSetUpFromEngine = 52,
        kUpdateVoiceCount = 52,
        kUpdateResetVoice = 53,
        kUpdateSettings = 54,
        kUpdateNothing = 55,
        kUpdateClearLatch = 56,
    };

    float samplesPerMs = 0.0f;
    float sampleRate = 0.0f;
    float inverseSampleRate = 0.0f;
    int64_t voiceCount = 0;
    int64_t blockLength = 0;
    int64_t historyLength = 0;
    int64_t bufferLength = 0;
    float inverseBlock = 0.0f;
    float blocksPerMs = 0.0f; // fs / (1000 B)
    float blockMs = 0.0f;     // its inverse

    float attackCoefficient = 1.0f;
    float decayCoefficient = 1.0f;
    float sustainCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    float peakHoldCoefficient = 1.0f;
    // Times (ms, after their floors) the coefficients were made from, kept
    // so that a new sample rate keeps the same times.
    float attackTime = 0.0f;
    float decayTime = 0.0f;
    float releaseTime = 0.0f;
    float peakHoldTime = 0.0f;

    float floor = 0.0f;
    float sustain = 1.0f;
    float peak = 1.0f;
    float attackThreshold = 0.001f;
    float releaseThreshold = 0.0001f;
    float overshoot = 1.5f;
    float undershoot = 0.1f;

    // A voice whose sustain glide ends each block where it began: its last
    // block, left in the output buffer, is every next block too while the
    // start, the level and the coefficient stay these.
    struct SustainRepeat {
        float start = 0.0f;
        float sustain = 0.0f;
        float coefficient = 0.0f;
        int64_t valid = 0;
        bool Matches(float x, float level, float c) const
        {
            return valid != 0 && VectorOps::SameBits(x, start) && VectorOps::SameBits(level, sustain)
                && VectorOps::SameBits(c, coefficient);
        }
    };

    // Per-voice state four voices to a group: a block's samples are glided
    // for a whole group at once.
    VoiceLanes::LaneArray<int64_t> stage;
    SustainRepeat sustainRepeat[kMaxVoices] = {};
    VoiceLanes::LaneArray<int64_t> latch;
    VoiceLanes::LaneArray<float> level;
    VoiceLanes::LaneArray<int64_t> resetPending;
    std::unique_ptr<float[]> buffers[kMaxVoices];
    // Where the lanes of a group that do not render (at rest, padding) write
    // their block: never read.
    std::unique_ptr<float[]> discard;
    JackRecord output[kMaxVoices];
    JackRecord* gate[kMaxVoices] = {};

    int64_t inUse = 0;
    int64_t wasInUse = 0;
    int64_t useCount = 0;
    // 1: the last block left every voice idle (or in a reset already done)
    // with its latch open, and nothing has changed a voice since; such a
    // block only needs to look for a gate that rises.
    int64_t allAtRest = 0;
    int64_t restChecks = 1; // 0: every block takes the full per-voice path (tests compare)
    uint64_t restedBlocks = 0;

    static int Init(Envelope& envelope, const EnvelopeControl& control, int64_t setUpCode, float sampleRate);
    static void SetSampleRate(Envelope& envelope, float sampleRate);
    static int Update(Envelope& envelope, const EnvelopeControl& control, int64_t code);
    // The time constants (ms) the stages run with, from the set times (ms):
    // the attack aims past its peak and the decay below its sustain level, so
    // they run slower than the set time.
    static float AttackTimeConstant(float ms) { return std::max(ms * 1.5f, 0.3f); }
    static float DecayTimeConstant(float ms) { return std::max(ms * 1.1f, 1.0f); }
    static float ReleaseTimeConstant(float ms) { return std::max(ms, 10.0f); }
    static void Process(Envelope& envelope);
    static void Free(Envelope& envelope);

    static bool IsIdle(const Envelope& envelope, int64_t voice)
    {
        return envelope.inUse == 0 || envelope.stage[voice] == kIdle;
    }
    // Idle, or reset and not started since (silenced): nothing of the voice's last note sounds.
    static bool IsSilent(const Envelope& envelope, int64_t voice)
    {
        return IsIdle(envelope, voice) || envelope.stage[voice] == kReset;
    }
    // Where the voice's output stood at the end of its last block; 0 while nobody uses the output.
    static float Level(const Envelope& envelope, int64_t voice)
    {
        const JackRecord& jack = envelope.output[voice];
        return envelope.inUse != 0 && jack.samples != nullptr ? jack.samples[jack.blockLength - 1] : 0.0f;
    }
};

} // namespace Ondrel::Processor
