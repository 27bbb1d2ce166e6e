#include "modules/envelopes/EnvelopeGenerator.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace Ondrel::Processor {

namespace {

float OnePole(float timeMs, float samplesPerMs)
{
    return static_cast<float>(1.0 - std::exp(-1.0 / (static_cast<double>(timeMs) * samplesPerMs)));
}

void MakeCoefficients(Envelope& e)
{
    e.attackCoefficient = OnePole(e.attackTime, e.samplesPerMs);
    e.decayCoefficient = OnePole(e.decayTime, e.samplesPerMs);
    e.peakHoldCoefficient = OnePole(e.peakHoldTime, e.samplesPerMs);
    e.releaseCoefficient = OnePole(e.releaseTime, e.samplesPerMs);
}

void SilenceVoice(Envelope& e, int64_t voice)
{
    e.stage[voice] = Envelope::kIdle;
    e.latch[voice] = 0;
    e.sustainRepeat[voice].valid = 0;
    e.output[voice].Zero();
    e.output[voice].repeats = 0;
}

int64_t ClampVoice(const Envelope& e, int64_t voice)
{
    return std::clamp<int64_t>(voice, 0, std::max<int64_t>(e.voiceCount - 1, 0));
}

// What a voice does this block, decided once at its start.
enum class VoiceStart { kGateMissing, kAtRest, kRenders };

// The block-rate part of one voice's stage machine: the gate's edges, a
// pending reset, and whether its samples must be glided this block.
VoiceStart StartVoice(Envelope& e, int64_t voice)
{
    if (e.gate[0] != nullptr || e.gate[voice] != nullptr) {
        const JackRecord* source = JackRecord::Source(e.gate, voice);
        if (source != nullptr) {
            if (source->samples == nullptr)
                return VoiceStart::kGateMissing;
            const float g = source->samples[0];
            if (g > 0.4f && e.latch[voice] != 1) {
                e.stage[voice] = Envelope::kAttack;
                e.level[voice] = 1.0f;
                e.resetPending[voice] = 1;
                e.latch[voice] = 1;
            } else if (g < 0.1f && e.latch[voice] != 0) {
                if (e.stage[voice] != Envelope::kReset)
                    e.stage[voice] = Envelope::kRelease;
                e.latch[voice] = 0;
            }
        }
    }

    const int64_t stage = e.stage[voice];
    // A voice at rest (most of them, most of the time) leaves here.
    if (stage == Envelope::kIdle && e.resetPending[voice] == 0)
        return VoiceStart::kAtRest;
    JackRecord& jack = e.output[voice];
    if (stage != Envelope::kAttack && stage != Envelope::kDecay && stage != Envelope::kSustain
        && stage != Envelope::kRelease && stage != Envelope::kPeakHold) {
        if (e.resetPending[voice] != 0) {
            e.resetPending[voice] = 0;
            e.stage[voice] = Envelope::kIdle;
            jack.Fill(e.floor);
            jack.repeats = 0;
        }
        return VoiceStart::kAtRest;
    }
    // A block that repeated the one before it left the history its own tail: shifting it in
    // again changes nothing.
    if (jack.repeats == 0)
        jack.ShiftHistory();
    // The block left in the buffer is the one this start gives.
    const bool repeats = stage == Envelope::kSustain
        && e.sustainRepeat[voice].Matches(jack.samples[-1], e.sustain, e.sustainCoefficient);
    jack.repeats = repeats ? 1 : 0;
    return repeats ? VoiceStart::kAtRest : VoiceStart::kRenders;
}

// One lane's glide in its stage: x += (target - x) * coefficient, and the
// stage ends once x passes `threshold` upwards (direction 1) or downwards
// (direction -1): once (x - threshold) x direction is positive, which is
// exact, as the sign of a difference of doubles is.
struct Glide {
    double target = 0.0;
    double coefficient = 0.0;
    double threshold = -HUGE_VAL;
    double direction = -1.0;
};

Glide StageGlide(const Envelope& e, int64_t stage, double s)
{
    const double sustain = e.sustain;
    const double peak = e.peak;
    const double floor = e.floor;
    switch (stage) {
    case Envelope::kAttack:
        return {e.overshoot * s, e.attackCoefficient, s - e.attackThreshold, 1.0};
    case Envelope::kPeakHold:
        return {peak - e.undershoot * s, e.peakHoldCoefficient, peak + e.attackThreshold, -1.0};
    case Envelope::kDecay:
        return {sustain - e.undershoot * s, e.decayCoefficient, sustain + e.attackThreshold, -1.0};
    case Envelope::kSustain:
        return {sustain, e.sustainCoefficient, -HUGE_VAL, -1.0};
    case Envelope::kRelease:
        return {floor - e.undershoot * s, e.releaseCoefficient, floor + e.releaseThreshold, -1.0};
    default: // at rest on the floor: the glide keeps it there
        return {floor, 0.0, -HUGE_VAL, -1.0};
    }
}

// The stage a lane enters when its glide passes the threshold, and the
// value it then holds.
void EndStage(const Envelope& e, int64_t& stage, double& x, double s)
{
    switch (stage) {
    case Envelope::kAttack:
        x = s;
        stage = e.peak == 1.0f ? Envelope::kDecay : Envelope::kPeakHold;
        break;
    case Envelope::kPeakHold:
        stage = Envelope::kDecay;
        break;
    case Envelope::kDecay:
        stage = Envelope::kSustain;
        break;
    default: // release
        x = e.floor;
        stage = Envelope::kIdle;
        break;
    }
}

// Glides one group's rendering lanes (`renders`, one bit per lane) through
// the block, four voices per instruction in double precision, as two pairs
// held in registers. The other lanes glide nothing into the discard buffer.
void RunGroup(Envelope& e, int64_t group, unsigned renders)
{
    using VoiceLanes::Double2;
    using VoiceLanes::kLanes;
    float* out[kLanes];
    int64_t stage[kLanes];
    double s[kLanes];
    bool wholeSustain[kLanes];
    // The lanes' glides, lane by lane, for the rare stage ends.
    alignas(16) double x[kLanes];
    alignas(16) Glide glides[kLanes];
    for (int64_t lane = 0; lane < kLanes; ++lane) {
        const int64_t voice = group * kLanes + lane;
        const bool on = (renders >> lane & 1u) != 0;
        out[lane] = on ? e.output[voice].samples : e.discard.get();
        stage[lane] = on ? e.stage[voice] : Envelope::kIdle;
        s[lane] = on ? e.level[voice] : 0.0;
        x[lane] = on ? out[lane][-1] : e.floor;
        wholeSustain[lane] = on && stage[lane] == Envelope::kSustain;
        glides[lane] = StageGlide(e, stage[lane], s[lane]);
    }
    const auto pair = [](double a, double b) { return Double2{a, b}; };
    Double2 x0 = pair(x[0], x[1]), x1 = pair(x[2], x[3]);
    Double2 t0, t1, c0, c1, h0, h1, d0, d1;
    const auto loadGlides = [&] {
        t0 = pair(glides[0].target, glides[1].target);
        t1 = pair(glides[2].target, glides[3].target);
        c0 = pair(glides[0].coefficient, glides[1].coefficient);
        c1 = pair(glides[2].coefficient, glides[3].coefficient);
        h0 = pair(glides[0].threshold, glides[1].threshold);
        h1 = pair(glides[2].threshold, glides[3].threshold);
        d0 = pair(glides[0].direction, glides[1].direction);
        d1 = pair(glides[2].direction, glides[3].direction);
    };
    loadGlides();
    const Double2 zero = {0.0, 0.0};
    const int64_t block = e.blockLength;
    // Four samples of the four lanes are kept, sample by sample, then
    // turned into four samples of each lane and stored at once.
    __m128 rows[kLanes];
    for (int64_t n = 0; n < block; ++n) {
        x0 += (t0 - x0) * c0;
        x1 += (t1 - x1) * c1;
        unsigned ended = static_cast<unsigned>(_mm_movemask_pd(reinterpret_cast<__m128d>((x0 - h0) * d0 > zero)))
            | static_cast<unsigned>(_mm_movemask_pd(reinterpret_cast<__m128d>((x1 - h1) * d1 > zero))) << 2;
        // Stage ends are rare: the lanes that passed their threshold change
        // stage one at a time.
        if (ended != 0) {
            x[0] = x0[0], x[1] = x0[1], x[2] = x1[0], x[3] = x1[1];
            for (; ended != 0; ended &= ended - 1) {
                const int lane = __builtin_ctz(ended);
                EndStage(e, stage[lane], x[lane], s[lane]);
                glides[lane] = StageGlide(e, stage[lane], s[lane]);
            }
            x0 = pair(x[0], x[1]);
            x1 = pair(x[2], x[3]);
            loadGlides();
        }
        const int64_t k = n % kLanes;
        rows[k] = _mm_movelh_ps(
            _mm_cvtpd_ps(reinterpret_cast<__m128d>(x0)), _mm_cvtpd_ps(reinterpret_cast<__m128d>(x1)));
        if (k == kLanes - 1) {
            _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
            for (int64_t lane = 0; lane < kLanes; ++lane)
                _mm_storeu_ps(out[lane] + n - k, rows[lane]);
        }
    }
    // A block whose length is no multiple of four ends sample by sample.
    for (int64_t n = block - block % kLanes; n < block; ++n) {
        float values[kLanes];
        _mm_storeu_ps(values, rows[n % kLanes]);
        for (int64_t lane = 0; lane < kLanes; ++lane)
            out[lane][n] = values[lane];
    }
    for (int64_t lane = 0; lane < kLanes; ++lane) {
        if ((renders >> lane & 1u) == 0)
            continue;
        const int64_t voice = group * kLanes + lane;
        e.stage[voice] = stage[lane];
        // A block wholly in sustain is a function of its start, the sustain
        // level and the coefficient alone: once a block ends where it
        // started, every following one is the same block.
        Envelope::SustainRepeat& repeat = e.sustainRepeat[voice];
        repeat.valid = 0;
        if (wholeSustain[lane] && VectorOps::SameBits(out[lane][block - 1], out[lane][-1]))
            repeat = {out[lane][-1], e.sustain, e.sustainCoefficient, 1};
    }
}

} // namespace

