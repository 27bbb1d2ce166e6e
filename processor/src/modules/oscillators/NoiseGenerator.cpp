/*
 * Fills one block of noise per active voice into that voice's jack. Init must run first, since it
 * makes the buffers, start values and filter coefficients that rendering reads; it leaves the
 * generator disabled. Process then gathers the active voices and hands them to renderers that take
 * eight, two or one at a time. The renderers load a voice's map value and last two filter outputs
 * into locals, run the block and store them back, so the noise continues across blocks.
 * SetColourAndLevel changes only the shared coefficients and gain, which the next block picks up.
 */
#include "modules/oscillators/NoiseGenerator.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>

namespace Ondrel::Processor {

int NoiseGenerator::Init(NoiseGenerator& noise, const ModuleSetUp& setUp, int64_t kind, float sampleRate)
{
    const bool fromEngine = kind == kSetUpFromEngine;
    // Process clamps again before indexing, because its list of active voices has kMaxVoices
    // places.
    noise.voiceCount = fromEngine ? std::min<int64_t>(setUp.voiceCount, kMaxVoices) : 1;
    noise.blockLength = fromEngine ? setUp.blockLength : 44;
    noise.historyLength = fromEngine ? setUp.historyLength : 12;
    noise.bufferLength = noise.blockLength + noise.historyLength;
    // Sized for kMaxVoices whatever voiceCount is, so each index Process can reach has a jack.
    noise.output.Allocate(kMaxVoices, noise.historyLength, noise.blockLength);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        noise.voiceState[v] = kVoiceIdle;
        // Each voice its own start value and map parameter.
        noise.chaos[v] = 0.1 + static_cast<double>(0.01f * static_cast<float>(v));
        // Stays below 1 for v under 1000 (the gap is 1e-7, the step 1e-10). With a rate below 1
        // the map's peak, the rate itself at x = 0.5, keeps x inside 0 to 1.
        noise.chaosRate[v] = 0.9999999 + static_cast<double>(v) * 1e-10;
        noise.y1[v] = noise.y2[v] = 0.0;
    }
    noise.useCount = noise.enabled = noise.clearPending = 0;
    noise.wideLanes = __builtin_cpu_supports("avx") ? 1 : 0;
    noise.gain = 1.0f;
    noise.colour = 0.0f;
    // These coefficients are those of colour 0: the filter passes its input unchanged.
    noise.e0 = 1.0;
    noise.e1 = 0.0;
    noise.f = 0.0;
    SetSampleRate(noise, sampleRate);
    return 0;
}

void NoiseGenerator::SetColourAndLevel(NoiseGenerator& noise, float colour, float level)
{
    noise.colour = colour;
    // Taken from the colour as given, before the clamp below: colour 0.5 at level 0.5 gives (1 +
    // 2) x 0.5 = 1.5.
    noise.gain = (2.0f * colour + 2.0f) * level;
    float v = colour;
    if (colour > 0.9999f) {
        // Poles on the unit circle would hold the output forever.
        v = kMaxColour;
        noise.colour = kMaxColour;
    }
    const double pole = v;
    noise.f = pole * pole;
    // (1 - pole) squared, which holds the gain at zero frequency at 1 for any colour. With pole
    // 0.5: e0 = 0.25, e1 = 1, f = 0.25, and 0.25 / (1 - 1 + 0.25) = 1.
    noise.e0 = 1.0 - 2.0 * pole + pole * pole;
    noise.e1 = 2.0 * pole;
}

void NoiseGenerator::SetSampleRate(NoiseGenerator& noise, float sampleRate)
{
    noise.sampleRate = sampleRate;
    noise.inverseSampleRate = 1.0f / sampleRate;
}

