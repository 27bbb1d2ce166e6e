/*
 * Mixes up to two audio inputs per voice and multiplies the sum by a gain curve built from up to
 * two modulation inputs. Init allocates the buffers and must run before Process, which renders one
 * block for each active voice. One gain buffer serves the voices in turn, so what one voice leaves
 * in it matters to the next, while the glide states and outputs are kept per voice. Idle voices
 * are zeroed once and then skipped.
 */
#include "Vca.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace Ondrel::Processor {

namespace {

// The end of the run of inputs equal to `held` from `from` on (below `n`),
// four compared at a time.
int64_t HeldUntil(const float* x, float held, int64_t from, int64_t n)
{
    const __m128 h = _mm_set1_ps(held);
    int64_t end = from;
    for (; end + 4 <= n; end += 4) {
        // A mismatch only ends the stepping by four; the scalar loop below then finds the exact
        // end. With from = 1, n = 8 and the first change at 6, samples 1 to 4 pass as a group, and
        // 5 is then checked alone. NaN equals nothing, so it never extends a run.
        if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(x + end), h)) != 0xf)
            break;
    }
    while (end < n && x[end] == held)
        ++end;
    return end;
}

// Adds (or, when `first`, writes) one AM input's gain contribution.
void AddModulation(float* gain, const float* x, float amount, bool exponential, float& state, float smoothing,
    int64_t n, bool first)
{
    if (!exponential) {
        if (first)
            VectorOps::Scale(gain, x, amount, n);
        else
            VectorOps::AddScaled(gain, x, amount, n);
        return;
    }
    // Only the exponential path glides; the linear one neither reads nor changes the state.
    // Reading x[0] below needs n to be at least 1.
    float s = state;
    // A held input (an envelope at rest or sustaining) repeats its value: the
    // power of two is taken again only when the input moves.
    float lastInput = x[0];
    float target = 0.0f;
    for (int64_t j = 0; j < n;) {
        if (j == 0 || !(x[j] == lastInput)) {
            lastInput = x[j];
            // With amount 1, an input of 1 gives exponent 0 and gain 1, while an input of 0 gives
            // 2^-kExpScale before the clamp, not silence.
            double exponent = static_cast<double>(x[j]) * amount * Vca::kExpScale - Vca::kExpScale;
            exponent = std::clamp(exponent, -Vca::kExpLimit, Vca::kExpLimit);
            target = static_cast<float>(std::exp2(exponent));
        }
        const float next = s + (target - s) * smoothing;
        // A step that leaves the state as it was has reached the glide's
        // fixed point: it holds for as long as the input does.
        int64_t end = j + 1;
        if (VectorOps::SameBits(next, s))
            end = HeldUntil(x, lastInput, end, n);
        s = next;
        if (first) {
            VectorOps::Fill(gain + j, s, end - j);
        } else {
            for (int64_t k = j; k < end; ++k)
                gain[k] += s;
        }
        j = end;
    }
    state = s;
}

// The glide states are left alone, so a voice that becomes active again resumes from its last
// gain.
void ZeroVoice(Vca& vca, int64_t voice)
{
    vca.rendering[voice] = 0;
    vca.output[voice].Zero();
}

} // namespace

int Vca::Init(Vca& vca, int64_t voiceCount, int64_t blockLength, int64_t historyLength, float sampleRate)
{
    vca.voiceCount = std::min<int64_t>(voiceCount, kMaxVoices);
    vca.blockLength = blockLength;
    vca.historyLength = historyLength;
    vca.bufferLength = blockLength + historyLength;
    // All kMaxVoices slots get a buffer, whatever voiceCount is, because the clearing loops
    // elsewhere run over every slot.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        vca.buffers[v] = std::make_unique<float[]>(static_cast<size_t>(vca.bufferLength));
        vca.output[v] = JackRecord{};
        vca.output[v].Attach(vca.buffers[v].get(), historyLength, blockLength);
        vca.voiceState[v] = kVoiceIdle;
        vca.rendering[v] = 0;
        vca.am1State[v] = vca.am2State[v] = 0.0f;
    }
    vca.gain = std::make_unique<float[]>(static_cast<size_t>(blockLength));
    vca.am1Exponential = 0;
    vca.am2Exponential = 1;
    SetSampleRate(vca, sampleRate);
    return 0;
}

