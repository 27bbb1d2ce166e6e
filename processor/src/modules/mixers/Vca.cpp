#include "modules/mixers/Vca.h"
#include "modules/patching/VectorOps.h"
#include "memory/CachePrefetch.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
        if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(x + end), h)) != 0xf)
            break;
    }
    while (end < n && x[end] == held)
        ++end;
    return end;
}

using VoiceLanes::Float4;
using VoiceLanes::kLanes;
using VoiceLanes::Mask4;

// The gain an exponential input aims at: 10^(8 (x amount - 1)), its
// exponent held within the limits.
float ExponentialTarget(float x, float amount)
{
    double exponent = static_cast<double>(x) * amount * Vca::kExpScale - Vca::kExpScale;
    exponent = std::clamp(exponent, -Vca::kExpLimit, Vca::kExpLimit);
    return static_cast<float>(std::exp2(exponent));
}

// The lanes of a bit set, lowest first.
template <typename Body>
void ForLanes(unsigned lanes, Body body)
{
    for (; lanes != 0; lanes &= lanes - 1)
        body(__builtin_ctz(lanes));
}

// Adds (or, when `first`, writes) a linear input's gain contribution.
[[gnu::always_inline]] inline void AddLinear(float* gain, const float* x, float amount, int64_t n, bool first)
{
    // (The engine's block through loops of its known length, laid out in full.)
    if (first && n == kBlockLength)
        VectorOps::ScaleKnown<kBlockLength>(gain, x, amount);
    else if (first)
        VectorOps::Scale(gain, x, amount, n);
    else if (n == kBlockLength)
        VectorOps::AddScaledKnown<kBlockLength>(gain, x, amount);
    else
        VectorOps::AddScaled(gain, x, amount, n);
}

// A group's gains sample by sample, up to four samples of four lanes,
// written to the lanes' gain blocks four samples at a time.
class GainTile {
public:
    GainTile(float* const (&gain)[kLanes], unsigned used, unsigned first) : mGain(gain), mUsed(used), mFirst(first) {}

    void Add(int64_t sample, Float4 gains)
    {
        if (mCount == 0)
            mStart = sample;
        mRows[mCount++] = gains;
        if (mCount == kLanes)
            Flush();
    }
    // Writes (on the first input's lanes) or adds what is waiting.
    void Flush()
    {
        if (mCount == 0)
            return;
        if (mCount == kLanes) {
            _MM_TRANSPOSE4_PS(mRows[0], mRows[1], mRows[2], mRows[3]);
            ForLanes(mUsed, [&](int lane) {
                float* g = mGain[lane] + mStart;
                const __m128 v = mRows[lane];
                _mm_storeu_ps(g, (mFirst >> lane & 1u) != 0 ? v : _mm_add_ps(_mm_loadu_ps(g), v));
            });
        } else {
            ForLanes(mUsed, [&](int lane) {
                float* g = mGain[lane] + mStart;
                const bool first = (mFirst >> lane & 1u) != 0;
                for (int64_t k = 0; k < mCount; ++k)
                    g[k] = first ? mRows[k][lane] : g[k] + mRows[k][lane];
            });
        }
        mCount = 0;
    }

private:
    float* const (&mGain)[kLanes];
    const unsigned mUsed;
    const unsigned mFirst;
    __m128 mRows[kLanes];
    int64_t mStart = 0;
    int64_t mCount = 0;
};

