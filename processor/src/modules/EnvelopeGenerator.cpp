/*
 * Runs a gated envelope for each voice, a block at a time, as a stage machine of one-pole glides.
 * Init sizes and allocates, Update brings in settings and resets, and Process advances the voices.
 * The last sample written is the envelope's state: a block carries on from out[-1], so the output
 * buffers must survive between blocks. Voices that are idle, or whose sustain has stopped moving,
 * leave their buffers as they are.
 */
#include "EnvelopeGenerator.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

// The share of the remaining distance covered per sample. 10 ms at 48 samples per ms gives 1 -
// exp(-1/480), about 0.0021.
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
    // Zeroing the buffer destroys the block a sustain repeat would reuse, so the repeat must go
    // with it.
    e.sustainRepeat[voice].valid = 0;
    e.output[voice].Zero();
}

// With no voices this gives 0, which is still a valid index because the arrays are sized by
// kMaxVoices.
int64_t ClampVoice(const Envelope& e, int64_t voice)
{
    return std::clamp<int64_t>(voice, 0, std::max<int64_t>(e.voiceCount - 1, 0));
}

// Runs one voice's stage machine over the block. Returns false when the
// voice's gate jack has no samples (the block ends there).
bool ProcessVoice(Envelope& e, int64_t voice)
{
    if (e.gate[0] != nullptr || e.gate[voice] != nullptr) {
        const JackRecord* source = JackRecord::Source(e.gate, voice);
        if (source != nullptr) {
            if (source->samples == nullptr)
                return false;
            // The gate is read at the block's first sample only, so stages start and release on
            // block boundaries.
            const float g = source->samples[0];
            // The gap between 0.4 and 0.1 is hysteresis: a gate at 0.3 keeps the latch as it was,
            // so a wavering gate does not retrigger.
            if (g > 0.4f && e.latch[voice] != 1) {
                e.stage[voice] = Envelope::kAttack;
                e.level[voice] = 1.0f;
                // Stays set through the whole note. It makes the first block that starts idle
                // after the release fill the buffer with the floor; from then on the voice takes
                // the early exit.
                e.resetPending[voice] = 1;
                e.latch[voice] = 1;
            } else if (g < 0.1f && e.latch[voice] != 0) {
                if (e.stage[voice] != Envelope::kReset)
                    e.stage[voice] = Envelope::kRelease;
                e.latch[voice] = 0;
            }
        }
    }

    int64_t stage = e.stage[voice];
    // A voice at rest (most of them, most of the time) leaves here.
    if (stage == Envelope::kIdle && e.resetPending[voice] == 0)
        return true;
    JackRecord& jack = e.output[voice];
    float* out = jack.samples;
    const int64_t block = e.blockLength;
    if (stage != Envelope::kAttack && stage != Envelope::kDecay && stage != Envelope::kSustain
        && stage != Envelope::kRelease && stage != Envelope::kPeakHold) {
        // Reached by idle and reset voices. Without a pending reset nothing is written and the
        // stage stands.
        if (e.resetPending[voice] != 0) {
            e.resetPending[voice] = 0;
            e.stage[voice] = Envelope::kIdle;
            jack.Fill(e.floor);
        }
        return true;
    }

    // Must come before out[-1] is read, which from here on is the previous block's last sample.
    jack.ShiftHistory();
    Envelope::SustainRepeat& repeat = e.sustainRepeat[voice];
    // Sustain has no exit inside the loop, so a block that starts in it stays in it to the end.
    const bool wholeSustain = stage == Envelope::kSustain;
    if (wholeSustain && repeat.Matches(out[-1], e.sustain, e.sustainCoefficient))
        return true; // the block left in the buffer is the one this start gives
    const double s = e.level[voice];
    const double sustain = e.sustain;
    const double peak = e.peak;
    const double floor = e.floor;
    // An attack on a sounding voice climbs from its present level instead of jumping to the floor.
    double x = out[-1];
    int64_t n = 0;
    for (; n < block; ++n) {
        switch (stage) {
        case Envelope::kAttack:
            // Aiming past the level lets the glide arrive in finite time. With overshoot 1.5 and
            // threshold 0.001, a rise from 0 crosses 0.999 after about 1.1 time constants, then
            // snaps to 1.
            x += (e.overshoot * s - x) * e.attackCoefficient;
            if (x > s - e.attackThreshold) {
                x = s;
                stage = peak == 1.0 ? Envelope::kDecay : Envelope::kPeakHold;
            }
            break;
        case Envelope::kPeakHold:
            x += (peak - e.undershoot * s - x) * e.peakHoldCoefficient;
            if (x < peak + e.attackThreshold)
                stage = Envelope::kDecay;
            break;
        case Envelope::kDecay:
            // Aims below the sustain level for the same reason. With sustain 0.5 the target is
            // 0.4, and the stage ends once x is under 0.501; sustain glides over what is left.
            x += (sustain - e.undershoot * s - x) * e.decayCoefficient;
            if (x < sustain + e.attackThreshold)
                stage = Envelope::kSustain;
            break;
        case Envelope::kSustain:
            // Follows the present sustain level, so a changed setting is glided to rather than
            // jumped to.
            x += (sustain - x) * e.sustainCoefficient;
            break;
        default: // release
            x += (floor - e.undershoot * s - x) * e.releaseCoefficient;
            if (x < floor + e.releaseThreshold) {
                x = floor;
                stage = Envelope::kIdle;
            }
            break;
        }
        out[n] = static_cast<float>(x);
        if (stage == Envelope::kIdle) {
            // The release ended at sample n, so the rest of the block is floor.
            std::fill(out + n + 1, out + block, e.floor);
            break;
        }
    }
    e.stage[voice] = stage;
    // A block wholly in sustain is a function of its start, the sustain
    // level and the coefficient alone: once a block ends where it started,
    // every following one is the same block.
    repeat.valid = 0;
    // The key holds the start, level and coefficient, so a new sustain setting or sample rate
    // fails the match without anyone clearing it.
    if (wholeSustain && VectorOps::SameBits(out[block - 1], static_cast<float>(out[-1])))
        repeat = {out[-1], e.sustain, e.sustainCoefficient, 1};
    return true;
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
    // Zero times mark that no settings have arrived, which keeps SetSampleRate from computing
    // coefficients out of them.
    e.attackTime = e.decayTime = e.releaseTime = e.peakHoldTime = 0.0f;
    SetSampleRate(e, sampleRate);
    // Coefficients stay 1.0 until the first settings arrive.
    e.attackCoefficient = e.decayCoefficient = e.releaseCoefficient = e.peakHoldCoefficient = 1.0f;
    // All kMaxVoices buffers are allocated here, so Update can raise the voice count without
    // allocating.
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
    e.inUse = e.wasInUse = e.useCount = 0;
    return 0;
}