namespace {

typedef double Double2 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef float Float2 __attribute__((vector_size(8)));
using VectorOps::Float4;

// One voice's block: its chaos map through the two-pole colour filter.
void RenderVoice(NoiseGenerator& noise, int64_t v)
{
    JackRecord& jack = noise.output[v];
    // Called before the loop overwrites the samples, while the jack still holds the previous
    // block.
    jack.ShiftHistory();
    double x = noise.chaos[v];
    const double r4 = 4.0 * noise.chaosRate[v];
    double y1 = noise.y1[v];
    double y2 = noise.y2[v];
    float* out = jack.samples;
    for (int64_t k = 0; k < noise.blockLength; ++k) {
        // Voice 0 starts at 0.1, so its first x is about 4 x 0.1 x 0.9 = 0.36, which enters the
        // filter as 2 x 0.36 - 1 = -0.28.
        x = r4 * x * (1.0 - x);
        const double y = noise.e0 * (2.0 * x - 1.0) + noise.e1 * y1 - noise.f * y2;
        // Rounded to float before the gain, as in the other renderers. The filter state stays in
        // double and free of the gain, so a level change does not disturb it.
        out[k] = static_cast<float>(y) * noise.gain;
        y2 = y1;
        y1 = y;
    }
    noise.chaos[v] = x;
    noise.y1[v] = y1;
    noise.y2[v] = y2;
}

// Two voices' blocks side by side, one per lane: each lane does exactly
// what RenderVoice does for its voice (the voices share no state).
void RenderVoicePair(NoiseGenerator& noise, int64_t a, int64_t b)
{
    // The two voices must differ: one voice given twice would have its history shifted twice.
    JackRecord& jackA = noise.output[a];
    JackRecord& jackB = noise.output[b];
    jackA.ShiftHistory();
    jackB.ShiftHistory();
    Double2 x = {noise.chaos[a], noise.chaos[b]};
    const Double2 r4 = {4.0 * noise.chaosRate[a], 4.0 * noise.chaosRate[b]};
    Double2 y1 = {noise.y1[a], noise.y1[b]};
    Double2 y2 = {noise.y2[a], noise.y2[b]};
    const double e0 = noise.e0, e1 = noise.e1, f = noise.f;
    const float gain = noise.gain;
    float* outA = jackA.samples;
    float* outB = jackB.samples;
    for (int64_t k = 0; k < noise.blockLength; ++k) {
        x = r4 * x * (1.0 - x);
        const Double2 y = e0 * (2.0 * x - 1.0) + e1 * y1 - f * y2;
        outA[k] = static_cast<float>(y[0]) * gain;
        outB[k] = static_cast<float>(y[1]) * gain;
        y2 = y1;
        y1 = y;
    }
    noise.chaos[a] = x[0];
    noise.chaos[b] = x[1];
    noise.y1[a] = y1[0];
    noise.y1[b] = y1[1];
    noise.y2[a] = y2[0];
    noise.y2[b] = y2[1];
}

// Eight voices side by side, in vectors `D` of two or four doubles: two to
// four independent chains whose latencies overlap, each lane what RenderVoice
// does for its voice.
template <typename D>
[[gnu::always_inline]] inline void RenderEight(NoiseGenerator& noise, const int64_t* voices)
{
    // Double2 gives four chains of two lanes, Double4 two chains of four.
    constexpr int kLanes = sizeof(D) / sizeof(double);
    constexpr int kChains = 8 / kLanes;
    D x[kChains], r4[kChains], y1[kChains], y2[kChains];
    float* out[8];
    for (int j = 0; j < 8; ++j) {
        const int64_t v = voices[j];
        noise.output[v].ShiftHistory();
        out[j] = noise.output[v].samples;
        // Voice j sits in chain j / kLanes, lane j % kLanes: j = 5 is chain 2, lane 1 with
        // Double2, and chain 1, lane 1 with Double4. The write-back at the end must use the same
        // mapping.
        x[j / kLanes][j % kLanes] = noise.chaos[v];
        r4[j / kLanes][j % kLanes] = 4.0 * noise.chaosRate[v];
        y1[j / kLanes][j % kLanes] = noise.y1[v];
        y2[j / kLanes][j % kLanes] = noise.y2[v];
    }
    const double e0 = noise.e0, e1 = noise.e1, f = noise.f;
    const float gain = noise.gain;
    const Float4 gains = {gain, gain, gain, gain};
    const int64_t n = noise.blockLength;
    // Per sample the outputs of four voices as one vector, written out four
    // samples at a time, transposed.
    Float4 ys[2][kBlockLength];
    for (int64_t k = 0; k < n; ++k) {
        D y[kChains];
#pragma GCC unroll 4
        for (int c = 0; c < kChains; ++c) {
            x[c] = r4[c] * x[c] * (1.0 - x[c]);
            y[c] = e0 * (2.0 * x[c] - 1.0) + e1 * y1[c] - f * y2[c];
            // y2 must take the old y1 before y1 is replaced.
            y2[c] = y1[c];
            y1[c] = y[c];
        }
        if constexpr (kLanes == 2) {
            const Float2 r0 = __builtin_convertvector(y[0], Float2), r1 = __builtin_convertvector(y[1], Float2);
            const Float2 r2 = __builtin_convertvector(y[2], Float2), r3 = __builtin_convertvector(y[3], Float2);
            // Either branch leaves voices 0 to 3 in ys[0] and 4 to 7 in ys[1], so the transposing
            // below serves both widths.
            ys[0][k] = __builtin_shufflevector(r0, r1, 0, 1, 2, 3) * gains;
            ys[1][k] = __builtin_shufflevector(r2, r3, 0, 1, 2, 3) * gains;
        } else {
            ys[0][k] = __builtin_convertvector(y[0], Float4) * gains;
            ys[1][k] = __builtin_convertvector(y[1], Float4) * gains;
        }
    }
    for (int h = 0; h < 2; ++h) {
        float* const* to = out + 4 * h;
        int64_t k = 0;
        for (; k + 4 <= n; k += 4) {
            // With a, b, c, d the samples k to k + 3, t0 is a0 b0 a1 b1 and t2 is c0 d0 c1 d1;
            // their low halves join to a0 b0 c0 d0, four successive samples of the first voice.
            const Float4 t0 = __builtin_shufflevector(ys[h][k], ys[h][k + 1], 0, 4, 1, 5);
            const Float4 t1 = __builtin_shufflevector(ys[h][k], ys[h][k + 1], 2, 6, 3, 7);
            const Float4 t2 = __builtin_shufflevector(ys[h][k + 2], ys[h][k + 3], 0, 4, 1, 5);
            const Float4 t3 = __builtin_shufflevector(ys[h][k + 2], ys[h][k + 3], 2, 6, 3, 7);
            VectorOps::Store(to[0] + k, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
            VectorOps::Store(to[1] + k, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
            VectorOps::Store(to[2] + k, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
            VectorOps::Store(to[3] + k, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
        }
        // The samples left when the block is no multiple of four: 44 leaves none, 46 leaves two.
        for (; k < n; ++k)
            for (int j = 0; j < 4; ++j)
                to[j][k] = ys[h][k][j];
    }
    for (int j = 0; j < 8; ++j) {
        const int64_t v = voices[j];
        noise.chaos[v] = x[j / kLanes][j % kLanes];
        noise.y1[v] = y1[j / kLanes][j % kLanes];
        noise.y2[v] = y2[j / kLanes][j % kLanes];
    }
}

void RenderEightPairs(NoiseGenerator& noise, const int64_t* voices)
{
    RenderEight<Double2>(noise, voices);
}

// Where the processor has AVX (chosen at run time): two chains of four.
[[gnu::target("avx")]] void RenderEightWide(NoiseGenerator& noise, const int64_t* voices)
{
    // Inlined here, the template is compiled for AVX. The target leaves out FMA on purpose of
    // equal results: fused products round differently, and the chaotic map would soon grow that
    // into another waveform.
    RenderEight<Double4>(noise, voices);
}

} // namespace

void NoiseGenerator::Process(NoiseGenerator& noise)
{
    // While disabled no voice's state moves, and the buffers are zeroed once per pending clear,
    // not at each block.
    if (noise.enabled == 0) {
        if (noise.clearPending != 0) {
            noise.clearPending = 0;
            noise.output.ZeroAll();
        }
        return;
    }
    const int64_t voices = std::min<int64_t>(noise.voiceCount, kMaxVoices);
    int64_t active[kMaxVoices];
    int64_t count = 0;
    for (int64_t v = 0; v < voices; ++v)
        if (noise.voiceState[v] == kVoiceActive)
            active[count++] = v;
    // Eight at a time, then pairs, then one alone.
    int64_t k = 0;
    // A block longer than kBlockLength would overrun RenderEight's ys, so it goes to the pairs,
    // which write straight to the jacks. Otherwise 11 active voices make one eight, one pair and
    // one alone.
    for (; k + 8 <= count && noise.blockLength <= kBlockLength; k += 8) {
        if (noise.wideLanes != 0)
            RenderEightWide(noise, active + k);
        else
            RenderEightPairs(noise, active + k);
    }
    for (; k + 2 <= count; k += 2)
        RenderVoicePair(noise, active[k], active[k + 1]);
    if (k < count)
        RenderVoice(noise, active[k]);
}

void NoiseGenerator::Free(NoiseGenerator& noise)
{
    noise.output.Free();
}

} // namespace Ondrel::Processor