// Adds one exponential input's glides to the gain blocks of a group's
// `used` lanes (written on the `first` ones), the four glides stepping
// together in the lanes of `state`. The other lanes' states stay.
void AddExponential(float* const (&gain)[kLanes], const float* const (&x)[kLanes], unsigned used, unsigned first,
    float amount, float smoothing, Vca::ExponentialGlides& glides, int64_t group, int64_t n)
{
    if (used == 0)
        return;
    if (!VectorOps::SameBits(glides.amount, amount)) { // the targets kept were for another amount
        glides.input.Fill(std::numeric_limits<float>::quiet_NaN());
        glides.amount = amount;
    }
    Mask4 usedMask = {};
    ForLanes(used, [&](int lane) { usedMask[lane] = -1; });
    using VoiceLanes::LoadGroup;
    Float4 s = LoadGroup(glides.state, group);
    Float4 last = LoadGroup(glides.input, group);
    Float4 target = LoadGroup(glides.target, group);
    const Float4 c = VoiceLanes::Splat4(smoothing);
    GainTile tile(gain, used, first);
    for (int64_t j = 0; j < n;) {
        const Float4 in = {x[0][j], x[1][j], x[2][j], x[3][j]};
        // A held input (an envelope at rest or sustaining) repeats its
        // value: the power of two is taken again only when the input moves.
        const Mask4 moved = ~(in == last) & usedMask;
        if (VoiceLanes::Any(moved)) {
            last = VoiceLanes::Select(moved, in, last);
            ForLanes(used, [&](int lane) {
                if (moved[lane] != 0)
                    target[lane] = ExponentialTarget(in[lane], amount);
            });
        }
        const Float4 next = s + (target - s) * c;
        // Steps that leave every glide as it was have reached the fixed
        // points: they hold for as long as every input does.
        Mask4 nextBits, sBits;
        __builtin_memcpy(&nextBits, &next, sizeof(nextBits));
        __builtin_memcpy(&sBits, &s, sizeof(sBits));
        int64_t end = j + 1;
        if (!VoiceLanes::Any((nextBits != sBits) & usedMask)) {
            end = n;
            ForLanes(used, [&](int lane) { end = HeldUntil(x[lane], last[lane], j + 1, end); });
        }
        s = VoiceLanes::Select(usedMask, next, s);
        if (end == j + 1) {
            tile.Add(j, s);
        } else {
            tile.Flush();
            ForLanes(used, [&](int lane) {
                if ((first >> lane & 1u) != 0)
                    VectorOps::Fill(gain[lane] + j, s[lane], end - j);
                else
                    VectorOps::AddConstant(gain[lane] + j, s[lane], end - j);
            });
        }
        j = end;
    }
    tile.Flush();
    // Only the used lanes have moved.
    VoiceLanes::StoreGroup(glides.state, group, s);
    VoiceLanes::StoreGroup(glides.input, group, last);
    VoiceLanes::StoreGroup(glides.target, group, target);
}

void ZeroVoice(Vca& vca, int64_t voice)
{
    vca.rendering[voice] = 0;
    vca.output[voice].Zero();
}

// The gain one modulation input gives a voice for the whole block, when it
// holds: a held input's value times its amount, or an exponential input's
// glide at its fixed point on the target it has taken for that value. A
// negative result: the gain moves in this block.
float HeldGain(const Vca& vca, const JackRecord* const* slots, float amount, int64_t exponential,
    const Vca::ExponentialGlides& glides, int64_t v)
{
    const JackRecord* in = JackRecord::Source(slots, v);
    if (in == nullptr || in->samples == nullptr || amount == 0.0f)
        return 0.0f;
    const float* x = in->samples;
    if (!VectorOps::AllSameBits(x, vca.blockLength))
        return -1.0f;
    if (exponential == 0)
        return std::fabs(x[0] * amount);
    const float s = glides.state[v];
    if (!VectorOps::SameBits(glides.amount, amount) || !VectorOps::SameBits(glides.input[v], x[0])
        || !VectorOps::SameBits(s + (glides.target[v] - s) * vca.smoothing, s))
        return -1.0f;
    return std::fabs(s);
}

// The peak an audio input brings into a voice's output, before the gain.
float AudioPeak(const Vca& vca, const JackRecord* in, float amount)
{
    if (in == nullptr || in->samples == nullptr || amount == 0.0f)
        return 0.0f;
    return std::fabs(amount) * VectorOps::PeakMagnitude(in->samples, vca.blockLength);
}

// Whether a voice's block can be left out with every state it keeps the
// same as a rendered block leaves it: its gain holds through the block and,
// times its inputs' peaks, keeps the output below the rest level.
bool Rests(const Vca& vca, int64_t v)
{
    const float gain1 = HeldGain(vca, vca.am1, vca.am1Amount, vca.am1Exponential, vca.am1Glides, v);
    if (gain1 < 0.0f)
        return false;
    const float gain2 = HeldGain(vca, vca.am2, vca.am2Amount, vca.am2Exponential, vca.am2Glides, v);
    if (gain2 < 0.0f)
        return false;
    const float gain = gain1 + gain2;
    const float peak = AudioPeak(vca, vca.audio1[v], vca.audio1Amount) + AudioPeak(vca, vca.audio2[v], vca.audio2Amount);
    // With a margin for the rendered block's own rounding.
    return gain * peak < 0.5f * Vca::kRestLevel;
}