int Envelope::Init(Envelope& e, const EnvelopeControl& control, int64_t setUpCode, float sampleRate)
{
    if (setUpCode == kSetUpFromEngine) {
        e.voiceCount = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
        e.blockLength = control.blockLength;
        e.historyLength = control.historyLength;
    } else {
        e.voiceCount = 1;
        e.blockLength = kBlockLength;
        e.historyLength = 12;
    }
    e.bufferLength = e.blockLength + e.historyLength;
    e.inverseBlock = 1.0f / static_cast<float>(e.blockLength);
    e.floor = 0.0f;
    e.sustain = 1.0f;
    e.peak = 1.0f;
    e.attackThreshold = 0.001f;
    e.releaseThreshold = 0.0001f;
    e.overshoot = 1.5f;
    e.undershoot = 0.1f;
    e.attackCoefficient = e.decayCoefficient = e.releaseCoefficient = e.peakHoldCoefficient = 1.0f;
    e.attackTime = e.decayTime = e.releaseTime = e.peakHoldTime = 0.0f;
    SetSampleRate(e, sampleRate);
    e.allAtRest = 0;
    // Coefficients stay 1.0 until the first settings arrive.
    e.attackCoefficient = e.decayCoefficient = e.releaseCoefficient = e.peakHoldCoefficient = 1.0f;
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        e.stage[v] = kIdle;
        e.latch[v] = 0;
        e.level[v] = 1.0f;
        e.resetPending[v] = 0;
        e.sustainRepeat[v].valid = 0;
        e.gate[v] = nullptr;
        e.buffers[v] = std::make_unique<float[]>(static_cast<size_t>(e.bufferLength));
        JackRecord& jack = e.output[v];
        jack = JackRecord{};
        jack.staticFlag = 1;
        jack.Attach(e.buffers[v].get(), e.historyLength, e.blockLength);
    }
    e.discard = std::make_unique<float[]>(static_cast<size_t>(e.blockLength));
    e.inUse = e.wasInUse = e.useCount = 0;
    return 0;
}