void Vca::SetSampleRate(Vca& vca, float sampleRate)
{
    vca.sampleRate = sampleRate;
    vca.samplesPerMs = 0.001f * sampleRate;
    // One-pole coefficient for a 1 ms time constant: at 48000 Hz it is 1 - exp(-1/48), about
    // 0.0206 of the remaining distance per sample.
    vca.smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (0.001 * sampleRate)));
}

void Vca::Process(Vca& vca)
{
    const int64_t n = vca.blockLength;
    if (vca.inUse == 0) {
        if (vca.needsClear != 0) {
            vca.needsClear = 0;
            for (int64_t v = 0; v < kMaxVoices; ++v)
                ZeroVoice(vca, v);
        }
        return;
    }
    float* gain = vca.gain.get();
    for (int64_t v = 0; v < vca.voiceCount; ++v) {
        if (vca.voiceState[v] != kVoiceActive) {
            if (vca.rendering[v] != 0)
                ZeroVoice(vca, v);
            continue;
        }
        vca.rendering[v] = 1;

        const JackRecord* am1 = JackRecord::Source(vca.am1, v);
        const JackRecord* am2 = JackRecord::Source(vca.am2, v);
        const bool am1Used = am1 != nullptr && am1->samples != nullptr && vca.am1Amount != 0.0f;
        // An amount of zero counts as unconnected. In exponential mode this matters: the formula
        // would otherwise still yield a small gain.
        const bool am2Used = am2 != nullptr && am2->samples != nullptr && vca.am2Amount != 0.0f;
        if (am1Used)
            AddModulation(gain, am1->samples, vca.am1Amount, vca.am1Exponential != 0, vca.am1State[v], vca.smoothing,
                n, true);
        if (am2Used)
            AddModulation(gain, am2->samples, vca.am2Amount, vca.am2Exponential != 0, vca.am2State[v], vca.smoothing,
                n, !am1Used);
        // The flag describes what the previous voice, or the previous block, left in the gain
        // buffer. If voice 0 is modulated and voices 1 and 2 are not, voice 1 clears the buffer
        // and voice 2 finds it already zero.
        if (!am1Used && !am2Used && vca.gainNonZero != 0)
            std::fill(gain, gain + n, 0.0f);
        vca.gainNonZero = am1Used || am2Used ? 1 : 0;

        JackRecord& jack = vca.output[v];
        // Must come before the output is written, while the previous block's samples are still in
        // place.
        jack.ShiftHistory();
        float* out = jack.samples;
        const JackRecord* in1 = vca.audio1[v];
        const JackRecord* in2 = vca.audio2[v];
        const bool audio1Used = in1 != nullptr && in1->samples != nullptr && vca.audio1Amount != 0.0f;
        const bool audio2Used = in2 != nullptr && in2->samples != nullptr && vca.audio2Amount != 0.0f;
        // Tested only after the modulation has run, so the glides keep moving while no audio is
        // connected.
        if (!audio1Used && !audio2Used) {
            std::fill(out, out + n, 0.0f);
            continue;
        }
        if (audio2Used) {
            VectorOps::Scale(out, in2->samples, vca.audio2Amount, n);
            if (audio1Used)
                VectorOps::AddScaled(out, in1->samples, vca.audio1Amount, n);
        } else {
            VectorOps::Scale(out, in1->samples, vca.audio1Amount, n);
        }
        VectorOps::Multiply(out, gain, n);
    }
}

void Vca::Silence(Vca& vca)
{
    for (int64_t v = 0; v < kMaxVoices; ++v)
        vca.output[v].Zero();
}

void Vca::Free(Vca& vca)
{
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        vca.buffers[v].reset();
        // The record points into the buffer just released; a null pointer reads as no input in
        // checks like those in Process.
        vca.output[v].samples = nullptr;
    }
    vca.gain.reset();
}

} // namespace Ondrel::Processor