// One group's sounding voices (`active` lanes): the gains of the group,
// then each voice's inputs mixed and scaled by its gain.
// out[i] = (a[i] x ga (+ b[i] x gb with kBoth)) x gain[i], in that order: the
// values a pass per step would give, in one pass.
template <bool kBoth>
void ScaleMixed(float* out, const float* a, float ga, const float* b, float gb, const float* gain, int64_t n)
{
    using VectorOps::Load;
    const Float4 va = {ga, ga, ga, ga};
    const Float4 vb = {gb, gb, gb, gb};
    int64_t i = 0;
    if (n == kBlockLength) { // the engine's block, laid out in full
#pragma GCC unroll 16
        for (int64_t k = 0; k < kBlockLength; k += 4) {
            Float4 x = Load(a + k) * va;
            if constexpr (kBoth)
                x = x + Load(b + k) * vb;
            VectorOps::Store(out + k, x * Load(gain + k));
        }
        return;
    }
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4) {
        Float4 x = Load(a + i) * va;
        if constexpr (kBoth)
            x = x + Load(b + i) * vb;
        VectorOps::Store(out + i, x * Load(gain + i));
    }
    for (; i < n; ++i) {
        float x = a[i] * ga;
        if constexpr (kBoth)
            x = x + b[i] * gb;
        out[i] = x * gain[i];
    }
}

void RenderGroup(Vca& vca, int64_t group, unsigned active)
{
    const int64_t n = vca.blockLength;
    float* gain[kLanes];
    const float* am1[kLanes];
    const float* am2[kLanes];
    unsigned am1Used = 0, am2Used = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        gain[lane] = vca.gain.get() + lane * n;
        am1[lane] = am2[lane] = vca.silence.get();
    }
    ForLanes(active, [&](int lane) {
        const int64_t v = group * kLanes + lane;
        const JackRecord* in1 = JackRecord::Source(vca.am1, v);
        const JackRecord* in2 = JackRecord::Source(vca.am2, v);
        if (in1 != nullptr && in1->samples != nullptr && vca.am1Amount != 0.0f) {
            am1Used |= 1u << lane;
            am1[lane] = in1->samples;
        }
        if (in2 != nullptr && in2->samples != nullptr && vca.am2Amount != 0.0f) {
            am2Used |= 1u << lane;
            am2[lane] = in2->samples;
        }
    });
    if (vca.am1Exponential != 0)
        AddExponential(gain, am1, am1Used, am1Used, vca.am1Amount, vca.smoothing, vca.am1Glides, group, n);
    else
        ForLanes(am1Used, [&](int lane) { AddLinear(gain[lane], am1[lane], vca.am1Amount, n, true); });
    const unsigned am2First = am2Used & ~am1Used;
    if (vca.am2Exponential != 0)
        AddExponential(gain, am2, am2Used, am2First, vca.am2Amount, vca.smoothing, vca.am2Glides, group, n);
    else
        ForLanes(am2Used, [&](int lane) {
            AddLinear(gain[lane], am2[lane], vca.am2Amount, n, (am2First >> lane & 1u) != 0);
        });
    ForLanes(active & ~(am1Used | am2Used), [&](int lane) { VectorOps::Fill(gain[lane], 0.0f, n); });

    ForLanes(active, [&](int lane) {
        const int64_t v = group * kLanes + lane;
        JackRecord& jack = vca.output[v];
        jack.ShiftHistory();
        float* out = jack.samples;
        const JackRecord* in1 = vca.audio1[v];
        const JackRecord* in2 = vca.audio2[v];
        const bool audio1Used = in1 != nullptr && in1->samples != nullptr && vca.audio1Amount != 0.0f;
        const bool audio2Used = in2 != nullptr && in2->samples != nullptr && vca.audio2Amount != 0.0f;
        if (!audio1Used && !audio2Used) {
            VectorOps::Fill(out, 0.0f, n);
            return;
        }
        if (audio2Used && audio1Used)
            ScaleMixed<true>(out, in2->samples, vca.audio2Amount, in1->samples, vca.audio1Amount, gain[lane], n);
        else if (audio2Used)
            ScaleMixed<false>(out, in2->samples, vca.audio2Amount, nullptr, 0.0f, gain[lane], n);
        else
            ScaleMixed<false>(out, in1->samples, vca.audio1Amount, nullptr, 0.0f, gain[lane], n);
    });
}