void Envelope::SetSampleRate(Envelope& e, float sampleRate)
{
    e.sampleRate = sampleRate;
    e.samplesPerMs = 0.001f * sampleRate;
    e.inverseSampleRate = 1.0f / sampleRate;
    e.blocksPerMs = sampleRate / (1000.0f * static_cast<float>(e.blockLength));
    e.blockMs = 1.0f / e.blocksPerMs;
    e.sustainCoefficient = static_cast<float>(1.0 - std::exp(-0.5 / e.samplesPerMs));
    if (e.attackTime > 0.0f)
        MakeCoefficients(e);
}

int Envelope::Update(Envelope& e, const EnvelopeControl& control, int64_t code)
{
    e.allAtRest = 0;
    switch (code) {
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
        for (int64_t v = count; v < e.voiceCount; ++v)
            SilenceVoice(e, v);
        e.voiceCount = count;
        break;
    }
    case kUpdateResetVoice: {
        // The voice's next block takes it to rest on the floor: a reset voice is silent and idle
        // (else its last samples would hold and the voice count as sounding until its next note).
        const int64_t v = ClampVoice(e, control.voice);
        e.stage[v] = kReset;
        e.latch[v] = 0;
        e.resetPending[v] = 1;
        break;
    }
    case kUpdateSettings:
        e.sustain = control.sustainLevel;
        e.peak = control.peakLevel;
        e.attackTime = AttackTimeConstant(control.attack);
        e.decayTime = DecayTimeConstant(control.decay);
        e.peakHoldTime = std::max(control.peakHold, 1.0f);
        e.releaseTime = ReleaseTimeConstant(control.release);
        MakeCoefficients(e);
        break;
    case kUpdateClearLatch: {
        // Lets the next high gate start an attack although the gate never
        // went low. The latch is only ever cleared: setting it (after a reset,
        // or on a second note in the same block) would hide the rise.
        const int64_t v = ClampVoice(e, control.voice);
        e.latch[v] = 0;
        break;
    }
    default:
        break;
    }
    return 0;
}