// Reads blockLength, so Init sets the sizes first.
void Envelope::SetSampleRate(Envelope& e, float sampleRate)
{
    e.sampleRate = sampleRate;
    e.samplesPerMs = 0.001f * sampleRate;
    e.inverseSampleRate = 1.0f / sampleRate;
    e.blocksPerMs = sampleRate / (1000.0f * static_cast<float>(e.blockLength));
    e.blockMs = 1.0f / e.blocksPerMs;
    // A fixed time constant of 2 ms, whatever the settings.
    e.sustainCoefficient = static_cast<float>(1.0 - std::exp(-0.5 / e.samplesPerMs));
    if (e.attackTime > 0.0f)
        MakeCoefficients(e);
}

int Envelope::Update(Envelope& e, const EnvelopeControl& control, int64_t code)
{
    switch (code) {
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
        // Process no longer visits the dropped voices, so their last block would otherwise stay on
        // the jacks.
        for (int64_t v = count; v < e.voiceCount; ++v)
            SilenceVoice(e, v);
        e.voiceCount = count;
        break;
    }
    case kUpdateResetVoice: {
        const int64_t v = ClampVoice(e, control.voice);
        // Takes effect in the next Process: a gate still high starts a new attack there, as the
        // latch is clear; otherwise a voice with a pending reset drops to the floor and goes idle.
        e.stage[v] = kReset;
        e.latch[v] = 0;
        break;
    }
    case kUpdateSettings:
        e.sustain = control.sustainLevel;
        e.peak = control.peakLevel;
        e.attackTime = AttackTimeConstant(control.attack);
        e.decayTime = DecayTimeConstant(control.decay);
        // At least 1 ms, which keeps the divisor in OnePole above zero.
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

void Envelope::Process(Envelope& e)
{
    if (e.inUse == 0) {
        // Silences the voices once when the envelope falls out of use; later unused blocks return
        // at once.
        if (e.wasInUse != 0) {
            e.wasInUse = 0;
            for (int64_t v = 0; v < kMaxVoices; ++v)
                SilenceVoice(e, v);
        }
        return;
    }
    for (int64_t v = 0; v < e.voiceCount; ++v)
        if (!ProcessVoice(e, v))
            return;
}

void Envelope::Free(Envelope& e)
{
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        e.buffers[v].reset();
        // The jack pointed into the buffer just released. Init must run again before the next
        // Process.
        e.output[v].samples = nullptr;
    }
}

} // namespace Ondrel::Processor