// Decides a voice's block: whether it renders (true), rests or stays out.
bool StartVoice(Vca& vca, int64_t v)
{
    const bool sounding = vca.voiceState[v] == kVoiceActive;
    vca.resting[v] = sounding && vca.mayRest[v] != 0 && (vca.restDecided[v] != 0 || Rests(vca, v)) ? 1 : 0;
    vca.restDecided[v] = 0;
    if (sounding && vca.resting[v] == 0) {
        vca.rendering[v] = 1;
        return true;
    }
    if (vca.rendering[v] != 0)
        ZeroVoice(vca, v);
    return false;
}

} // namespace

int Vca::Init(Vca& vca, int64_t voiceCount, int64_t blockLength, int64_t historyLength, float sampleRate)
{
    vca.voiceCount = std::min<int64_t>(voiceCount, kMaxVoices);
    vca.blockLength = blockLength;
    vca.historyLength = historyLength;
    vca.bufferLength = blockLength + historyLength;
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        vca.buffers[v] = std::make_unique<float[]>(static_cast<size_t>(vca.bufferLength));
        vca.output[v] = JackRecord{};
        vca.output[v].Attach(vca.buffers[v].get(), historyLength, blockLength);
        vca.voiceState[v] = kVoiceIdle;
        vca.rendering[v] = 0;
    }
    for (Vca::ExponentialGlides* glides : {&vca.am1Glides, &vca.am2Glides}) {
        glides->state.Fill(0.0f);
        glides->input.Fill(std::numeric_limits<float>::quiet_NaN());
        glides->target.Fill(0.0f);
    }
    vca.gain = std::make_unique<float[]>(static_cast<size_t>(kLanes * blockLength));
    vca.silence = std::make_unique<float[]>(static_cast<size_t>(blockLength));
    vca.am1Exponential = 0;
    vca.am2Exponential = 1;
    SetSampleRate(vca, sampleRate);
    return 0;
}

void Vca::SetSampleRate(Vca& vca, float sampleRate)
{
    vca.sampleRate = sampleRate;
    vca.samplesPerMs = 0.001f * sampleRate;
    vca.smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (0.001 * sampleRate)));
}

void Vca::Process(Vca& vca)
{
    if (vca.inUse == 0) {
        if (vca.needsClear != 0) {
            vca.needsClear = 0;
            for (int64_t v = 0; v < kMaxVoices; ++v)
                ZeroVoice(vca, v);
        }
        return;
    }
    for (int64_t g = 0; g < VoiceLanes::GroupCount(vca.voiceCount); ++g) {
        unsigned active = 0;
        for (int lane = 0; lane < kLanes; ++lane) {
            const int64_t v = g * kLanes + lane;
            if (v >= vca.voiceCount)
                break;
            if (StartVoice(vca, v))
                active |= 1u << lane;
        }
        if (active != 0)
            RenderGroup(vca, g, active);
    }
}

bool Vca::OthersAtRest(const Vca& vca)
{
    for (int64_t v = 1; v < vca.voiceCount; ++v)
        if (vca.voiceState[v] == kVoiceActive || vca.resting[v] != 0 || vca.restDecided[v] != 0
            || vca.rendering[v] != 0)
            return false;
    return vca.inUse != 0;
}

void Vca::ProcessFirstVoice(Vca& vca)
{
    if (StartVoice(vca, 0))
        RenderGroup(vca, 0, 1u);
}

bool Vca::FirstVoiceRestsOn(const Vca& vca)
{
    return vca.voiceState[0] == kVoiceActive && vca.mayRest[0] != 0 && vca.resting[0] != 0 && vca.rendering[0] == 0
        && vca.restDecided[0] == 0;
}

bool Vca::WillRest(const Vca& vca, int64_t v)
{
    return vca.inUse != 0 && vca.voiceState[v] == kVoiceActive && vca.mayRest[v] != 0 && Rests(vca, v);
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
        vca.output[v].samples = nullptr;
    }
    vca.gain.reset();
    vca.silence.reset();
}

// The lines a voice's block start reads, issued before it (their misses overlap).
void Vca::PrefetchVoice(const Vca& vca, int64_t v)
{
    PrefetchLines(&vca.inUse, &vca.voiceState[v], &vca.mayRest[v], &vca.resting[v], &vca.restDecided[v], &vca.rendering[v]);
}

} // namespace Ondrel::Processor