namespace {
// With every voice at rest, a block changes nothing unless a voice's gate
// starts above the attack threshold (or has no block: the full path decides).
bool StaysAtRest(const Envelope& e)
{
    for (int64_t v = 0; v < e.voiceCount; ++v) {
        const JackRecord* source = JackRecord::Source(e.gate, v);
        if (source != nullptr && (source->samples == nullptr || source->samples[0] > 0.4f))
            return false;
    }
    return true;
}

bool EveryVoiceAtRest(const Envelope& e)
{
    for (int64_t v = 0; v < e.voiceCount; ++v)
        if ((e.stage[v] != Envelope::kIdle && e.stage[v] != Envelope::kReset) || e.resetPending[v] != 0
            || e.latch[v] != 0)
            return false;
    return true;
}
} // namespace

void Envelope::Process(Envelope& e)
{
    if (e.inUse == 0) {
        if (e.wasInUse != 0) {
            e.wasInUse = 0;
            for (int64_t v = 0; v < kMaxVoices; ++v)
                SilenceVoice(e, v);
        }
        return;
    }
    if (e.allAtRest != 0 && e.restChecks != 0 && StaysAtRest(e)) {
        ++e.restedBlocks;
        return;
    }
    // The block-rate decisions voice by voice; a voice whose gate has no
    // block ends the block there, for it and every voice after it.
    unsigned renders[VoiceLanes::kMaxGroups] = {};
    bool complete = true;
    for (int64_t v = 0; v < e.voiceCount; ++v) {
        const VoiceStart start = StartVoice(e, v);
        if (start == VoiceStart::kGateMissing) {
            complete = false;
            break;
        }
        if (start == VoiceStart::kRenders)
            renders[v / VoiceLanes::kLanes] |= 1u << (v % VoiceLanes::kLanes);
    }
    bool rendered = false;
    for (int64_t g = 0; g < VoiceLanes::GroupCount(e.voiceCount); ++g)
        if (renders[g] != 0) {
            RunGroup(e, g, renders[g]);
            rendered = true;
        }
    e.allAtRest = complete && !rendered && EveryVoiceAtRest(e) ? 1 : 0;
}

void Envelope::Free(Envelope& e)
{
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        e.buffers[v].reset();
        e.output[v].samples = nullptr;
    }
    e.discard.reset();
}

} // namespace Ondrel::Processor
