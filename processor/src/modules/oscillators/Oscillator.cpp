#include "modules/oscillators/Oscillator.h"
#include "modules/oscillators/KeptPairsSameBits.h"
#include "modules/oscillators/PhaseSteps.h"
#include "modules/patching/VectorOps.h"
#include "memory/CachePrefetch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <xmmintrin.h>

namespace Ondrel::Processor {

namespace {

using Ring = int64_t;

constexpr int64_t kWaveKinds = 4; // saw, pulse, triangle, sine buffers

int64_t Round(double x) { return static_cast<int64_t>(x + 0.5); }

float* RingOf(const ZeroedArray<float>& rings, int64_t voice) { return rings.get() + voice * Oscillator::kRingSize; }

// A voice's position ring, filled with kNoEdge at its first use since it was
// last cleared.
int64_t* PositionRing(Oscillator& osc, int64_t voice)
{
    int64_t* ring = osc.positionRing.get() + voice * Oscillator::kRingSize;
    const uint64_t bit = uint64_t{1} << voice;
    if ((osc.positionsFilled & bit) == 0) {
        std::fill_n(ring, Oscillator::kRingSize, Oscillator::kNoEdge);
        osc.positionsFilled |= bit;
    }
    return ring;
}

// Sets a voice's position ring to kNoEdge throughout, to be written at its next use.
void ClearPositionRing(Oscillator& osc, int64_t voice) { osc.positionsFilled &= ~(uint64_t{1} << voice); }

// Zeroes n floats, leaving them alone where they already hold +0 (the pages of
// voices that never played stay unwritten).
void ClearFloats(float* x, int64_t n)
{
    if (!VectorOps::AllPlusZero(x, n))
        std::fill_n(x, n, 0.0f);
}
void ClearRing(float* ring) { ClearFloats(ring, Oscillator::kRingSize); }

float* WaveBuffer(Oscillator& osc, int64_t wave, int64_t voice)
{
    return osc.waveBuffers.get() + (wave * kMaxVoices + voice) * Oscillator::kBufferLength;
}

int64_t* PositionBuffer(Oscillator& osc, int64_t voice)
{
    return osc.positionBuffers.get() + voice * Oscillator::kPositionLength;
}

float OnePole(double ms, double sampleRate) { return static_cast<float>(1.0 - std::exp(-1.0 / (ms * sampleRate / 1000.0))); }

int64_t ClampVoice(const Oscillator& osc, int64_t voice)
{
    return std::clamp<int64_t>(voice, 0, std::max<int64_t>(osc.voiceCount - 1, 0));
}

// out[k] = gain * ring[start + k], in at most two contiguous runs.
void CopyFromRing(float* out, const float* ring, int64_t start, int64_t n, float gain)
{
    const int64_t first = start & Oscillator::kRingMask;
    const int64_t run = std::min(n, Oscillator::kRingSize - first);
    if (run == kBlockLength && n == kBlockLength) { // the engine's block in one run
        VectorOps::ScaleKnown<kBlockLength>(out, ring + first, gain);
        return;
    }
    VectorOps::Scale(out, ring + first, gain, run);
    VectorOps::Scale(out + run, ring, gain, n - run);
}

void ZeroRing(float* ring, int64_t start, int64_t n)
{
    const int64_t first = start & Oscillator::kRingMask;
    const int64_t run = std::min(n, Oscillator::kRingSize - first);
    std::fill_n(ring + first, run, 0.0f);
    std::fill_n(ring, n - run, 0.0f);
}

void ClearOutputs(Oscillator& osc, int64_t voice)
{
    for (int64_t wave = 0; wave < kWaveKinds; ++wave)
        ClearFloats(WaveBuffer(osc, wave, voice), Oscillator::kBufferLength);
    std::fill_n(PositionBuffer(osc, voice), Oscillator::kPositionLength, Oscillator::kNoEdge);
}

// Keeps a voice's bit of the voices Process visits: active, or with a clear pending.
void NoteVisit(Oscillator& osc, int64_t l)
{
    Oscillator::Voice& v = osc.voices[l];
    const uint64_t bit = uint64_t{1} << l;
    const bool visit = v.voiceState == kVoiceActive || v.clearPending != 0;
    osc.visited = visit ? osc.visited | bit : osc.visited & ~bit;
}

void ClearVoice(Oscillator& osc, int64_t l)
{
    Oscillator::Voice& v = osc.voices[l];
    v.triangleGain = v.triangleDc = v.triangleLowPass = 0.0f;
    ClearOutputs(osc, l);
    ClearRing(RingOf(osc.sawRing, l));
    ClearRing(RingOf(osc.pulseRing, l));
    ClearRing(RingOf(osc.lfTriangleRing, l));
    ClearRing(RingOf(osc.sineRing, l));
    ClearPositionRing(osc, l);
    v.frequency = 1.0f;
    v.period = 1.0f;
    v.width = 0.0f;
    v.edgeCounter = v.widthChanged = v.frequencyChanged = v.edgePending = 0;
    v.sinePhase = 0.0f;
    v.restart = 1;
    v.clearPending = 0;
    NoteVisit(osc, l);
}

void SetVoiceFlags(Oscillator& osc, Oscillator::Voice& v)
{
    osc.sineUsed = v.sineCount != 0;
    osc.triangleUsed = v.triangleCount != 0;
    osc.pulseRingUsed = v.triangleCount != 0 || v.pulseCount != 0;
    const bool all = osc.unusedSkip == 0;
    osc.sawWritten = all || v.sawCount != 0;
    osc.pulseWritten = all || osc.pulseRingUsed != 0;
    osc.positionsWritten = all || v.syncCount != 0;
    osc.phaseUsed = v.sawCount != 0 || v.pulseCount != 0 || v.syncCount != 0
        || v.triangleCount != 0 || v.edgePending != 0;
}

bool InUse(const Oscillator::Voice& v)
{
    return v.sawCount != 0 || v.pulseCount != 0 || v.sineCount != 0 || v.triangleCount != 0
        || v.syncCount != 0;
}

double BoundChaos(double x, double low)
{
    if (x < low)
        return 1e-6;
    if (x > 0.9999999999999)
        return 0.999999;
    return x;
}

// out[i] = 0 + in[0][i] x gain[0] + in[1][i] x gain[1] + ..., summed in input
// order as one running sum from +0, four samples at a time; n is kKnown
// where that is not 0 (a loop the compiler lays out in full).
template <int kCount, int64_t kKnown = 0>
[[gnu::always_inline]] inline void SumScaled(
    float* out, const float* const* in, const float* gain, int64_t n)
{
    if constexpr (kKnown != 0)
        n = kKnown;
    using VectorOps::Float4;
    Float4 g[kCount];
    for (int j = 0; j < kCount; ++j)
        g[j] = Float4{gain[j], gain[j], gain[j], gain[j]};
    int64_t i = 0;
#pragma GCC unroll 16
    for (; i + 4 <= n; i += 4) {
        Float4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int j = 0; j < kCount; ++j)
            sum = sum + VectorOps::Load(in[j] + i) * g[j];
        VectorOps::Store(out + i, sum);
    }
    for (; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < kCount; ++j)
            sum = sum + in[j][i] * gain[j];
        out[i] = sum;
    }
}

// Sums the connected FM inputs of a voice into the mix buffer.
void MixFm(Oscillator& osc, int64_t l)
{
    float* mix = osc.mixBuffer.get() + kHistoryLength;
    const JackRecord* sources[Oscillator::kFmInputs] = {};
    bool allStatic = true;
    const bool any = JackRecord::ActiveSources(osc.fm, osc.fmAmounts, l, sources, allStatic);
    // A voice moving its phase alone rests only while each source holds one
    // value through history and block: read as static, it steps the same.
    allStatic = allStatic || osc.voices[l].phaseOnly != 0;
    if (!any) {
        if (osc.mixNonZero != 0)
            std::fill_n(mix, osc.blockLength, 0.0f);
        osc.mixNonZero = 0;
        osc.mixStatic = 1;
        return;
    }
    osc.mixNonZero = 1;
    osc.mixStatic = allStatic ? 1 : 0;
    if (allStatic) {
        // The one value a static mix is read at, summed as the loops below sum it.
        float sum = 0.0f;
        for (int64_t k = 0; k < Oscillator::kFmInputs; ++k)
            if (sources[k] != nullptr)
                sum += sources[k]->samples[0] * osc.fmAmounts[k];
        mix[0] = sum;
        return;
    }
    const int64_t first = -kHistoryLength;
    const int64_t last = osc.blockLength;
    const float* inputs[Oscillator::kFmInputs];
    float gains[Oscillator::kFmInputs];
    int64_t count = 0;
    for (int64_t k = 0; k < Oscillator::kFmInputs; ++k) {
        if (sources[k] != nullptr) {
            inputs[count] = sources[k]->samples + first;
            gains[count++] = osc.fmAmounts[k];
        }
    }
    float* out = mix + first;
    const int64_t n = last - first;
    constexpr int64_t kSpan = kHistoryLength + kBlockLength; // the engine's history and block
    if (n == kSpan && count == 1)
        SumScaled<1, kSpan>(out, inputs, gains, n);
    else if (n == kSpan && count == 2)
        SumScaled<2, kSpan>(out, inputs, gains, n);
    else if (count == 1)
        SumScaled<1>(out, inputs, gains, n);
    else if (count == 2)
        SumScaled<2>(out, inputs, gains, n);
    else if (count == 3)
        SumScaled<3>(out, inputs, gains, n);
    else
        SumScaled<4>(out, inputs, gains, n);
}

// Adds one band-limited step into a ring around `at`. Entry j of the table
// lies at the sample `at`; entries d apart are one sample apart: before `at`
// the ring gets T[j - d], T[j - 2d], ... (while the index stays above 0),
// from `at` on T[j] - 1, T[j + d] - 1, ... (while it stays inside the table).
// `add` takes runs: (ring index of the first, entries, count, minus one).
template <typename AddRun>
[[gnu::always_inline]] inline void PlaceStep(const BlepTable& table, int64_t j, int64_t at, AddRun add)
{
    const int64_t d = table.subSamples;
    if (j >= d && j < table.length) {
        // The usual case: one column of the regrouped table, whose entry k
        // lands at ring index at - q + k.
        const int64_t f = j % d;
        const int64_t q = j / d;
        const float* column = table.columns + f * table.columnLength;
        const int64_t inside = (table.length - 1 - f) / d + 1; // entries of this column in the table
        const int64_t first = f > 0 ? 0 : 1;
        add(at - q + first, column + first, q - first, false);
        add(at, column + q, inside - q, true);
        return;
    }
    const float* t = table.entries;
    int64_t index = at - 1;
    for (int64_t i = std::min(j - d, table.length - 1); i > 0; i -= d, --index)
        add(index, t + i, 1, false);
    index = at;
    for (int64_t i = std::max<int64_t>(j, 0); i < table.length; i += d, ++index)
        add(index, t + i, 1, true);
}

typedef double Double4 __attribute__((vector_size(32)));
typedef float Float8 __attribute__((vector_size(32)));

// Calls run(ring offset, entry offset, count) over the stretches of `n`
// entries from ring index `start` that do not wrap.
template <typename Run>
[[gnu::always_inline]] inline void ForRingRuns(int64_t start, int64_t n, Run run)
{
    for (int64_t k = 0; k < n;) {
        const int64_t r = (start + k) & Oscillator::kRingMask;
        const int64_t count = std::min(n - k, Oscillator::kRingSize - r);
        run(r, k, count);
        k += count;
    }
}

// A step's value at table entries: the entry, or the entry minus one, in
// double; four at a time (written to `values`: a vector of four doubles is
// never passed by value, whose ABI differs with and without AVX) or one.
template <bool kMinusOne>
[[gnu::always_inline]] inline void StepValues(const float* entries, Double4& values)
{
    values = __builtin_convertvector(VectorOps::Load(entries), Double4);
    if constexpr (kMinusOne)
        values -= 1.0;
}

template <bool kMinusOne>
[[gnu::always_inline]] inline double StepValue(float entry)
{
    return kMinusOne ? static_cast<double>(entry) - 1.0 : static_cast<double>(entry);
}

// The adders take the ring entries, the table entries and whether the step
// values are the entries minus one (a std::bool_constant).
// `addEight` takes eight ring entries at once (or none: nullptr_t).
template <bool kMinusOne, typename AddFour, typename AddOne, typename AddEight = std::nullptr_t>
[[gnu::always_inline]] inline void AddStepRun(
    float* ring, int64_t start, const float* entries, int64_t n, AddFour addFour, AddOne addOne, AddEight addEight = {})
{
    ForRingRuns(start, n, [&](int64_t r, int64_t k, int64_t count) __attribute__((always_inline)) {
        float* out = ring + r;
        const float* in = entries + k;
        int64_t i = 0;
        if constexpr (!std::is_same_v<AddEight, std::nullptr_t>)
            for (; i + 8 <= count; i += 8)
                addEight(out + i, in + i, std::bool_constant<kMinusOne>{});
        for (; i + 4 <= count; i += 4)
            addFour(out + i, in + i, std::bool_constant<kMinusOne>{});
        for (; i < count; ++i)
            addOne(out[i], in[i], std::bool_constant<kMinusOne>{});
    });
}

// Adds one step into a ring through PlaceStep: `addFour` takes four ring
// entries and their step values, `addOne` one.
template <typename AddFour, typename AddOne, typename AddEight = std::nullptr_t>
[[gnu::always_inline]] inline void AddStep(
    const BlepTable& table, float* ring, int64_t j, int64_t at, AddFour addFour, AddOne addOne, AddEight addEight = {})
{
    PlaceStep(table, j, at, [&](int64_t start, const float* entries, int64_t n, bool minusOne) __attribute__((always_inline)) {
        if (minusOne)
            AddStepRun<true>(ring, start, entries, n, addFour, addOne, addEight);
        else
            AddStepRun<false>(ring, start, entries, n, addFour, addOne, addEight);
    });
}

struct Edge {
    int64_t newState;
    double sawStep;
    double pulseStep;
    int64_t edgeIndex;
    int64_t positionBase;
    int64_t stepBack;
};

// `count` steps x += step of the phase from `x`, in order (the step is
// the increment, negated for the phase's run down).
template <bool down>
[[gnu::always_inline]] inline double Steps(double x, double increment, int64_t count)
{
    return PhaseSteps::Each<down>(x, increment, count);
}

// After an edge: the width (at a rising edge) and the frequency that waited
// for it take effect, with the values made from them.
[[gnu::always_inline]] inline void TakeWaitingValues(Oscillator& osc, Oscillator::Voice& v, int64_t l, int64_t newState)
{
    if (newState == 1 && v.widthChanged != 0) {
        v.widthChanged = 0;
        v.frequencyChanged = 0;
        v.width = v.smoothedWidth;
        v.period = 1.0f / v.frequency;
        Oscillator::RecomputeVoice(osc, v, l);
    }
    if (v.frequencyChanged != 0) {
        v.frequencyChanged = 0;
        v.period = 1.0f / v.frequency;
        Oscillator::RecomputeVoice(osc, v, l);
    }
}

// Whether the processor has AVX, asked once as the library loads.
const bool kWideSteps = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// An edge's band-limited steps into the saw's and the pulse's rings (those
// written) around ring index `at`, entry j of the table there.
[[gnu::always_inline]] inline void AddEdgeStepsIn(
    const Oscillator& osc, float* saw, float* pulse, int64_t j, int64_t at, const Edge& edge)
{
    if (osc.sawWritten != 0 && edge.newState == 1 && edge.sawStep != 0.0) {
        const double step = edge.sawStep;
        // saw = float(saw + value x step), in double
        const Double4 steps = {step, step, step, step};
        AddStep(
            osc.blep, saw, j, at,
            [&](float* out, const float* in, auto minusOne) __attribute__((always_inline)) {
                Double4 values;
                StepValues<decltype(minusOne)::value>(in, values);
                const Double4 sum = __builtin_convertvector(VectorOps::Load(out), Double4) + values * steps;
                VectorOps::Store(out, __builtin_convertvector(sum, VectorOps::Float4));
            },
            [&](float& out, float entry, auto minusOne) __attribute__((always_inline)) {
                out = static_cast<float>(out + StepValue<decltype(minusOne)::value>(entry) * step);
            });
    }
    if (osc.pulseRingUsed != 0 && edge.pulseStep != 0.0) {
        const float step = static_cast<float>(edge.pulseStep);
        // pulse += float(value) x step
        const VectorOps::Float4 steps = {step, step, step, step};
        const auto addFour = [&](float* out, const float* in, auto minusOne) __attribute__((always_inline)) {
            VectorOps::Float4 value = VectorOps::Load(in); // an entry is exact as float
            if constexpr (decltype(minusOne)::value) {
                Double4 values;
                StepValues<true>(in, values);
                value = __builtin_convertvector(values, VectorOps::Float4);
            }
            VectorOps::Store(out, VectorOps::Load(out) + value * steps);
        };
        const Float8 steps8 = {step, step, step, step, step, step, step, step};
        AddStep(
            osc.blep, pulse, j, at, addFour,
            [&](float& out, float entry, auto minusOne) __attribute__((always_inline)) {
                out += static_cast<float>(StepValue<decltype(minusOne)::value>(entry)) * step;
            },
            [&](float* out, const float* in, auto minusOne) __attribute__((always_inline)) {
                if constexpr (decltype(minusOne)::value) {
                    addFour(out, in, minusOne);
                    addFour(out + 4, in + 4, minusOne);
                } else { // the same products and sums, eight to an instruction where the processor has AVX
                    Float8 value, sum;
                    __builtin_memcpy(&value, in, sizeof(value));
                    __builtin_memcpy(&sum, out, sizeof(sum));
                    sum += value * steps8;
                    __builtin_memcpy(out, &sum, sizeof(sum));
                }
            });
    }
}

// pulse[r] -= level at the ring places `newest` and the count - 1 before it: ascending runs of
// places, each once (a count beyond the ring's size in the order the places are stepped back over).
[[gnu::always_inline]] inline void TakeLevelBack(float* pulse, int64_t newest, int64_t count, float level)
{
    if (count > Oscillator::kRingSize) {
        for (int64_t n = 0; n < count; ++n)
            pulse[(newest - n) & Oscillator::kRingMask] -= level;
        return;
    }
    int64_t place = (newest - (count - 1)) & Oscillator::kRingMask;
    const VectorOps::Float4 levels = {level, level, level, level};
    if (place + count <= Oscillator::kRingSize) {
        // One stretch (an edge's few samples, mostly).
        float* out = pulse + place;
        int64_t r = 0;
        for (; r + 4 <= count; r += 4)
            VectorOps::Store(out + r, VectorOps::Load(out + r) - levels);
        for (; r < count; ++r)
            out[r] -= level;
        return;
    }
    for (int64_t left = count; left > 0;) {
        const int64_t run = std::min(left, Oscillator::kRingSize - place);
        int64_t r = place;
        for (; r + 4 <= place + run; r += 4)
            VectorOps::Store(pulse + r, VectorOps::Load(pulse + r) - levels);
        for (; r < place + run; ++r)
            pulse[r] -= level;
        left -= run;
        place = 0;
    }
}

[[gnu::always_inline]] inline void ApplyEdgeIn(Oscillator& osc, Oscillator::Voice& v, int64_t l, const Edge& edge)
{
    float* saw = RingOf(osc.sawRing, l);
    float* pulse = RingOf(osc.pulseRing, l);
    int64_t* positions = osc.positionsWritten != 0 ? PositionRing(osc, l) : nullptr;
    const int64_t d = osc.blep.subSamples;
    const int64_t at = osc.current;
    v.syncMark = at & Oscillator::kRingMask;
    const int64_t past = Round(static_cast<double>(v.periodSubSamples) * (0.5 - v.phase)) - edge.positionBase;
    v.position = past;
    const int64_t j = past + edge.edgeIndex;
    AddEdgeStepsIn(osc, saw, pulse, j, at, edge);
    v.phase += edge.sawStep;
    v.pulseLevel += static_cast<float>(edge.pulseStep);
    v.edgePending = 0;
    v.edgeCounter = 0;
    v.state = edge.newState;

    // Step back over the samples rendered since the edge, so that they are
    // rendered again on the new side of it (in locals: the rings' stores
    // would otherwise make every member be read again).
    double phase = v.phase;
    int64_t position = v.position;
    int64_t current = osc.current;
    int64_t previous = osc.previous;
    const double increment = v.increment;
    const float level = v.pulseLevel;
    const bool sawWritten = osc.sawWritten != 0;
    const bool pulseWritten = osc.pulseWritten != 0;
    const bool positionsWritten = osc.positionsWritten != 0;
    if (sawWritten || positionsWritten) {
        for (int64_t n = 0; n < edge.stepBack; ++n) {
            position -= d;
            current = previous;
            previous = current - 1;
            phase += increment;
            const int64_t r = current & Oscillator::kRingMask;
            if (sawWritten)
                saw[r] -= static_cast<float>(phase);
            if (positionsWritten)
                positions[r] = position;
            if (pulseWritten)
                pulse[r] -= level;
        }
    } else if (edge.stepBack > 0) {
        // No ring but the pulse's to take the samples back from: the phase's steps alone, then the
        // pulse's samples (the ring's places from previous back) as runs in the ring's order.
#pragma GCC unroll 4
        for (int64_t n = 0; n < edge.stepBack; ++n)
            phase += increment;
        if (pulseWritten)
            TakeLevelBack(pulse, previous, edge.stepBack, level);
        position -= edge.stepBack * d;
        current = previous - (edge.stepBack - 1);
        previous = current - 1;
    }
    v.position = position;
    osc.current = current;
    osc.previous = previous;
    osc.chunkCounter -= std::max<int64_t>(edge.stepBack, 0);
    v.phase = static_cast<float>(phase);
    TakeWaitingValues(osc, v, l, edge.newState);
}

void ApplyEdgeNarrow(Oscillator& osc, Oscillator::Voice& v, int64_t l, const Edge& edge)
{
    ApplyEdgeIn(osc, v, l, edge);
}

// The same operations on each value, the steps four doubles to an instruction (AVX).
[[gnu::target("avx")]] void ApplyEdgeWide(Oscillator& osc, Oscillator::Voice& v, int64_t l, const Edge& edge)
{
    ApplyEdgeIn(osc, v, l, edge);
}

inline void ApplyEdge(Oscillator& osc, Oscillator::Voice& v, int64_t l, const Edge& edge)
{
    if (kWideSteps)
        ApplyEdgeWide(osc, v, l, edge);
    else
        ApplyEdgeNarrow(osc, v, l, edge);
}

double JitterDepth(float f)
{
    if (f < 32.0f)
        return 0.006;
    if (f < 65.0f)
        return 0.003;
    if (f < 130.0f)
        return 0.002;
    if (f < 1000.0f)
        return 0.0005;
    if (f < 1500.0f)
        return 0.0001;
    return 0.0;
}

// The natural edge acted on after `count` late samples, from the state it
// leaves; outside the low-frequency mode its steps are shortened by the
// jitter, drawn here (one draw per edge, in the order the edges are acted on).
Edge NaturalEdge(Oscillator& osc, Oscillator::Voice& v, int64_t count)
{
    Edge edge;
    if (v.state == 0) {
        edge = {1, 1.0, 1.0, osc.blep.edgeIndex, v.periodSubSamples, count + 1};
    } else {
        edge = {0, 0.0, -1.0, osc.blep.edgeIndex - v.highSubSamples, 0, count + 1};
    }
    if (osc.lowFrequencyMode == 0) {
        const double y = osc.edgeJitter.Next();
        const double shorten = 1.0 - JitterDepth(v.frequency) * y;
        edge.sawStep *= shorten;
        edge.pulseStep *= shorten;
    }
    return edge;
}

// Looks for a master edge in the sync stream and acts on it; returns true
// when it did at this sample. A master acts on its own edges g samples after
// the sample they cross on, and rewrites its positions from the sample before
// that one: they are final only up to g + 1 samples before the last it
// rendered (this block's, the slave running after it). The slave reads them
// that late too, each master edge g + 1 samples after the sample its
// positions wrap on, and acts on it there as on one found then and waited
// for, stepping back to it. Its own edge pending gives way to the reset.
bool RunSync(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const JackRecord* master = osc.sync[l];
    if (master == nullptr || master->positions == nullptr || osc.syncCut != 0) {
        // No stream to follow (sync being switched off): run unsynchronised.
        if (v.edgePending == 2) {
            v.edgePending = 0;
            v.edgeCounter = 0;
        }
        return false;
    }
    const int64_t d = osc.blep.subSamples;
    const int64_t g = osc.blep.lateEdge;
    const int64_t late = g + 1;
    const int64_t* stream = master->positions;
    // The master's positions stand for this block's samples and the next block's, the two a chunk of
    // this block may render (the first chunk of a restart, or the one ahead); the chunk's place among
    // them is where it started against the read position.
    const int64_t chunkStart = std::clamp<int64_t>(
        (osc.current - osc.chunkCounter - osc.readPosition) & Oscillator::kRingMask, 0, osc.blockLength);
    const int64_t k = std::clamp<int64_t>(chunkStart + osc.chunkCounter, late + 1 - kHistoryLength, 2 * osc.blockLength - 1);
    const int64_t limit = Round(static_cast<double>(master->period) * 0.25 * osc.oversampledRate);
    const int64_t before = stream[k - late - 1];
    const int64_t edgeNow = stream[k - late];
    // The samples an edge steps back over are rendered again: a master edge is taken only after the
    // last one acted on, never twice (so every reset moves the voice on). That one's sample is
    // forgotten once no step back can reach it (two at most, each late + 1 samples or fewer).
    const int64_t edgeAt = (osc.current - late) & Oscillator::kRingMask;
    const int64_t since = (edgeAt - v.syncTaken) & Oscillator::kRingMask;
    constexpr int64_t kHalfRing = Oscillator::kRingSize / 2;
    if (v.syncTaken >= 0 && since > 2 * late + 2 && since < kHalfRing)
        v.syncTaken = -1;
    const bool taken = v.syncTaken >= 0 && (since == 0 || since >= kHalfRing);
    // A chunk from the read position starts the voice afresh (a note, or a voice back in step), its
    // master with it: the positions up to its first sample are the master's last note's.
    const bool beforeTheStart = chunkStart == 0 && k - late <= 0;
    if (v.syncMode == 1 && !taken && !beforeTheStart && before - edgeNow > limit && edgeNow < limit
        && edgeNow > -30 * d) {
        v.edgePending = 2;
        v.edgeCounter = late + 1;
    }
    if (v.edgePending != 2)
        return false;
    const int64_t counter = v.edgeCounter++;
    if (counter <= g)
        return false;
    // The slave's phase at the master's edge, from the sub-samples since: 1/P worked out here (the
    // only reader) rather than at every period change.
    const int64_t now = stream[k];
    const int64_t p = v.periodSubSamples;
    const double inversePeriod = p != 0 ? 1.0 / static_cast<double>(p) : 0.0;
    v.syncPhase = static_cast<double>(now) * inversePeriod + v.phase;
    const int64_t offset = now <= (late + 1) * d ? now : 0;
    Edge edge;
    edge.newState = 1;
    // The reset lands the pulse on its high level, from wherever the voice's own edges left it: they
    // are shortened by the jitter, and a whole step up at every master edge climbed the level by
    // their shortfall, a DC that grew for as long as the voice ran (voice 0 never rests) and that the
    // filter and the envelope then played.
    edge.pulseStep = 0.5 - static_cast<double>(v.pulseLevel);
    edge.sawStep = 0.5 - v.syncPhase;
    edge.edgeIndex = osc.blep.edgeIndex;
    edge.positionBase = v.position - offset;
    edge.stepBack = counter;
    ApplyEdge(osc, v, l, edge);
    v.syncTaken = edgeAt;
    return true;
}

// The edge machinery for one sample: advance, watch the thresholds and the
// sync stream, and act on an edge g samples after it happened.
[[gnu::always_inline]] inline void EdgeLogic(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const int64_t d = osc.blep.subSamples;
    const int64_t g = osc.blep.lateEdge;
    v.position += d;
    v.phase -= v.increment;
    if (v.phase < -100.0) {
        // Edges postponed too long: start the cycle again.
        v.phase = 0.0;
        v.state = 0.0 >= v.highThreshold ? 1 : 0;
        v.pulseLevel = v.state != 0 ? 0.5f : -0.5f;
        v.sinePhase = 0.0f;
        v.syncMark = -1;
        v.position = Round(static_cast<double>(v.periodSubSamples) * 0.5);
    }
    if ((v.syncMode == 1 || v.edgePending == 2) && RunSync(osc, v, l))
        return;
    if (v.edgePending == 2)
        return;
    const double threshold = v.state != 0 ? v.highThreshold : v.lowThreshold;
    if (v.edgePending == 0 && v.phase > threshold)
        return;
    v.edgePending = 1;
    const int64_t count = v.edgeCounter;
    if (count < g) {
        v.edgeCounter = count + 1;
        return;
    }
    ApplyEdge(osc, v, l, NaturalEdge(osc, v, count));
}

// One step of the sine: the phase advances by the increment and wraps at
// the table's end; the sample interpolates between two table entries.
inline float NextSine(const Oscillator& osc, float& phase, float increment)
{
    float p = phase + increment;
    while (p > static_cast<float>(osc.sineLastIndex))
        p -= static_cast<float>(osc.sineTableSize);
    phase = p;
    const int64_t i = static_cast<int64_t>(p);
    const float* t = osc.sineTable;
    return t[i] + (t[i + 1] - t[i]) * (p - static_cast<float>(i));
}

// Whether the voice's next samples may run quietly: phase machinery on, no
// sync to watch, no edge pending, no low-frequency triangle to ramp, and no
// sine held back for a sync reset.
bool CanRunQuiet(const Oscillator& osc, const Oscillator::Voice& v)
{
    return osc.phaseUsed != 0 && v.syncMode != 1 && v.edgePending == 0
        && !(osc.lowFrequencyMode != 0 && osc.triangleUsed != 0) && !(osc.sineUsed != 0 && v.syncMark >= 0);
}

// Adds a run of the ramp into the rings from ring index `first` on: the saw
// gets each phase (rounded to float), the pulse the level, and the position
// ring the sub-sample count, which grows by d per sample from `position`.
// Four samples at a time where the ring does not wrap; the same operations
// per sample as one at a time.
[[gnu::always_inline]] inline void AddRamp(Oscillator& osc, int64_t l, int64_t first, const double* phases, int64_t n,
    float level, int64_t position)
{
    using VectorOps::Float4;
    typedef int64_t Int2 __attribute__((vector_size(16)));
    float* saw = RingOf(osc.sawRing, l);
    float* pulse = RingOf(osc.pulseRing, l);
    int64_t* positions = osc.positionsWritten != 0 ? PositionRing(osc, l) : nullptr;
    const int64_t d = osc.blep.subSamples;
    for (int64_t k = 0; k < n;) {
        const int64_t r = (first + k) & Oscillator::kRingMask;
        const int64_t run = std::min(n - k, Oscillator::kRingSize - r);
        const double* ph = phases + k;
        int64_t i = 0;
        if (osc.sawWritten != 0) {
            for (; i + 4 <= run; i += 4) {
                Double4 x;
                __builtin_memcpy(&x, ph + i, sizeof x);
                const Float4 f = __builtin_convertvector(x, Float4);
                VectorOps::Store(saw + r + i, VectorOps::Load(saw + r + i) + f);
            }
            for (; i < run; ++i)
                saw[r + i] += static_cast<float>(ph[i]);
        }
        if (osc.pulseWritten != 0)
            VectorOps::AddConstant(pulse + r, level, run);
        if (osc.positionsWritten == 0) {
            k += run;
            continue;
        }
        Int2 at = {position + (k + 1) * d, position + (k + 2) * d};
        const Int2 twoSteps = {2 * d, 2 * d};
        const Int2 fourSteps = twoSteps + twoSteps;
        int64_t* out = positions + r;
        for (i = 0; i + 4 <= run; i += 4, at += fourSteps) {
            const Int2 next = at + twoSteps;
            __builtin_memcpy(out + i, &at, sizeof at);
            __builtin_memcpy(out + i + 2, &next, sizeof next);
        }
        if (i + 2 <= run) {
            __builtin_memcpy(out + i, &at, sizeof at);
            i += 2;
            at += twoSteps;
        }
        if (i < run)
            positions[r + i] = at[0];
        k += run;
    }
}

// Whether the samples of a voice's pending edge, before it is acted on, may
// run quietly: as CanRunQuiet, but with a natural edge waiting.
bool CanRunPending(const Oscillator& osc, const Oscillator::Voice& v)
{
    return osc.phaseUsed != 0 && v.syncMode != 1 && v.edgePending == 1
        && v.edgeCounter < osc.blep.lateEdge && !(osc.lowFrequencyMode != 0 && osc.triangleUsed != 0)
        && !(osc.sineUsed != 0 && v.syncMark >= 0);
}

// The chunk counter up to which the FM mix reads `heldFm` from `counter` on,
// as a frequency step reads it (clamped to the history and the block).
// `steadyFrom` is where the mix's last value starts to hold to the block's end.
int64_t FmHoldLimit(const Oscillator& osc, const float* mix, int64_t counter, float heldFm, int64_t steadyFrom)
{
    const int64_t end = osc.blockLength;
    if (heldFm == mix[end - 1] && counter >= steadyFrom)
        return end;
    int64_t k = counter;
    while (k < -kHistoryLength && mix[-kHistoryLength] == heldFm)
        ++k;
    if (k < -kHistoryLength)
        return k;
    // Four samples at a time while all of them hold the value.
    const __m128 held = _mm_set1_ps(heldFm);
    while (k + 4 <= end && _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(mix + k), held)) == 0xf)
        k += 4;
    while (k < end && mix[k] == heldFm)
        ++k;
    return k;
}

// Where the mix's last value starts to hold to the end of the block.
int64_t SteadyFrom(const Oscillator& osc, const float* mix)
{
    const int64_t end = osc.blockLength;
    int64_t s = end - 1;
    // Sixteen, then four earlier samples at a time while all of them equal the last.
    const __m128 last = _mm_set1_ps(mix[end - 1]);
    const auto same = [&](int64_t at) { return _mm_cmpeq_ps(_mm_loadu_ps(mix + at), last); };
    while (s - 16 >= -kHistoryLength
        && _mm_movemask_ps(_mm_and_ps(_mm_and_ps(same(s - 4), same(s - 8)), _mm_and_ps(same(s - 12), same(s - 16))))
            == 0xf)
        s -= 16;
    while (s - 4 >= -kHistoryLength && _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(mix + s - 4), last)) == 0xf)
        s -= 4;
    while (s > -kHistoryLength && mix[s - 1] == mix[end - 1])
        --s;
    return s == -kHistoryLength ? std::numeric_limits<int64_t>::min() : s;
}

// What a run needs to know of the FM mix: the value the last frequency step
// read and where the mix's last value starts to hold.
struct FmHold {
    const float* mix;
    float held;
    int64_t steadyFrom;
};

// The chunk counter up to which no frequency step would change anything,
// from the voice's chunk counter on.
int64_t HoldLimit(const Oscillator& osc, const FmHold& hold)
{
    return osc.mixStatic != 0 ? osc.blockLength
                              : FmHoldLimit(osc, hold.mix, osc.chunkCounter, hold.held, hold.steadyFrom);
}

// Whether a voice's values are made for its phase machinery alone: no
// triangle, sine or low-frequency mode to make values for, no restart.
bool PlainValues(const Oscillator& osc, const Oscillator::Voice& v)
{
    return osc.phaseUsed != 0 && osc.triangleUsed == 0 && osc.sineUsed == 0 && osc.lowFrequencyMode == 0
        && v.restart == 0;
}

// A voice's phase increment and edge thresholds from the sub-samples per
// sample d (a power of two), the whole sub-sample period P and its high part
// H, with one division: d/P is d x (1/P) exactly (d a power of two), H/P is
// H x (1/P) to within a rounding.
void SetSteps(Oscillator::Voice& v, int64_t d, int64_t p, int64_t h)
{
    const double inverse = 1.0 / static_cast<double>(p);
    const double increment = static_cast<double>(d) * inverse;
    v.increment = increment;
    v.lowThreshold = increment / 2.0 - 0.5;
    v.highThreshold = increment / 2.0 + 0.5 - static_cast<double>(h) * inverse;
}

// StepFrequency at chunk counter `counter` under a moving FM mix for a voice
// with plain values (PlainValues), with RecomputeVoice in it: the same
// values, without the branches a plain voice never takes.
//
// With `keyCurrent` the voice's recompute key is known to hold for its
// frequency, period and width as they stand (checked at the chunk's start):
// a frequency that moved then cannot find it holding (a clamped frequency is
// a positive normal float: another value has other bits), so the check is left out.
template <bool keyCurrent = false>
[[gnu::always_inline]] inline void SetPlainFrequency(Oscillator& osc, Oscillator::Voice& v, float f);

template <bool keyCurrent = false>
void StepPlainFrequency(Oscillator& osc, Oscillator::Voice& v, const float* mix, int64_t counter)
{
    float f = v.baseFrequency * v.driftFactor;
    f *= Oscillator::ExponentialFactor(osc.exp4, mix[std::clamp<int64_t>(counter, -kHistoryLength, osc.blockLength - 1)]);
    SetPlainFrequency<keyCurrent>(osc, v, f);
}

// The rest of such a frequency step from the frequency `f` it found, before
// the clamps.
template <bool keyCurrent>
inline void SetPlainFrequency(Oscillator& osc, Oscillator::Voice& v, float f)
{
    f = f > Oscillator::kMinimumFrequency ? f : Oscillator::kMinimumFrequency; // also catches NaN
    f = std::min(f, Oscillator::kMaximumFrequency);
    const bool changedNow = f != v.frequency;
    if (changedNow) {
        v.frequency = f;
        v.frequencyChanged = 1;
    }
    if (v.edgePending != 0)
        return;
    v.syncMode = v.requestedSync;
    v.widthChanged = v.smoothedWidth != v.width ? 1 : 0;
    if (!changedNow)
        return;
    v.frequencyChanged = 0;
    const float period = 1.0f / f;
    v.period = period;
    Oscillator::RecomputeKey& key = v.recomputed;
    const float w = v.width;
    const int64_t d = osc.blep.subSamples;
    if (keyCurrent) {
        // The key's other fields are what they would be set to.
        key.frequency = f;
        key.period = period;
    } else {
        if (Oscillator::KeyHolds(osc, key, f, period, w, Oscillator::UsesOf(osc)))
            return;
        key = Oscillator::RecomputeKey{f, period, w, osc.sampleRate, d, osc.sineTableSize, Oscillator::UsesOf(osc)};
    }
    const int64_t p = std::max<int64_t>(
        Round(static_cast<double>(period) * static_cast<double>(osc.sampleRate) * static_cast<double>(d)), 1);
    const double width = w;
    if (p == v.periodSubSamples && d == v.periodResolution && VectorOps::SameBits(width, v.periodWidth))
        return;
    v.periodSubSamples = p;
    v.periodResolution = d;
    v.periodWidth = width;
    const int64_t h = Round(static_cast<double>(p) * width);
    v.highSubSamples = h;
    SetSteps(v, d, p, h);
}

// The naive values of the sample at `current` into the rings in use: the
// phase (as float) into the saw's, the level into the pulse's, the position.
void AddNaiveSample(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const int64_t r = osc.current & Oscillator::kRingMask;
    if (osc.sawWritten != 0)
        RingOf(osc.sawRing, l)[r] += static_cast<float>(v.phase);
    if (osc.pulseWritten != 0)
        RingOf(osc.pulseRing, l)[r] += v.pulseLevel;
    if (osc.positionsWritten != 0)
        PositionRing(osc, l)[r] = v.position;
}

// The late samples of a natural edge: `count` more steps of the phase from
// `phase` into `out`, then the one of the sample the edge is acted on into
// `phase`. False when one of them runs away (the general path resets it).
bool LateSteps(double& phase, double increment, double* out, int64_t count)
{
#pragma GCC unroll 4
    for (int64_t k = 0; k < count; ++k) {
        phase -= increment;
        if (phase < -100.0)
            return false;
        out[k] = phase;
    }
    phase -= increment;
    return !(phase < -100.0);
}

// Writes a quiet run's first `n` samples (their phases in `phases`) and
// moves the voice on by them.
[[gnu::always_inline]] inline void CommitRampIn(
    Oscillator& osc, Oscillator::Voice& v, int64_t l, const double* phases, int64_t n, double phase)
{
    if ((osc.sawWritten | osc.pulseWritten | osc.positionsWritten) != 0)
        AddRamp(osc, l, osc.current, phases, n, v.pulseLevel, v.position);
    if (osc.sineUsed != 0) {
        float* sine = RingOf(osc.sineRing, l);
        float sinePhase = v.sinePhase;
        const float sineIncrement = v.sineIncrement;
        for (int64_t k = 0; k < n; ++k)
            sine[(osc.current + k) & Oscillator::kRingMask] = NextSine(osc, sinePhase, sineIncrement);
        v.sinePhase = sinePhase;
    }
    v.phase = phase;
    v.position += n * osc.blep.subSamples;
    osc.current += n;
    osc.previous = osc.current - 1;
    osc.chunkCounter += n;
}

void CommitRampNarrow(Oscillator& osc, Oscillator::Voice& v, int64_t l, const double* phases, int64_t n, double phase)
{
    CommitRampIn(osc, v, l, phases, n, phase);
}

// The same operations on each sample, the saw's phases four doubles to an instruction (AVX).
[[gnu::target("avx")]] void CommitRampWide(
    Oscillator& osc, Oscillator::Voice& v, int64_t l, const double* phases, int64_t n, double phase)
{
    CommitRampIn(osc, v, l, phases, n, phase);
}

void CommitRamp(Oscillator& osc, Oscillator::Voice& v, int64_t l, const double* phases, int64_t n, double phase)
{
    if (kWideSteps)
        CommitRampWide(osc, v, l, phases, n, phase);
    else
        CommitRampNarrow(osc, v, l, phases, n, phase);
}

// Acts on the natural edge due at the sample after a committed run, as the
// general path does there: the sample's step of the phase (`phase`, already
// taken), the edge with its jitter, then the sample it steps back to.
void ActOnLateEdge(Oscillator& osc, Oscillator::Voice& v, int64_t l, double phase)
{
    v.position += osc.blep.subSamples;
    v.phase = phase;
    v.edgePending = 1;
    v.edgeCounter = osc.blep.lateEdge;
    ApplyEdge(osc, v, l, NaturalEdge(osc, v, osc.blep.lateEdge));
    AddNaiveSample(osc, v, l);
    ++osc.current;
    ++osc.previous;
    ++osc.chunkCounter;
}

// float(y) for the phase y an edge leaves after its late steps down, the
// edge's saw step and the steps back up, each step rounded, without taking
// them: they start from `from` and move it by `sawStep` (`count` steps down,
// the step, as many back up), so y lies within 2 count + 2 roundings of
// from + sawStep, each at most 2^-53 of the largest magnitude on the way, and
// `slack` more where `from` itself is only known to within that. Where every
// value that close rounds to one float, that is the float; false where the
// bound reaches a rounding midpoint (the steps are then taken).
[[gnu::always_inline]] inline bool FloatAfterSteps(
    double from, double sawStep, double increment, int64_t count, double slack, float& out)
{
    const double e = from + sawStep;
    const float f = static_cast<float>(e);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    // Zero, the subnormals' neighbourhood, infinities and NaN: taken as they are.
    const uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude < 0x00800000u || magnitude >= 0x7f000000u)
        return false;
    float lower = 0.0f;
    float upper = 0.0f;
    const uint32_t down = bits - 1;
    const uint32_t up = bits + 1;
    std::memcpy(&lower, &down, sizeof lower);
    std::memcpy(&upper, &up, sizeof upper);
    // The midpoints to the neighbouring floats (exact in double).
    const double a = (static_cast<double>(f) + static_cast<double>(lower)) * 0.5;
    const double b = (static_cast<double>(f) + static_cast<double>(upper)) * 0.5;
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // A wide margin over the roundings' sum (2^-44 against (2 count + 2) 2^-53).
    const double largest = std::fabs(from) + std::fabs(sawStep) + static_cast<double>(count + 1) * increment + 1.0;
    const double margin = largest * 0x1p-44 + slack;
    if (!(count >= 0 && count < 64 && low < e - margin && e + margin < high))
        return false;
    out = f;
    return true;
}

// A resting edge's draw (NaturalEdge's): its direction, its steps shortened by
// the jitter, and the jitter's state after the draw.
struct RestingEdgeDraw {
    bool rising;
    double sawStep;
    double pulseStep;
    double jitter;
};

[[gnu::always_inline]] inline RestingEdgeDraw DrawRestingEdge(const Oscillator& osc, const Oscillator::Voice& v)
{
    const bool rising = v.state == 0;
    double sawStep = rising ? 1.0 : 0.0;
    double pulseStep = rising ? 1.0 : -1.0;
    Oscillator::Chaos jitter = osc.edgeJitter;
    const double shorten = 1.0 - JitterDepth(v.frequency) * jitter.Next();
    sawStep *= shorten;
    pulseStep *= shorten;
    return {rising, sawStep, pulseStep, jitter.state};
}

// ApplyEdge at the sample after the committed ones, for a resting edge: its
// draw, the position `past` the edge's sample stands at, and the phase the
// edge leaves; then stepped back to the sample the edge's own one follows,
// and past it.
[[gnu::always_inline]] inline void FinishRestingEdge(
    Oscillator& osc, Oscillator::Voice& v, int64_t l, const RestingEdgeDraw& draw, int64_t past, float after)
{
    const int64_t d = osc.blep.subSamples;
    const int64_t stepBack = osc.blep.lateEdge + 1;
    const int64_t at = osc.current;
    osc.edgeJitter.state = draw.jitter;
    v.syncMark = at & Oscillator::kRingMask;
    v.pulseLevel += static_cast<float>(draw.pulseStep);
    v.edgePending = 0;
    v.edgeCounter = 0;
    v.state = draw.rising ? 1 : 0;
    v.position = past - stepBack * d;
    v.phase = after;
    TakeWaitingValues(osc, v, l, draw.rising ? 1 : 0);
    osc.current = at - stepBack + 1;
    osc.previous = osc.current - 1;
    osc.chunkCounter += 1 - stepBack;
}

// ActOnLateEdge for a resting voice (no ring written, outside the
// low-frequency mode): the same fields moved the same way, from locals, with
// the ring steps and dead stores left out. `phase` is the edge's sample's
// step, taken; the sample before it is osc.current - 1. `from`, where given,
// is the phase the late steps down to `phase` started from, as many as the
// steps back: the phase the edge leaves is then found from it
// (FloatAfterSteps), and the steps down are needed for the position alone.
void ActOnRestingEdge(Oscillator& osc, Oscillator::Voice& v, int64_t l, double phase, const double* from = nullptr)
{
    const int64_t stepBack = osc.blep.lateEdge + 1;
    const RestingEdgeDraw draw = DrawRestingEdge(osc, v);
    const int64_t p = v.periodSubSamples;
    const int64_t past = Round(static_cast<double>(p) * (0.5 - phase)) - (draw.rising ? p : 0);
    float after = 0.0f;
    if (from == nullptr || !FloatAfterSteps(*from, draw.sawStep, v.increment, stepBack, 0.0, after))
        after = static_cast<float>(PhaseSteps::Up(phase + draw.sawStep, v.increment, stepBack));
    FinishRestingEdge(osc, v, l, draw, past, after);
}

// How many more steps of the phase certainly stay above the threshold: the
// distance over the increment, less two steps, exceeds their count by far
// more than the rounding of that many subtractions. `steps` is the whole
// sub-sample period over the sub-samples per sample (exact: a power of two),
// the increment's inverse to within its rounding, so no division waits on the
// phase's chain.
double StepsAbove(double phase, double threshold, double steps) { return (phase - threshold) * steps - 2.0; }

// A voice's steps per unit of phase (see StepsAbove): the inverse of the
// sub-samples per sample is a power of two, exact as a float.
double StepsPerUnit(const Oscillator& osc, const Oscillator::Voice& v)
{
    return static_cast<double>(v.periodSubSamples) * static_cast<double>(osc.inverseSubSamples);
}

// `kRuns`: a resting voice's steps, whose time counts more than their
// instructions (PhaseSteps's runs); else the steps one by one.
template <bool kRuns = false>
[[gnu::always_inline]] inline double StepDown(double x, double increment, int64_t count)
{
    if constexpr (kRuns)
        return PhaseSteps::Down(x, increment, count);
    else
        return Steps<true>(x, increment, count);
}

// The sure steps of a run (see StepsAbove), from sample `n` up to `stop`:
// the phase steps alone, each stored in `phases` where the saw's ring reads
// them. Returns the sample after the last one taken. `kRuns` as for StepDown.
template <bool kRuns = false>
[[gnu::always_inline]] inline int64_t SureSteps(double& phase, double increment, double room, double* phases, int64_t n,
                                                int64_t stop, bool store)
{
    const int64_t sure = room > 0.0 ? n + static_cast<int64_t>(std::min(room, static_cast<double>(stop - n))) : n;
    double x = phase;
    if (store) {
#pragma GCC unroll 4
        for (; n < sure; ++n) {
            x -= increment;
            phases[n] = x;
        }
    } else {
        // Only the saw's ring reads the phases: the steps alone, in order.
        x = StepDown<kRuns>(x, increment, sure - n);
        n = std::max(n, sure);
    }
    phase = x;
    return n;
}

// Renders, from locals, the samples on which nothing happens but the ramp
// and the natural edges: up to the hold's limit (a chunk counter) no control
// step would change anything. The same arithmetic in the same order as the
// general path; stops before the first sample that needs it. Returns the
// samples done.
//
// A natural edge whose late samples and the sample it is acted on fall
// before that limit is acted on within the run: its late samples are written
// as the ramp, the edge is applied where the general path would apply it
// (stepping back over them), and the run goes on from the sample after the
// one it stepped back to. With the sine in use (held back after an edge)
// the run stops at the edge instead.
//
// Where the FM mix moves within the chunk (outside a glide) the run takes the
// frequency step the general path takes there and goes on. A voice with plain
// values (PlainValues) under a moving mix runs to the chunk's end this way,
// with the late samples' frequency steps of its edges inside the run too.
//
// With `widthGlides` the width is still gliding (and a frequency step has run
// in the chunk with the FM value held up to the limit): each sample then takes
// the width's glide step, as StepWidth would, and the run stops before the
// sample on which the width settles; the frequency steps of those samples
// would find the frequency unchanged and, with no edge pending, set the sync
// mode and the width flag, which is done at the end of each stretch (before
// an edge, the flag as the edge's sample left it).
int64_t RunQuiet(Oscillator& osc, Oscillator::Voice& v, int64_t l, FmHold& hold, bool widthGlides)
{
    const int64_t g = osc.blep.lateEdge;
    const bool edgesWithin = osc.sineUsed == 0;
    const bool plain = PlainValues(osc, v);
    const bool modulated = plain && !widthGlides && osc.mixStatic == 0;
    double phases[kHistoryLength + kBlockLength + 1];
    int64_t done = 0;
    for (;;) {
        const double increment = v.increment;
        const double threshold = v.state != 0 ? v.highThreshold : v.lowThreshold;
        // A phase above the threshold is then also above the runaway bound.
        if (!(threshold >= -100.0))
            return done;
        // Found again after an edge: the samples it stepped back to may lie
        // before the run's first.
        const int64_t counter = osc.chunkCounter;
        double phase = v.phase;
        int64_t n = 0;
        // (Once the mix holds to the chunk's end, as the unmodulated run.)
        if (modulated && v.edgePending == 0 && hold.steadyFrom > counter) {
            // Each sample where the mix moves takes its frequency step
            // first, as the general path does; the run goes to the chunk's
            // end unless a step leaves it (the sync switched on, a threshold
            // out of bounds: the general path takes that sample, its step done).
            const int64_t end = std::min<int64_t>(osc.blockLength - counter, std::size(phases));
            double stepIncrement = increment;
            double stepThreshold = threshold;
            bool crossed = false;
            float held = hold.held;
            // Once a step has moved the frequency (no edge pending), the
            // recompute key holds for the frequency, period and width as
            // they stand, until the next step.
            bool keyCurrent = false;
            // Sample by sample: where the mix moved, the frequency step
            // first; then the phase's step, watched against the threshold.
            const float* mix = hold.mix;
            const int64_t lastAt = osc.blockLength - 1;
            while (n < end) {
                const int64_t at = std::clamp<int64_t>(counter + n, -kHistoryLength, lastAt);
                if (!(mix[at] == held)) {
                    const float before = v.frequency;
                    if (keyCurrent)
                        StepPlainFrequency<true>(osc, v, mix, counter + n);
                    else
                        StepPlainFrequency(osc, v, mix, counter + n);
                    keyCurrent = keyCurrent || !(v.frequency == before);
                    held = mix[at];
                    stepIncrement = v.increment;
                    stepThreshold = v.state != 0 ? v.highThreshold : v.lowThreshold;
                    if (v.syncMode == 1 || !(stepThreshold >= -100.0))
                        break;
                }
                const double next = phase - stepIncrement;
                if (!(next > stepThreshold)) {
                    crossed = true;
                    break;
                }
                phase = next;
                phases[n] = next;
                ++n;
            }
            hold.held = held;
            if (crossed && edgesWithin && n + g < end) {
                // The late samples run on the increment of the crossing; their
                // frequency steps, with the edge pending, only take the new
                // frequency (ApplyEdge makes the values from it).
                double ahead = phase - stepIncrement;
                phases[n] = ahead;
                if (!(ahead < -100.0) && LateSteps(ahead, stepIncrement, phases + n + 1, g - 1)) {
                    CommitRamp(osc, v, l, phases, n + g, phases[n + g - 1]);
                    v.edgePending = 1;
                    for (int64_t k = 1; k <= g; ++k) {
                        const int64_t at = osc.chunkCounter - g + k; // the crossing lies g before
                        const float m = hold.mix[std::clamp<int64_t>(at, -kHistoryLength, osc.blockLength - 1)];
                        if (!(m == held)) {
                            StepPlainFrequency(osc, v, hold.mix, at);
                            held = m;
                        }
                    }
                    hold.held = held;
                    ActOnLateEdge(osc, v, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
            if (n > 0)
                CommitRamp(osc, v, l, phases, n, phase);
            return done + n;
        }
        const int64_t limit = HoldLimit(osc, hold);
        const int64_t most = std::min<int64_t>(limit - counter, std::size(phases));
        if (v.edgePending == 1) {
            // A natural edge waits to be acted on: its late samples are the
            // ramp, counted, with no threshold to watch; a runaway phase stops
            // the run before its sample.
            const int64_t waiting = std::min(most, g - v.edgeCounter);
#pragma GCC unroll 4
            for (; n < waiting; ++n) {
                const double next = phase - increment;
                if (next < -100.0)
                    break;
                phase = next;
                phases[n] = next;
            }
            v.edgeCounter += n;
            const double late = phase - increment;
            if (edgesWithin && v.edgeCounter == g && n < most && !(late < -100.0)) {
                CommitRamp(osc, v, l, phases, n, phase);
                ActOnLateEdge(osc, v, l, late);
                done += n + 1;
                continue;
            }
        } else if (widthGlides) {
            const float widthTarget = Oscillator::WidthTarget(osc, v);
            const float smoothing = osc.smoothing10;
            float smoothed = v.smoothedWidth;
            bool crossed = false;
            float glided = smoothed;
            // The steps that certainly neither settle nor reach the
            // threshold need no test. A glide step closes the fraction
            // `smoothing` of the distance to within a float's rounding (below
            // 1e-7), so k steps leave more than distance x (1 - k x smoothing)
            // less 1e-5: kept above 0.0011, the width stays out of the
            // settling bound (0.001).
            const double distance = std::fabs(widthTarget - smoothed);
            const double room = StepsAbove(phase, threshold, StepsPerUnit(osc, v));
            if (distance > 0.0011 && smoothing > 0.0f && v.restart == 0 && room > 0.0) {
                const double glideRoom = (1.0 - 0.0011 / distance) / smoothing;
                const int64_t sure = static_cast<int64_t>(std::min({room, glideRoom, static_cast<double>(most)}));
                for (; n < sure; ++n) {
                    smoothed = smoothed + (widthTarget - smoothed) * smoothing;
                    phase -= increment;
                    phases[n] = phase;
                }
            }
            for (; n < most; ++n) {
                glided = smoothed + (widthTarget - smoothed) * smoothing;
                if (Oscillator::WidthSettles(v, widthTarget, glided))
                    break;
                const double next = phase - increment;
                if (!(next > threshold)) {
                    crossed = true;
                    break;
                }
                smoothed = glided;
                phase = next;
                phases[n] = next;
            }
            if (crossed && edgesWithin && n + g < most) {
                // The edge's sample and its late ones each take a glide step
                // too; the edge is acted on only if none of them settles.
                float late = glided;
                bool settles = false;
                for (int64_t k = 0; k < g && !settles; ++k) {
                    late = late + (widthTarget - late) * smoothing;
                    settles = Oscillator::WidthSettles(v, widthTarget, late);
                }
                double ahead = phase - increment;
                phases[n] = ahead;
                if (!settles && !(ahead < -100.0) && LateSteps(ahead, increment, phases + n + 1, g - 1)) {
                    CommitRamp(osc, v, l, phases, n + g, phases[n + g - 1]);
                    v.smoothedWidth = late;
                    v.syncMode = v.requestedSync;
                    v.widthChanged = glided != v.width ? 1 : 0;
                    ActOnLateEdge(osc, v, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
            if (n == 0)
                return done;
            v.smoothedWidth = smoothed;
            v.syncMode = v.requestedSync;
            v.widthChanged = smoothed != v.width ? 1 : 0;
        } else {
            const double room = StepsAbove(phase, threshold, StepsPerUnit(osc, v));
            n = SureSteps(phase, increment, room, phases, n, most, osc.sawWritten != 0);
            for (; n < most; ++n) {
                const double next = phase - increment;
                if (!(next > threshold))
                    break;
                phase = next;
                phases[n] = next;
            }
            if (n < most && edgesWithin && n + g < most) {
                double ahead = phase - increment;
                phases[n] = ahead;
                if (!(ahead < -100.0) && LateSteps(ahead, increment, phases + n + 1, g - 1)) {
                    CommitRamp(osc, v, l, phases, n + g, phases[n + g - 1]);
                    ActOnLateEdge(osc, v, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
        }
        if (n > 0)
            CommitRamp(osc, v, l, phases, n, phase);
        done += n;
        // Where the FM mix moves within the chunk, outside a glide: the
        // frequency step the general path takes there, and the run goes on
        // (unless the step switched the sync on).
        if (widthGlides || n < most || limit >= osc.blockLength || most < limit - counter)
            return done;
        if (plain)
            StepPlainFrequency(osc, v, hold.mix, osc.chunkCounter);
        else
            Oscillator::StepFrequency(osc, v, l);
        hold.held = hold.mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
        if (v.syncMode == 1)
            return done;
    }
}

// A chunk's start: the ring position, the drift's step and the jitter's bounds.
[[gnu::always_inline]] inline void BeginChunk(Oscillator& osc, Oscillator::Voice& v)
{
    osc.current = v.writePosition;
    osc.previous = osc.current - 1;
    osc.chunkCounter = 0;

    osc.driftChaos.state = BoundChaos(osc.driftChaos.Next(), 1e-12);
    osc.drift += static_cast<float>((1.0 - 2.0 * osc.driftChaos.state) - osc.drift) * osc.driftSmoothing;
    // The drift scales the renderer's frequency for this chunk; the stored
    // base frequency itself is left alone, so the drift does not compound.
    v.driftFactor = 1.0f + osc.drift * osc.driftDepth;
    osc.edgeJitter.state = BoundChaos(osc.edgeJitter.state, 1e-11);
}

// A chunk's FM mix and PWM offset.
[[gnu::always_inline]] inline void MixInputs(Oscillator& osc, int64_t l)
{
    MixFm(osc, l);
    const JackRecord* pwm = JackRecord::Source(osc.pwm, l);
    osc.pwmOffset = pwm != nullptr && pwm->samples != nullptr && osc.pwmAmount != 0.0f
        ? osc.pwmAmount * pwm->samples[0]
        : 0.0f;
}

// A chunk's samples after its start (RenderChunk), through the general path
// and the quiet runs.
void RenderChunkSamples(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    float* lfTriangle = RingOf(osc.lfTriangleRing, l);
    float* sine = RingOf(osc.sineRing, l);

    // Once the width has settled within a chunk its step changes nothing
    // more (its target is fixed for the chunk), so only the frequency steps
    // on, and only under an FM mix that moves. Even then a frequency step
    // that reads the FM value of the step before it finds the frequency as it
    // left it, and once a step has run with no edge pending, the sync mode
    // and the width flag too: such a step is skipped.
    bool changing = true;
    bool widthSettled = false;
    bool idleStepDone = false;
    bool frequencyStepped = false;
    float lastFm = std::numeric_limits<float>::quiet_NaN();
    const float* mix = osc.mixBuffer.get() + kHistoryLength;
    const int64_t steadyFrom = osc.mixStatic != 0 ? 0 : SteadyFrom(osc, mix);
    while (osc.chunkCounter < osc.blockLength) {
        const bool controlsRest = !changing || (widthSettled && idleStepDone);
        const bool widthGlides = changing && !widthSettled && frequencyStepped && v.requestedSync != 1;
        if (osc.quietRuns != 0
            && (((controlsRest || widthGlides) && CanRunQuiet(osc, v)) || (controlsRest && CanRunPending(osc, v)))) {
            FmHold hold{mix, lastFm, steadyFrom};
            const int64_t done = RunQuiet(osc, v, l, hold, !controlsRest);
            lastFm = hold.held;
            if (done > 0 || osc.chunkCounter >= osc.blockLength)
                continue;
        }
        if (changing) {
            if (!widthSettled)
                widthSettled = Oscillator::StepWidth(osc, v);
            frequencyStepped = true; // each branch below steps unless it skips a repeat
            if (osc.mixStatic != 0) {
                Oscillator::StepFrequency(osc, v, l);
                changing = !widthSettled;
            } else {
                const float m = mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
                const bool edgeWaits = v.edgePending != 0;
                if (!(widthSettled && m == lastFm && (edgeWaits || idleStepDone))) {
                    Oscillator::StepFrequency(osc, v, l);
                    idleStepDone = idleStepDone || (widthSettled && !edgeWaits);
                    lastFm = m;
                }
            }
        }
        if (osc.phaseUsed != 0) {
            EdgeLogic(osc, v, l);
            AddNaiveSample(osc, v, l);
        }
        const int64_t r = osc.current & Oscillator::kRingMask;
        if (osc.lowFrequencyMode != 0 && osc.triangleUsed != 0) {
            v.lfTriangle += v.state != 0 ? v.riseStep : -v.fallStep;
            lfTriangle[r] = v.lfTriangle;
        }
        if (osc.sineUsed != 0 && (v.syncMark < 0 || v.syncMark == r)) {
            sine[r] = NextSine(osc, v.sinePhase, v.sineIncrement);
            if (v.syncMark == r)
                v.syncMark = -1;
        }
        ++osc.current;
        ++osc.previous;
        ++osc.chunkCounter;
    }
    v.writePosition = osc.current & Oscillator::kRingMask;
}

// Whether a voice's chunk is plain before its start: its saw or pulse (or
// only its phase) from a settled width, with no sync, sine, triangle or
// low-frequency mode, no restart and no sync reset pending, its rings written
// as they are read.
bool PlainVoiceChunk(const Oscillator& osc, const Oscillator::Voice& v)
{
    return osc.phaseUsed != 0 && osc.sineUsed == 0 && osc.triangleUsed == 0 && osc.lowFrequencyMode == 0
        && osc.quietRuns != 0 && osc.positionsWritten == 0 && osc.pulseWritten == osc.pulseRingUsed
        && v.restart == 0 && v.syncMode == 0 && v.requestedSync == 0 && v.edgePending != 2 && v.widthChanged == 0
        && VectorOps::SameBits(v.width, v.smoothedWidth);
}

// And once the chunk has started (its mix made): the width at its target
// (its glide steps change nothing) and an FM mix that holds one value through
// the block, so that no control step after the chunk's first changes
// anything but what the edges take up, but where a sample stepped back to
// before the block reads the history's value.
// `steadyFrom`: where the mix's value starts to hold (SteadyFrom; the
// smallest value for a static mix).
bool PlainChunkStarted(const Oscillator& osc, const Oscillator::Voice& v, int64_t& steadyFrom)
{
    if (!VectorOps::SameBits(v.smoothedWidth, Oscillator::WidthTarget(osc, v)))
        return false;
    steadyFrom = osc.mixStatic != 0 ? std::numeric_limits<int64_t>::min()
                                    : SteadyFrom(osc, osc.mixBuffer.get() + kHistoryLength);
    return steadyFrom <= 0;
}

// A plain chunk's edge steps (AddEdgeStepsIn) where the step falls on one
// column of the table and its entries on a stretch of the ring that does not
// wrap: each entry's product and sum as AddEdgeStepsIn makes them (an entry
// from the edge on less one, in the pulse's float as in the saw's double;
// less 0.0 before it, which leaves every value as it is), eight floats or
// four doubles to an instruction. Otherwise AddEdgeStepsIn itself.
template <bool kSaw, bool kPulse>
[[gnu::always_inline]] inline void PlainEdgeSteps(
    const Oscillator& osc, float* saw, float* pulse, int64_t j, int64_t at, const Edge& edge)
{
    const BlepTable& table = osc.blep;
    const int64_t d = table.subSamples;
    const bool sawStep = kSaw && edge.newState == 1 && edge.sawStep != 0.0;
    const bool pulseStep = kPulse && edge.pulseStep != 0.0;
    if (j < d || j >= table.length) {
        AddEdgeStepsIn(osc, saw, pulse, j, at, edge);
        return;
    }
    const int shift = __builtin_ctzll(static_cast<uint64_t>(d));
    const int64_t f = j & (d - 1);
    const int64_t q = j >> shift;
    const int64_t inside = ((table.length - 1 - f) >> shift) + 1;
    const int64_t first = f > 0 ? 0 : 1;
    const int64_t start = (at - q) & Oscillator::kRingMask; // the ring place of column entry 0
    if (start + inside > Oscillator::kRingSize) {
        AddEdgeStepsIn(osc, saw, pulse, j, at, edge);
        return;
    }
    const float* column = table.columns + f * table.columnLength;
    int64_t k = first;
    if (pulseStep) {
        const float step = static_cast<float>(edge.pulseStep);
        const Float8 steps = {step, step, step, step, step, step, step, step};
        float* out = pulse + start;
        // (The entries' places as floats, exact: AVX compares eight floats at once, not eight integers.)
        const Float8 lanes = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
        const float edgePlace = static_cast<float>(q);
        const Float8 edgeAt = {edgePlace, edgePlace, edgePlace, edgePlace, edgePlace, edgePlace, edgePlace, edgePlace};
        const Float8 one = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        // Eights wholly before the edge's place take the entries as they are (less 0.0), those
        // across it compare each entry's place, those after it take one off each.
        for (; k + 8 <= inside && k + 8 <= q; k += 8) {
            Float8 value, sum;
            __builtin_memcpy(&value, column + k, sizeof(value));
            __builtin_memcpy(&sum, out + k, sizeof(sum));
            sum += value * steps;
            __builtin_memcpy(out + k, &sum, sizeof(sum));
        }
        for (; k + 8 <= inside && k < q; k += 8) {
            Float8 value, sum;
            __builtin_memcpy(&value, column + k, sizeof(value));
            __builtin_memcpy(&sum, out + k, sizeof(sum));
            const float place = static_cast<float>(k);
            const Float8 at8 = lanes + Float8{place, place, place, place, place, place, place, place};
            value -= at8 >= edgeAt ? one : Float8{};
            sum += value * steps;
            __builtin_memcpy(out + k, &sum, sizeof(sum));
        }
        for (; k + 8 <= inside; k += 8) {
            Float8 value, sum;
            __builtin_memcpy(&value, column + k, sizeof(value));
            __builtin_memcpy(&sum, out + k, sizeof(sum));
            value -= one;
            sum += value * steps;
            __builtin_memcpy(out + k, &sum, sizeof(sum));
        }
        for (; k < inside; ++k)
            out[k] += (k >= q ? column[k] - 1.0f : column[k]) * step;
    }
    if (sawStep) {
        const double step = edge.sawStep;
        const Double4 steps = {step, step, step, step};
        float* out = saw + start;
        for (k = first; k + 4 <= inside; k += 4) {
            Double4 values;
            StepValues<false>(column + k, values);
            const double place = static_cast<double>(k);
            const Double4 at4 = Double4{0.0, 1.0, 2.0, 3.0} + Double4{place, place, place, place};
            const double edgePlace = static_cast<double>(q);
            values -= at4 >= Double4{edgePlace, edgePlace, edgePlace, edgePlace} ? Double4{1.0, 1.0, 1.0, 1.0} : Double4{};
            const Double4 sum = __builtin_convertvector(VectorOps::Load(out + k), Double4) + values * steps;
            VectorOps::Store(out + k, __builtin_convertvector(sum, VectorOps::Float4));
        }
        for (; k < inside; ++k)
            out[k] = static_cast<float>(out[k] + (static_cast<double>(column[k]) - (k >= q ? 1.0 : 0.0)) * step);
    }
}

// Steps (as Steps) over an edge's late samples or back over them: `count` is mostly the late-edge
// delay g less one or plus one, of the table the engine's usual rates take (g = 8), laid out in full.
template <bool down>
[[gnu::always_inline]] inline double LateEdgeSteps(double x, double increment, int64_t count, int64_t g)
{
    const auto take = [&]<int64_t kCount>(std::integral_constant<int64_t, kCount>) __attribute__((always_inline)) {
#pragma GCC unroll 16
        for (int64_t k = 0; k < kCount; ++k)
            x = down ? x - increment : x + increment;
        return x;
    };
    if (g == 8 && count == 7)
        return take(std::integral_constant<int64_t, 7>{});
    if (g == 8 && count == 9)
        return take(std::integral_constant<int64_t, 9>{});
    return Steps<down>(x, increment, count);
}

// `count` rounded up to a whole number of eights.
constexpr int64_t EightsOf(int64_t count) { return (count + 7) & ~int64_t{7}; }

// out[k] += level (less, with kSubtract) for k below `count`, eight floats at a time: the
// lanes of the last eight past `count` keep their bits (the floats up to EightsOf(count)
// must be there to read and write back).
template <bool kSubtract>
[[gnu::always_inline]] inline void AddLevelInEights(float* out, float level, int64_t count)
{
    const Float8 levels = {level, level, level, level, level, level, level, level};
    // (Vectors of eight in and out by reference: passed by value their ABI differs with and without AVX.)
    const auto step = [&](const Float8& x, Float8& y) __attribute__((always_inline)) {
        if constexpr (kSubtract)
            y = x - levels;
        else
            y = x + levels;
    };
    const auto whole = [&](float* at) __attribute__((always_inline)) {
        Float8 x, y;
        __builtin_memcpy(&x, at, sizeof(x));
        step(x, y);
        __builtin_memcpy(at, &y, sizeof(y));
    };
    // The last eight, its first `left` lanes (1 to 8) stepped.
    const auto last = [&](float* at, int64_t left) __attribute__((always_inline)) {
        Float8 x, y;
        __builtin_memcpy(&x, at, sizeof(x));
        step(x, y);
        const float lanesLeft = static_cast<float>(left);
        const Float8 lanes = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
        y = lanes < Float8{lanesLeft, lanesLeft, lanesLeft, lanesLeft, lanesLeft, lanesLeft, lanesLeft, lanesLeft} ? y : x;
        __builtin_memcpy(at, &y, sizeof(y));
    };
    if (count <= 8) { // (an edge's late samples, a run between the edges of a high note)
        last(out, count);
        return;
    }
    if (count <= 16) {
        whole(out);
        last(out + 8, count - 8);
        return;
    }
    int64_t k = 0;
    for (; k + 8 <= count; k += 8)
        whole(out + k);
    if (k < count)
        last(out + k, count - k);
}

// A plain chunk's samples (PlainVoiceChunk, PlainChunkStarted), as
// RenderChunkSamples renders them: the chunk's one control step, then each
// sample's step of the phase, its edge logic and its naive values, in the
// same order and with the same arithmetic, the voice's moving state in
// locals and the naive values added to the rings as runs between the events
// that change them (an edge, a runaway phase). An edge is applied from the
// voice's record, as ApplyEdge applies it.
template <bool kSaw, bool kPulse, bool kMoving>
[[gnu::always_inline]] inline void PlainChunkSamples(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    float* saw = RingOf(osc.sawRing, l);
    float* pulse = RingOf(osc.pulseRing, l);
    const int64_t d = osc.blep.subSamples;
    const int64_t g = osc.blep.lateEdge;
    const int64_t n = osc.blockLength;
    // The chunk's control step (its width step changes nothing); under a
    // mix that moves, a sample whose mix value differs from the one the last
    // step read takes its own (only a sample before the block can).
    {
        // (StepFrequency for plain values, RecomputeVoice's remaking inline.)
        const float* mix = osc.mixBuffer.get() + kHistoryLength;
        const float m = osc.mixStatic != 0
            ? mix[0]
            : mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
        float f = v.baseFrequency * v.driftFactor;
        if (!(osc.mixStatic != 0 && m == 0.0f))
            f *= Oscillator::ExponentialFactor(osc.exp4, m);
        SetPlainFrequency(osc, v, f);
    }
    // The edges' jitter depth, remade where a frequency step moves the frequency.
    double jitterDepth = JitterDepth(v.frequency);
    const float* mix = osc.mixBuffer.get() + kHistoryLength;
    const float held = mix[0];
    float lastFm = held;
    // Set while a sample may read another mix value than the last step did:
    // one stepped back to before the block, and those after it until a step
    // has read the block's value again.
    bool watchFm = false;
    double phase = v.phase;
    int64_t state = v.state;
    int64_t pending = v.edgePending;
    int64_t counted = v.edgeCounter;
    float level = v.pulseLevel;
    double increment = v.increment;
    double low = v.lowThreshold;
    double high = v.highThreshold;
    int64_t current = osc.current;
    // The sub-sample position is this plus d per ring position (between samples: during one,
    // from its step on, the sample's own is counted in).
    int64_t positionBase = v.position - current * d;
    // The chunk counter is the ring position less this (the two move together).
    const int64_t shift = osc.chunkCounter - current;
    const int64_t end = n - shift; // the ring position the chunk ends at
    // The run of samples rendered since the last event, not yet in the rings.
    int64_t runStart = current;
    float runLevel = level;
    float runSaw[2 * (kBlockLength + kHistoryLength)];
    const auto flush = [&]() __attribute__((always_inline)) {
        const int64_t count = current - runStart;
        const auto add = [&](int64_t r, int64_t k, int64_t stretch) __attribute__((always_inline)) {
            if constexpr (kPulse)
                VectorOps::AddConstant(pulse + r, runLevel, stretch);
            if constexpr (kSaw)
                VectorOps::Add(saw + r, runSaw + k, stretch);
        };
        const int64_t start = runStart & Oscillator::kRingMask;
        if (!kSaw && count > 0 && start + EightsOf(count) <= Oscillator::kRingSize)
            AddLevelInEights<false>(pulse + start, runLevel, count); // a run between edges, mostly
        else if (count > 0 && start + count <= Oscillator::kRingSize)
            add(start, 0, count); // one stretch
        else if (count > 0)
            ForRingRuns(runStart, count, add);
        runStart = current;
        runLevel = level;
    };
    // Steps per unit of phase (StepsPerUnit), remade with the period.
    double steps = StepsPerUnit(osc, v);
    // `late` samples of a pending edge, none of which can run away.
    const auto lateSteps = [&](int64_t late) __attribute__((always_inline)) {
        if constexpr (kSaw) {
            float* out = runSaw + (current - runStart);
            for (int64_t k = 0; k < late; ++k) {
                phase -= increment;
                out[k] = static_cast<float>(phase);
            }
        } else {
            phase = LateEdgeSteps<true>(phase, increment, late, g);
        }
        current += late;
        counted += late;
    };
    // The natural edge acted on at the sample `current` (NaturalEdge, ApplyEdge), from the locals.
    const auto actOnEdge = [&]() __attribute__((always_inline)) {
        flush();
        const bool rising = state == 0;
        const int64_t p = v.periodSubSamples;
        // (Edge{1, 1, 1, ...} rising, Edge{0, 0, -1, ...} falling, its steps shortened by the jitter.)
        const double shorten = 1.0 - jitterDepth * osc.edgeJitter.Next();
        Edge edge;
        edge.newState = rising ? 1 : 0;
        edge.sawStep = rising ? shorten : 0.0;
        edge.pulseStep = rising ? shorten : -shorten;
        edge.edgeIndex = osc.blep.edgeIndex - (rising ? 0 : v.highSubSamples);
        edge.positionBase = rising ? p : 0;
        edge.stepBack = counted + 1;
        const int64_t at = current;
        v.syncMark = at & Oscillator::kRingMask;
        const int64_t past = Round(static_cast<double>(p) * (0.5 - phase)) - edge.positionBase;
        PlainEdgeSteps<kSaw, kPulse>(osc, saw, pulse, past + edge.edgeIndex, at, edge);
        phase += edge.sawStep;
        level += static_cast<float>(edge.pulseStep);
        pending = 0;
        counted = 0;
        state = edge.newState;
        // Back over the samples rendered since the edge, to render them again.
        const int64_t back = edge.stepBack;
        if constexpr (kSaw) {
            for (int64_t k = 1; k <= back; ++k) {
                phase += increment;
                const int64_t r = (at - k) & Oscillator::kRingMask;
                saw[r] -= static_cast<float>(phase);
                if constexpr (kPulse)
                    pulse[r] -= level;
            }
        } else {
            phase = LateEdgeSteps<false>(phase, increment, back, g);
            if constexpr (kPulse) {
                const int64_t first = (at - back) & Oscillator::kRingMask;
                if (back > 0 && first + EightsOf(back) <= Oscillator::kRingSize)
                    AddLevelInEights<true>(pulse + first, level, back);
                else
                    TakeLevelBack(pulse, at - 1, back, level);
            }
        }
        positionBase = past - (at + 1) * d; // past - back d at the sample stepped back to, then on
        current = at - back;
        watchFm = kMoving && current + shift < 0;
        phase = static_cast<float>(phase);
        runStart = current;
        runLevel = level;
        // A frequency that waited for the edge takes effect (the width never waits here).
        if (v.frequencyChanged != 0) {
            v.frequencyChanged = 0;
            v.period = 1.0f / v.frequency;
            Oscillator::RecomputeVoice(osc, v, l);
            increment = v.increment;
            low = v.lowThreshold;
            high = v.highThreshold;
            steps = StepsPerUnit(osc, v);
        }
    };
    while (current < end) {
        if (kMoving && watchFm) [[unlikely]] {
            const float m = mix[std::clamp<int64_t>(current + shift, -kHistoryLength, n - 1)];
            if (!(m == lastFm)) {
                v.edgePending = pending;
                osc.chunkCounter = current + shift;
                Oscillator::StepFrequency(osc, v, l);
                jitterDepth = JitterDepth(v.frequency);
                lastFm = m;
                increment = v.increment;
                low = v.lowThreshold;
                high = v.highThreshold;
                steps = StepsPerUnit(osc, v);
            }
            watchFm = current + shift < 0 || !(lastFm == held);
        }
        // The steps that certainly stay above the threshold (and so above
        // the runaway bound), without a test each.
        if (pending == 0 && !(kMoving && watchFm)) {
            const double threshold = state != 0 ? high : low;
            const double room = threshold >= -100.0 ? StepsAbove(phase, threshold, steps) : 0.0;
            if (room >= 1.0) {
                const int64_t sure = static_cast<int64_t>(std::min(room, static_cast<double>(end - current)));
                if constexpr (kSaw) {
                    float* out = runSaw + (current - runStart);
#pragma GCC unroll 4
                    for (int64_t k = 0; k < sure; ++k) {
                        phase -= increment;
                        out[k] = static_cast<float>(phase);
                    }
                } else {
                    phase = StepDown(phase, increment, sure);
                }
                current += sure;
                if (current >= end)
                    break;
            }
            // Then each step against the threshold, up to the crossing, which
            // marks the edge pending and counts its first late sample (a step
            // that runs away is left to the general step). Above the threshold
            // (itself above the runaway bound) no step runs away: the crossing's
            // alone is watched.
            if (threshold >= -100.0 && g > 0) {
                const int64_t left = end - current;
                int64_t k = 0;
                double next = phase - increment;
                while (k < left && next > threshold) {
                    phase = next;
                    if constexpr (kSaw)
                        runSaw[current - runStart + k] = static_cast<float>(phase);
                    ++k;
                    next = phase - increment;
                }
                current += k;
                if (k == left || !(next < -100.0)) {
                    if (k < left) {
                        phase = next;
                        if constexpr (kSaw)
                            runSaw[current - runStart] = static_cast<float>(phase);
                        ++current;
                        pending = 1;
                        counted = 1;
                        // Its late samples and the one it is acted on inside the chunk, none of
                        // them running away: taken here, as the late samples' and the general
                        // step below take them.
                        if (current + g - 1 < end && StepsAbove(phase, -100.0, steps) >= static_cast<double>(g)) {
                            lateSteps(g - 1);
                            phase -= increment;
                            actOnEdge();
                            if constexpr (kSaw)
                                runSaw[current - runStart] = static_cast<float>(phase);
                            ++current;
                            }
                    }
                    continue;
                }
            }
        } else if (pending != 0 && counted < g && !(kMoving && watchFm)) {
            // A pending edge's late samples, as many as the chunk holds, where
            // none of them (nor the sample it is acted on) can run away.
            const int64_t late = std::min(g - counted, end - current);
            if (StepsAbove(phase, -100.0, steps) >= static_cast<double>(late + 1)) {
                lateSteps(late);
                if (current >= end)
                    break;
            }
        }
        phase -= increment;
        if (phase < -100.0) [[unlikely]] {
            // Edges postponed too long: start the cycle again.
            flush();
            phase = 0.0;
            state = 0.0 >= high ? 1 : 0;
            level = state != 0 ? 0.5f : -0.5f;
            runLevel = level;
            v.sinePhase = 0.0f;
            v.syncMark = -1;
            positionBase = Round(static_cast<double>(v.periodSubSamples) * 0.5) - (current + 1) * d;
        }
        const double threshold = state != 0 ? high : low;
        if (pending != 0 || !(phase > threshold)) {
            pending = 1;
            if (counted < g)
                ++counted;
            else
                actOnEdge();
        }
        if constexpr (kSaw)
            runSaw[current - runStart] = static_cast<float>(phase);
        ++current;
    }
    flush();
    v.phase = phase;
    v.position = positionBase + current * d;
    v.state = state;
    v.pulseLevel = level;
    v.edgePending = pending;
    v.edgeCounter = counted;
    osc.current = current;
    osc.previous = current - 1;
    osc.chunkCounter = current + shift;
    v.writePosition = current & Oscillator::kRingMask;
}

// With AVX's instructions (chosen at run time), for each set of rings, with
// a mix that moves from the history into the block and with one that holds
// through both (or is static).
template <bool kMoving>
[[gnu::target("avx")]] void PlainChunkWide(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    if (osc.sawWritten != 0 && osc.pulseWritten != 0)
        PlainChunkSamples<true, true, kMoving>(osc, v, l);
    else if (osc.sawWritten != 0)
        PlainChunkSamples<true, false, kMoving>(osc, v, l);
    else if (osc.pulseWritten != 0)
        PlainChunkSamples<false, true, kMoving>(osc, v, l);
    else
        PlainChunkSamples<false, false, kMoving>(osc, v, l);
}

void RenderChunk(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const bool plain = kWideSteps && PlainVoiceChunk(osc, v);
    BeginChunk(osc, v);
    MixInputs(osc, l);
    // A note starts at its width: no glide from where the voice's last note, or its opening, left it.
    if (v.restart != 0)
        v.width = v.smoothedWidth = Oscillator::WidthTarget(osc, v);
    Oscillator::RecomputeVoice(osc, v, l);
    int64_t steadyFrom = 0;
    if (plain && PlainChunkStarted(osc, v, steadyFrom)) {
        if (steadyFrom == std::numeric_limits<int64_t>::min())
            PlainChunkWide<false>(osc, v, l);
        else
            PlainChunkWide<true>(osc, v, l);
    } else
        RenderChunkSamples(osc, v, l);
}

// `count` steps of the phase from `phase`, each watched against the
// runaway bound (false when one passes it: the general path resets there).
// `steps` as for StepsAbove: where no step can pass the bound, they are
// taken without the watch.
bool BoundedSteps(double& phase, double increment, int64_t count, double steps)
{
    if (StepsAbove(phase, -100.0, steps) >= static_cast<double>(count)) {
        phase = StepDown<true>(phase, increment, count);
        return true;
    }
    for (int64_t k = 0; k < count; ++k) {
        phase -= increment;
        if (phase < -100.0)
            return false;
    }
    return true;
}

// Moves a resting voice on by `n` samples on which nothing happened but the
// phase's step (to `phase`).
void Advance(Oscillator& osc, Oscillator::Voice& v, int64_t n, double phase)
{
    v.phase = phase;
    v.position += n * osc.blep.subSamples;
    osc.current += n;
    osc.previous = osc.current - 1;
    osc.chunkCounter += n;
}

// The phase after j steps of `increment` from `x0`, x0 - j increment, and how
// far the true one may lie from it: each rounding at most 2^-53 of the
// largest magnitude on the way (8 times over), `slack` for x0 itself.
struct StepsWithin {
    double x0;
    double increment;
    double unit;
    double slack;
    StepsWithin(double from, double step, int64_t most, double doubt)
        : x0(from), increment(step), unit((std::fabs(from) + static_cast<double>(most + 2) * step + 1.0) * 0x1p-50),
          slack(doubt)
    {
    }
    double At(int64_t j) const { return x0 - static_cast<double>(j) * increment; }
    double Error(int64_t j) const { return slack + static_cast<double>(j + 4) * unit; }
};

// The sample inside the next `left` that surely crosses the threshold (x(n + 1)
// at or below it, x(n) above: the steps only fall), or -1 where the bounds
// leave a doubt or none does.
int64_t BoundedCrossing(const Oscillator& osc, const Oscillator::Voice& v, const StepsWithin& steps,
                        double threshold, int64_t left)
{
    const double reach = (steps.x0 - threshold) * StepsPerUnit(osc, v);
    if (!(reach >= 0.0 && reach < static_cast<double>(left)))
        return -1;
    auto n = static_cast<int64_t>(reach);
    if (n > 0 && !(steps.At(n) - steps.Error(n) > threshold))
        --n;
    else if (!(steps.At(n + 1) + steps.Error(n + 1) < threshold))
        ++n;
    if (!((n == 0 || steps.At(n) - steps.Error(n) > threshold) && steps.At(n + 1) + steps.Error(n + 1) < threshold))
        return -1;
    return n;
}

// The sub-sample position Round(P (0.5 - x)) of an edge leaving phase x within
// `error`, where no integer lies within the bound; -1 where one may.
int64_t BoundedEdgePosition(int64_t p, double x, double error)
{
    const double t = static_cast<double>(p) * (0.5 - x) + 0.5;
    const double doubt = 2.0 * static_cast<double>(p) * error + (std::fabs(t) + 1.0) * 0x1p-48;
    if (!(t >= 1.0 && t < 0x1p52))
        return -1;
    const auto whole = static_cast<int64_t>(t);
    const double fraction = t - static_cast<double>(whole);
    if (!(fraction > doubt && fraction < 1.0 - doubt))
        return -1;
    return whole;
}

// Acts on a resting edge whose phases the bounds give: the edge's sample
// leaves steps.At(last) (no step past the runaway bound), its steps back
// start from steps.At(from) (a negative `from`: steps already counted past
// x0) and the voice moves on by `advance` samples.
// False, nothing changed, where a bound leaves a doubt.
bool ActOnBoundedEdge(Oscillator& osc, Oscillator::Voice& v, int64_t l, const StepsWithin& steps, int64_t last,
                      int64_t from, int64_t advance)
{
    if (!(steps.At(last) - steps.Error(last) > -100.0))
        return false;
    const RestingEdgeDraw draw = DrawRestingEdge(osc, v);
    const int64_t p = v.periodSubSamples;
    const int64_t whole = BoundedEdgePosition(p, steps.At(last), steps.Error(last));
    if (whole < 0)
        return false;
    float after = 0.0f;
    const int64_t late = osc.blep.lateEdge;
    if (!FloatAfterSteps(steps.At(from), draw.sawStep, steps.increment, late + 1, steps.Error(std::abs(from)), after))
        return false;
    Advance(osc, v, advance, steps.At(from));
    FinishRestingEdge(osc, v, l, draw, whole - (draw.rising ? p : 0), after);
    return true;
}

// A resting chunk's next natural edge found without its steps: from `x0` (the
// phase before the chunk's sample at its counter) the phase after j steps is
// x0 - j increment to within j + 2 roundings, so the sample that crosses the
// threshold, the position the edge's sample stands at and the phase the edge
// leaves follow from those values wherever the bounds leave no doubt. Acts on
// the edge as RestSamples's exact path would (the late samples and the
// edge's own inside the chunk, no step past the runaway bound) and returns
// true; false, nothing changed, where a bound leaves a doubt or the edge does
// not fall so. `slack`: how far `x0` itself may lie from the phase.
bool RestingEdgeAhead(
    Oscillator& osc, Oscillator::Voice& v, int64_t l, double x0, double threshold, int64_t left, double slack = 0.0)
{
    const int64_t g = osc.blep.lateEdge;
    const double increment = v.increment;
    if (!(g > 0 && v.edgeCounter == 0 && increment > 0.0 && left < 4096 && std::fabs(x0) < 4.0))
        return false;
    const StepsWithin steps(x0, increment, left + g, slack);
    const int64_t n = BoundedCrossing(osc, v, steps, threshold, left);
    if (!(n >= 0 && n + g < left))
        return false;
    // No step past the runaway bound, the late ones included.
    return ActOnBoundedEdge(osc, v, l, steps, n + g + 1, n, n + g);
}


// A resting voice's phase between its edges, taken on without its steps: an
// edge's phase follows from a bounded one (RestingEdgeAhead), and nothing
// else reads the phase until the run ends. The steps since the last exact
// phase are kept (increment and count, chunk by chunk) and taken, in order,
// where the phase is read: Settle gives the bits the steps one after
// another give. Meanwhile the voice's phase is x - n increment, within
// Error() of the true one.
class LazyPhase {
public:
    bool Pending() const { return mCount > 0; }
    double Error() const { return mError; }
    // `count` steps of `increment` from the voice's phase, put off; false where no more fit.
    bool Add(Oscillator::Voice& v, double increment, int64_t count)
    {
        if (mCount == kMost)
            return false;
        if (mCount == 0) {
            mExact = v.phase;
            mError = 0.0;
        }
        mIncrements[mCount] = increment;
        mCounts[mCount] = count;
        ++mCount;
        // Each rounding at most 2^-53 of the largest magnitude on the way (8 times over).
        const double largest = std::fabs(v.phase) + static_cast<double>(count + 1) * increment + 1.0;
        mError += static_cast<double>(count + 4) * largest * 0x1p-50;
        v.phase -= static_cast<double>(count) * increment;
        return true;
    }
    // The phase found exactly otherwise (an edge's): the steps put off are not needed.
    void Drop() { mCount = 0; }
    // The steps put off, taken: the voice's phase exact again.
    void Settle(Oscillator::Voice& v)
    {
        if (mCount == 0)
            return;
        double x = mExact;
        for (int64_t k = 0; k < mCount; ++k)
            x = PhaseSteps::Down(x, mIncrements[k], mCounts[k]);
        v.phase = x;
        mCount = 0;
    }

private:
    static constexpr int64_t kMost = 32;
    double mExact = 0.0;
    double mError = 0.0;
    int64_t mCount = 0;
    double mIncrements[kMost];
    int64_t mCounts[kMost];
};

// A natural edge whose late samples run past the chunk's end, found as
// RestingEdgeAhead finds one: the crossing sample inside the chunk, its
// late samples past the end. The chunk then only steps and counts (EdgeLogic
// at the crossing, the late samples after it): its steps are put off where
// `lazy` is given, else taken. True where the bounds leave no doubt.
bool StraddlingEdgeAhead(Oscillator& osc, Oscillator::Voice& v, double x0, double threshold, int64_t left,
                         double slack, LazyPhase* lazy)
{
    const int64_t g = osc.blep.lateEdge;
    const double increment = v.increment;
    if (!(g > 0 && v.edgeCounter == 0 && increment > 0.0 && left < 4096 && std::fabs(x0) < 4.0))
        return false;
    const StepsWithin steps(x0, increment, left + g, slack);
    const int64_t n = BoundedCrossing(osc, v, steps, threshold, left);
    if (!(n >= 0 && n < left && n + g >= left && steps.At(left) - steps.Error(left) > -100.0))
        return false;
    if (lazy != nullptr) {
        if (!lazy->Add(v, increment, left))
            return false;
    } else {
        v.phase = StepDown<true>(v.phase, increment, left);
    }
    Advance(osc, v, left, v.phase);
    // EdgeLogic's count: 1 at the crossing sample, one more for each late sample after it.
    v.edgePending = 1;
    v.edgeCounter = left - n;
    return true;
}

// The natural edge pending from the chunk before (its late samples partly
// taken there), acted on inside this chunk as RestSamples's exact path acts
// on it, from the phase `x0` (within `slack`) without its steps: the edge
// leaves float(x0 + saw step + counted late samples' increments) where the
// bounds leave no doubt. True where it acted on the edge.
bool PendingEdgeAhead(Oscillator& osc, Oscillator::Voice& v, int64_t l, double x0, int64_t left, double slack)
{
    const int64_t g = osc.blep.lateEdge;
    const int64_t counted = v.edgeCounter;
    const double increment = v.increment;
    if (!(v.edgePending == 1 && counted >= 0 && counted <= g && g - counted < left && increment > 0.0
          && std::fabs(x0) < 4.0))
        return false;
    const int64_t before = g - counted;
    const int64_t late = before + 1;
    const StepsWithin steps(x0, increment, g, slack);
    // The steps back number the late ones here and those counted before: x0 + counted increments.
    return ActOnBoundedEdge(osc, v, l, steps, late, -counted, before);
}

// A resting chunk's samples from its chunk counter on, each as EdgeLogic
// takes it: the steps above the threshold counted in locals; a natural edge
// whose late samples and own sample fall inside the chunk acted on where the
// general path acts on it (as a quiet run does); anything else (an edge
// across the chunk's end, a runaway phase) through EdgeLogic.
void RestSamples(Oscillator& osc, Oscillator::Voice& v, int64_t l, LazyPhase* lazy = nullptr)
{
    const int64_t g = osc.blep.lateEdge;
    const int64_t end = osc.blockLength;
    while (osc.chunkCounter < end) {
        const int64_t left = end - osc.chunkCounter;
        const double increment = v.increment;
        double phase = v.phase;
        if (lazy != nullptr && lazy->Pending()) {
            // The phase within the steps' bound: a chunk with no crossing puts its steps off too,
            // an edge found ahead makes the phase exact; anything else takes them first.
            if (v.edgePending == 0) {
                const double threshold = v.state != 0 ? v.highThreshold : v.lowThreshold;
                if (threshold >= -100.0) {
                    const double error = lazy->Error();
                    if (StepsAbove(phase - error, threshold, StepsPerUnit(osc, v)) >= static_cast<double>(left)
                        && lazy->Add(v, increment, left)) {
                        Advance(osc, v, left, v.phase);
                        break;
                    }
                    if (RestingEdgeAhead(osc, v, l, phase, threshold, left, error)) {
                        lazy->Drop();
                        continue;
                    }
                    if (StraddlingEdgeAhead(osc, v, phase, threshold, left, error, lazy))
                        break;
                }
            } else if (PendingEdgeAhead(osc, v, l, phase, left, lazy->Error())) {
                lazy->Drop();
                continue;
            }
            lazy->Settle(v);
            phase = v.phase;
        }
        int64_t n = 0;
        int64_t before = -1; // with an edge to act on: the samples before the edge's own
        if (v.edgePending == 0) {
            // Above the threshold (itself above the runaway bound) nothing happens but the step.
            const double threshold = v.state != 0 ? v.highThreshold : v.lowThreshold;
            if (threshold >= -100.0) {
                const double room = StepsAbove(phase, threshold, StepsPerUnit(osc, v));
                if (room >= static_cast<double>(left)) {
                    // The whole chunk above the threshold (most chunks): its count known
                    // without waiting on the room; put off where the phase may wait.
                    if (lazy != nullptr && lazy->Add(v, increment, left)) {
                        Advance(osc, v, left, v.phase);
                        break;
                    }
                    phase = StepDown<true>(phase, increment, left);
                    n = left;
                } else if (RestingEdgeAhead(osc, v, l, phase, threshold, left)) {
                    continue;
                } else if (StraddlingEdgeAhead(osc, v, phase, threshold, left, 0.0, lazy)) {
                    break;
                } else {
                    n = SureSteps<true>(phase, increment, room, nullptr, 0, left, false);
                }
                for (; n < left && phase - increment > threshold; ++n)
                    phase -= increment;
                // Sample n crosses: it and its g - 1 late samples count up from 0 to g.
                if (n < left && n + g < left && g > 0 && v.edgeCounter == 0)
                    before = n + g;
            }
        } else if (v.edgeCounter <= g && g - v.edgeCounter < left) {
            if (PendingEdgeAhead(osc, v, l, phase, left, 0.0))
                continue;
            before = g - v.edgeCounter;
        } else {
            // The late samples run past the chunk's end: they step and count.
            const int64_t waiting = std::min(left, g - v.edgeCounter);
            for (; n < waiting && !(phase - increment < -100.0); ++n)
                phase -= increment;
            v.edgeCounter += n;
        }
        if (before >= 0) {
            double ahead = phase;
            const int64_t late = before - n + 1;
            if (BoundedSteps(ahead, increment, late, StepsPerUnit(osc, v))) {
                const double from = phase;
                Advance(osc, v, before, phase);
                // All the late steps taken here: the edge's phase follows from where they began.
                ActOnRestingEdge(osc, v, l, ahead, late == g + 1 ? &from : nullptr);
                continue;
            }
        }
        Advance(osc, v, n, phase);
        if (osc.chunkCounter >= end)
            break;
        // The crossing, the edge, a runaway phase: as the general path.
        EdgeLogic(osc, v, l);
        ++osc.current;
        ++osc.previous;
        ++osc.chunkCounter;
    }
}

// A phase-only voice's block on the resting path: the same steps, edges and
// draws as RenderChunk takes for it. Its FM mix and PWM offset (mixed at its
// first block: they stand while it moves its phase alone) and its width,
// settled, hold: after each chunk's first frequency step no control step
// changes anything.
// The flags SetVoiceFlags makes for a plain voice, no ring written.
[[gnu::always_inline]] inline void SetRestFlags(Oscillator& osc)
{
    osc.sineUsed = osc.triangleUsed = osc.pulseRingUsed = 0;
    osc.sawWritten = osc.pulseWritten = osc.positionsWritten = 0;
    osc.phaseUsed = 1;
    static_assert(Oscillator::kPhaseUses == 1 << 1, "UsesOf with the phase flag alone");
}

// RestVoice's chunks, its flags set. With `keyStands` the parts of the
// voice's recompute key other than its frequency, period and width are
// known to be what they would be checked against (a chunk of the same
// resting run made or found them so, and the run changes none of them).
template <bool keyStands>
[[gnu::always_inline]] inline void RestChunks(Oscillator& osc, Oscillator::Voice& v, int64_t l, LazyPhase& lazy)
{
    const float fmFactor = v.restInputs.fmFactor;
    // RenderVoice leaves the ring less than the look-ahead ahead: one chunk at least.
    do {
        BeginChunk(osc, v);
        // RecomputeVoice (no restart, outside the low-frequency mode).
        const Oscillator::RecomputeKey& key = v.recomputed;
        const bool holds = keyStands
            ? VectorOps::SameBits(v.frequency, key.frequency) && VectorOps::SameBits(v.period, key.period)
                && VectorOps::SameBits(v.width, key.width)
            : Oscillator::KeyHolds(osc, key, v.frequency, v.period, v.width, Oscillator::kPhaseUses);
        if (!holds)
            Oscillator::RemakeVoice(osc, v, l);
        // StepFrequency under a static mix, for plain values (a factor of 1
        // where it takes none: the same frequency).
        SetPlainFrequency<true>(osc, v, v.baseFrequency * v.driftFactor * fmFactor);
        RestSamples(osc, v, l, &lazy);
        v.writePosition = osc.current & Oscillator::kRingMask;
    } while (((v.writePosition - osc.readPosition) & Oscillator::kRingMask) < Oscillator::kLookAhead);
}

void RestVoice(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    SetRestFlags(osc);
    LazyPhase lazy;
    RestChunks<false>(osc, v, l, lazy);
    lazy.Settle(v);
}

// Whether a phase-only voice's block may take the resting path, its inputs
// mixed once for the rest: plain values (saw and pulse only, no sync, no
// low-frequency mode, no restart), the quiet runs on, and the width settled
// at its target (its glide step then leaves it there).
bool RestsPlainly(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    // (Or-ed: one test for the fields that must all be 0.)
    const int64_t unplain = v.restart | osc.lowFrequencyMode | v.sineCount | v.triangleCount
        | v.syncCount | v.syncMode | v.requestedSync;
    if (!(unplain == 0 && osc.quietRuns != 0 && v.edgePending != 2))
        return false;
    Oscillator::RestInputs& inputs = v.restInputs;
    if (inputs.mixed == 0) {
        MixInputs(osc, l);
        const float m = osc.mixBuffer[kHistoryLength];
        inputs.fmFactor = !(m == 0.0f) ? Oscillator::ExponentialFactor(osc.exp4, m) : 1.0f;
        inputs.mixed = 1;
    }
    return VectorOps::SameBits(v.smoothedWidth, Oscillator::WidthTarget(osc, v));
}

void OutputVoice(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const int64_t n = osc.blockLength;
    const int64_t read = osc.readPosition;
    const int64_t behind = read - Oscillator::kLookAhead;
    float* pulse = RingOf(osc.pulseRing, l);
    bool pulseRead = false;
    if (v.pulseCount != 0) {
        JackRecord& jack = osc.pulseJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, pulse, read, n, 1.0f);
        pulseRead = true;
    }
    if (v.sawCount != 0) {
        float* saw = RingOf(osc.sawRing, l);
        JackRecord& jack = osc.sawJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, saw, read, n, osc.invertSaw != 0.0f ? 1.0f : -1.0f);
        ZeroRing(saw, behind, n);
    }
    if (v.sineCount != 0) {
        float* sine = RingOf(osc.sineRing, l);
        JackRecord& jack = osc.sineJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, sine, read, n, 1.0f);
        ZeroRing(sine, behind, n);
    }
    if (v.triangleCount != 0) {
        JackRecord& jack = osc.triangleJack[l];
        jack.ShiftHistory();
        float gain = v.triangleGain;
        if (osc.lowFrequencyMode != 0) {
            float* ring = RingOf(osc.lfTriangleRing, l);
            if (gain == 1.0f) {
                CopyFromRing(jack.samples, ring, read, n, 1.0f);
            } else {
                for (int64_t k = 0; k < n; ++k) {
                    if (gain != 1.0f) {
                        gain += (1.0f - gain) * osc.smoothing2;
                        if (std::fabs(1.0f - gain) < 0.0001f)
                            gain = 1.0f;
                    }
                    jack.samples[k] = ring[(read + k) & Oscillator::kRingMask] * gain;
                }
            }
            ZeroRing(ring, behind, n);
        } else {
            const float target = v.gainTarget;
            const float lowPassCoefficient = v.lowPassCoefficient;
            const float dcCoefficient = v.dcCoefficient;
            float lowPass = v.triangleLowPass;
            float dc = v.triangleDc;
            for (int64_t k = 0; k < n; ++k) {
                if (std::fabs(target - gain) < 0.0001f)
                    gain = target;
                else
                    gain += (target - gain) * osc.smoothing03;
                const float x = pulse[(read + k) & Oscillator::kRingMask] * gain;
                lowPass = (lowPass - x) * lowPassCoefficient + x;
                const float y = (dc - lowPass) * dcCoefficient;
                dc = y + lowPass;
                jack.samples[k] = -y;
            }
            v.triangleLowPass = lowPass;
            v.triangleDc = dc;
        }
        v.triangleGain = gain;
        pulseRead = true;
    }
    if (v.syncCount != 0) {
        JackRecord& jack = osc.syncJack[l];
        jack.frequency = v.frequency;
        jack.period = v.period;
        // The history, this block and the one rendered ahead of it: a slave, run after this
        // oscillator, reads the positions of the very samples its chunks render.
        int64_t* buffer = jack.positions - kHistoryLength;
        const int64_t* positions = PositionRing(osc, l);
        const int64_t from = read - kHistoryLength;
        const int64_t span = std::min(kHistoryLength + 2 * n, Oscillator::kPositionLength);
        for (int64_t k = 0; k < span; ++k)
            buffer[k] = positions[(from + k) & Oscillator::kRingMask];
    }
    if (pulseRead)
        ZeroRing(pulse, behind, n);
}

// A voice's block through the general path (its outputs too, unless it
// moves its phase only).
[[gnu::noinline]] void RenderChunks(Oscillator& osc, Oscillator::Voice& v, int64_t l, bool phaseOnly)
{
    SetVoiceFlags(osc, v);
    if (phaseOnly)
        osc.sawWritten = osc.pulseWritten = osc.positionsWritten = osc.pulseRingUsed = 0;
    while (((v.writePosition - osc.readPosition) & Oscillator::kRingMask) < Oscillator::kLookAhead)
        RenderChunk(osc, v, l);
    if (!phaseOnly)
        OutputVoice(osc, v, l);
}

[[gnu::always_inline]] inline void RenderVoice(Oscillator& osc, Oscillator::Voice& v, int64_t l)
{
    const int64_t ahead = (v.writePosition - osc.readPosition) & Oscillator::kRingMask;
    // A restarted voice, or one whose ring fell out of step while it was
    // silent, renders afresh from the read position.
    if (v.restart != 0 || ahead >= Oscillator::kLookAhead)
        v.writePosition = osc.readPosition;
    const bool phaseOnly = v.phaseOnly != 0;
    if (phaseOnly && RestsPlainly(osc, v, l)) {
        RestVoice(osc, v, l);
        return;
    }
    RenderChunks(osc, v, l, phaseOnly);
}

// A block of an oscillator in use: in voice order, the voices with something
// to do (a voice's block changes no other voice's bit). Out of line: an
// oscillator not in use returns from Process at once.
[[gnu::noinline]] void ProcessVoices(Oscillator& osc)
{
    const uint64_t voices = (uint64_t{1} << osc.voiceCount) - 1;
    for (uint64_t visit = osc.visited & voices; visit != 0; visit &= visit - 1) {
        const int64_t l = __builtin_ctzll(visit);
        Oscillator::Voice& v = osc.voices[l];
        if (v.voiceState == kVoiceActive && InUse(v))
            RenderVoice(osc, v, l);
        else if (v.clearPending != 0)
            ClearVoice(osc, l);
    }
    osc.readPosition = (osc.readPosition + osc.blockLength) & Oscillator::kRingMask;
}

// Each field a voice's block moves, with its kept copy: f(live, kept).
template <class O, class K, class F>
void ForVoiceState(O& osc, int64_t l, K& kept, F f)
{
    auto& v = osc.voices[l];
    f(v.syncPhase, kept.syncPhase);
    f(v.phase, kept.phase);
    f(v.increment, kept.increment);
    f(v.periodWidth, kept.periodWidth);
    f(v.lowThreshold, kept.lowThreshold);
    f(v.highThreshold, kept.highThreshold);
    f(v.writePosition, kept.writePosition);
    f(v.position, kept.position);
    f(v.periodSubSamples, kept.periodSubSamples);
    f(v.periodResolution, kept.periodResolution);
    f(v.highSubSamples, kept.highSubSamples);
    f(v.state, kept.state);
    f(v.restart, kept.restart);
    f(v.clearPending, kept.clearPending);
    f(v.edgeCounter, kept.edgeCounter);
    f(v.edgePending, kept.edgePending);
    f(v.widthChanged, kept.widthChanged);
    f(v.frequencyChanged, kept.frequencyChanged);
    f(v.syncMode, kept.syncMode);
    f(v.syncMark, kept.syncMark);
    f(v.syncTaken, kept.syncTaken);
    f(v.frequency, kept.frequency);
    f(v.period, kept.period);
    f(v.width, kept.width);
    f(v.pulseLevel, kept.pulseLevel);
    f(v.driftFactor, kept.driftFactor);
    f(v.smoothedWidth, kept.smoothedWidth);
    f(v.sinePhase, kept.sinePhase);
    f(v.sineIncrement, kept.sineIncrement);
    f(v.recomputed.frequency, kept.recomputed.frequency);
    f(v.recomputed.period, kept.recomputed.period);
    f(v.recomputed.width, kept.recomputed.width);
    f(v.recomputed.sampleRate, kept.recomputed.sampleRate);
    f(v.recomputed.subSamples, kept.recomputed.subSamples);
    f(v.recomputed.sineTableSize, kept.recomputed.sineTableSize);
    f(v.recomputed.uses, kept.recomputed.uses);
    f(osc.readPosition, kept.readPosition);
    f(osc.drift, kept.drift);
    f(osc.pwmOffset, kept.pwmOffset);
    f(osc.startPhase.state, kept.startPhase.state);
    f(osc.startPhase.rate, kept.startPhase.rate);
    f(osc.edgeJitter.state, kept.edgeJitter.state);
    f(osc.edgeJitter.rate, kept.edgeJitter.rate);
    f(osc.driftChaos.state, kept.driftChaos.state);
    f(osc.driftChaos.rate, kept.driftChaos.rate);
}

template <class O, class K, class F>
void ForVoiceValues(O& osc, int64_t l, K& kept, F f)
{
    auto& v = osc.voices[l];
    f(v.baseFrequency, kept.baseFrequency);
    f(v.baseWidth, kept.baseWidth);
    f(osc.invertSaw, kept.invertSaw);
    f(osc.driftSmoothing, kept.driftSmoothing);
    f(osc.driftDepth, kept.driftDepth);
    f(v.requestedSync, kept.requestedSync);
    f(osc.lowFrequencyMode, kept.lowFrequencyMode);
    for (int64_t k = 0; k < Oscillator::kFmInputs; ++k)
        f(osc.fmAmounts[k], kept.fmAmounts[k]);
    f(osc.pwmAmount, kept.pwmAmount);
}

// The sources a voice's FM and PWM inputs read (null where nothing is heard).

constexpr auto kKeep = [](const auto& live, auto& kept) { kept = live; };
constexpr auto kPutBack = [](auto& live, const auto& kept) { live = kept; };

} // namespace

int Oscillator::Init(Oscillator& osc, const OscillatorControl& control, int64_t sampleRate, int64_t number)
{
    osc.number = number;
    osc.blockLength = kBlockLength;
    for (int64_t l = 0; l < kMaxVoices; ++l)
        SetPhaseOnly(osc, l, false);
    osc.voiceCount = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices - 1);
    osc.sineTableSize = control.tableSize;
    osc.sineLastIndex = control.tableSize - 1;
    osc.sineTable = control.sine;
    osc.pow10 = control.pow10;
    osc.pow10.owned = 0;
    osc.exp4 = control.exp4;
    osc.exp4.owned = 0;
    SetSampleRate(osc, static_cast<float>(sampleRate));

    const size_t ringEntries = static_cast<size_t>(kMaxVoices * kRingSize);
    osc.sawRing = MakeZeroedArray<float>(ringEntries);
    osc.pulseRing = MakeZeroedArray<float>(ringEntries);
    osc.lfTriangleRing = MakeZeroedArray<float>(ringEntries);
    osc.sineRing = MakeZeroedArray<float>(ringEntries);
    osc.positionRing = MakeZeroedArray<int64_t>(ringEntries);
    osc.positionsFilled = 0;
    osc.waveBuffers = MakeZeroedArray<float>(static_cast<size_t>(kWaveKinds * kMaxVoices * kBufferLength));
    osc.syncSamples = std::make_unique<float[]>(static_cast<size_t>(kMaxVoices * kBufferLength));
    osc.positionBuffers = std::make_unique<int64_t[]>(static_cast<size_t>(kMaxVoices * kPositionLength));
    std::fill_n(osc.positionBuffers.get(), kMaxVoices * kPositionLength, kNoEdge);
    osc.mixBuffer = std::make_unique<float[]>(static_cast<size_t>(kBufferLength));

    JackRecord* waveJacks[kWaveKinds] = {osc.sawJack, osc.pulseJack, osc.triangleJack, osc.sineJack};
    for (int64_t l = 0; l < kMaxVoices; ++l) {
        for (int64_t wave = 0; wave < kWaveKinds; ++wave) {
            JackRecord& jack = waveJacks[wave][l];
            jack = JackRecord{};
            jack.Attach(WaveBuffer(osc, wave, l), kHistoryLength, kBlockLength);
        }
        JackRecord& syncJack = osc.syncJack[l];
        syncJack = JackRecord{};
        syncJack.Attach(osc.syncSamples.get() + l * kBufferLength, kHistoryLength, kBlockLength);
        syncJack.positions = PositionBuffer(osc, l) + kHistoryLength;
        syncJack.syncFlag = 1;
        syncJack.frequency = 10.0f;

        osc.voices[l].writePosition = 0;
        osc.voices[l].frequency = osc.voices[l].period = 1.0f;
        osc.voices[l].width = osc.voices[l].smoothedWidth = osc.voices[l].baseWidth = 0.1f;
        osc.voices[l].phase = 0.0;
        osc.voices[l].pulseLevel = -0.5f;
        osc.voices[l].restart = 1;
        osc.voices[l].baseFrequency = 1.0f;
        osc.voices[l].driftFactor = 1.0f;
        osc.voices[l].syncMark = -1;
        osc.voices[l].syncTaken = -1;
        osc.voices[l].voiceState = kVoiceIdle;
        osc.voices[l].dcCoefficient = 0.99f;
        osc.voices[l].sineIncrement = 2048.0f;
        NoteVisit(osc, l);
    }
    std::fill_n(osc.fmAmounts, kFmInputs, 1.0f);
    osc.pwmAmount = 1.0f;
    osc.readPosition = 0;
    osc.mixNonZero = 0;
    osc.mixStatic = 1;
    osc.active = osc.needsClear = osc.connections = 0;
    const float seed = static_cast<float>(number);
    osc.startPhase = {static_cast<double>(0.1f * seed), 0.999f};
    osc.edgeJitter = {static_cast<double>(0.01f * seed), 0.98f};
    osc.driftChaos = {static_cast<double>(0.2f * seed), 1.0f};
    osc.drift = 0.0f;
    osc.driftSmoothing = 0.000002f;
    osc.driftDepth = 1.0f;
    osc.lowFrequencyMode = 0;
    return 0;
}

void Oscillator::SetSampleRate(Oscillator& osc, float sampleRate)
{
    osc.sampleRate = sampleRate;
    osc.inverseSampleRate = 1.0f / sampleRate;
    osc.gainStep = -16.0f / sampleRate;
    osc.blep = BlepTables::Instance().ForSampleRate(sampleRate);
    osc.inverseSubSamples = 1.0f / static_cast<float>(osc.blep.subSamples);
    osc.oversampledRate = sampleRate * static_cast<float>(osc.blep.subSamples);
    osc.smoothing03 = OnePole(0.3, sampleRate);
    osc.smoothing2 = OnePole(2.0, sampleRate);
    osc.smoothing10 = OnePole(10.0, sampleRate);
}

int Oscillator::Update(Oscillator& osc, const OscillatorControl& control, int64_t code)
{
    switch (code) {
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
        for (int64_t l = count; l < osc.voiceCount; ++l) {
            ClearOutputs(osc, l);
            osc.voices[l].voiceState = kVoiceIdle;
            NoteVisit(osc, l);
        }
        osc.voiceCount = count;
        break;
    }
    case kUpdateVoice: {
        const int64_t l = ClampVoice(osc, control.voice);
        osc.voices[l].baseFrequency = control.frequency;
        osc.voices[l].baseWidth = control.width;
        osc.voices[l].requestedSync = control.syncMode;
        const int64_t isStatic = control.lowFrequencyJacks == 1 ? 1 : 0;
        osc.sawJack[l].staticFlag = osc.pulseJack[l].staticFlag = isStatic;
        osc.triangleJack[l].staticFlag = osc.sineJack[l].staticFlag = isStatic;
        break;
    }
    case kUpdateVoiceState: {
        const int64_t l = ClampVoice(osc, control.voice);
        // A silent voice's note starts afresh, as a restarted one does (RenderChunk). An output
        // opened on it while it was silent (a preset load opens them on silent voices) restarted it
        // at the frequency and width it had then; a note in the same block found that restart used
        // and glided in from there (the first note after a load, with no block between them: its
        // width from 0.1, a triangle 2-6 dB hot over its first 20 ms).
        if (control.voiceState == kVoiceActive && osc.voices[l].voiceState != kVoiceActive &&
            osc.voices[l].clearPending != 0)
            ClearVoice(osc, l);
        osc.voices[l].voiceState = control.voiceState;
        NoteVisit(osc, l);
        break;
    }
    case kUpdateFmAmounts:
        std::copy(control.amounts, control.amounts + kFmInputs, osc.fmAmounts);
        break;
    case kUpdatePwmAmount:
        osc.pwmAmount = control.amounts[0];
        break;
    case kUpdateMode:
        if (control.lowFrequencyMode != osc.lowFrequencyMode)
            for (Voice& v : osc.voices)
                v.triangleGain = 0.0f;
        osc.lowFrequencyMode = control.lowFrequencyMode;
        osc.invertSaw = control.invertSaw;
        break;
    case kUpdateDrift:
        osc.driftSmoothing = control.driftSmoothing;
        osc.driftDepth = control.driftDepth;
        break;
    default:
        break;
    }
    return 0;
}

JackRecord* Oscillator::OpenOutput(Oscillator& osc, int64_t kind, int64_t voice)
{
    const int64_t l = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    Voice& v = osc.voices[l];
    JackRecord* jack = nullptr;
    // A ring that no output read may hold anything: the output that takes
    // it again starts from a clear one.
    const bool pulseRingWasUsed = v.pulseCount != 0 || v.triangleCount != 0;
    switch (kind) {
    case kSaw:
        if (v.sawCount++ == 0)
            ClearRing(RingOf(osc.sawRing, l));
        jack = &osc.sawJack[l];
        break;
    case kPulse:
        if (!pulseRingWasUsed)
            ClearRing(RingOf(osc.pulseRing, l));
        ++v.pulseCount;
        jack = &osc.pulseJack[l];
        break;
    case kTriangle:
        if (!pulseRingWasUsed)
            ClearRing(RingOf(osc.pulseRing, l));
        ++v.triangleCount;
        jack = &osc.triangleJack[l];
        break;
    case kSine:
        ++v.sineCount;
        jack = &osc.sineJack[l];
        break;
    case kSync:
        if (v.syncCount++ == 0)
            ClearPositionRing(osc, l);
        jack = &osc.syncJack[l];
        break;
    default:
        return nullptr;
    }
    ++osc.connections;
    osc.active = 1;
    osc.needsClear = 1;
    v.restart = 1;
    SetVoiceFlags(osc, v);
    StepControls(osc, v, l);
    RecomputeVoice(osc, v, l);
    return jack;
}

void Oscillator::ReleaseOutput(Oscillator& osc, int64_t kind, int64_t voice)
{
    const int64_t l = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    auto release = [](int64_t& count) { count = count > 0 ? count - 1 : 0; };
    switch (kind) {
    case kSaw:
        release(osc.voices[l].sawCount);
        break;
    case kPulse:
        release(osc.voices[l].pulseCount);
        break;
    case kTriangle:
        release(osc.voices[l].triangleCount);
        break;
    case kSine:
        release(osc.voices[l].sineCount);
        break;
    case kSync:
        release(osc.voices[l].syncCount);
        if (osc.voices[l].syncCount == 0)
            std::fill_n(PositionBuffer(osc, l), kPositionLength, kNoEdge);
        break;
    default:
        return;
    }
    if (osc.connections <= 1) {
        osc.connections = 0;
        osc.active = 0;
    } else {
        --osc.connections;
    }
}

void Oscillator::DisconnectSync(Oscillator& osc, int64_t voice)
{
    const int64_t l = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    osc.sync[l] = nullptr;
    osc.voices[l].syncTaken = -1;
    if (osc.voices[l].edgePending == 2) {
        osc.voices[l].edgePending = 0;
        osc.voices[l].edgeCounter = 0;
    }
}

void Oscillator::Process(Oscillator& osc)
{
    if (osc.active == 0) {
        if (osc.needsClear != 0) {
            osc.needsClear = 0;
            for (int64_t l = 0; l < osc.voiceCount; ++l)
                ClearOutputs(osc, l);
        }
        return;
    }
    ProcessVoices(osc);
}

// Whether voice 0 is the only voice a block visits, and moves its phase
// alone: none of the others is active or has a clear pending, and nothing
// voice 0's blocks do changes that.
bool FirstVoiceAlone(const Oscillator& osc)
{
    const uint64_t voices = (uint64_t{1} << osc.voiceCount) - 1;
    const Oscillator::Voice& v = osc.voices[0];
    return osc.active != 0 && (osc.visited & voices) == 1 && v.voiceState == kVoiceActive && InUse(v)
        && v.phaseOnly != 0;
}

// ProcessVoices for `blocks` blocks in a row of an oscillator whose voice 0
// moves alone: its blocks one after another, without the walk over the voices.
//
// Once a block of it takes the resting path, the next ones take it too
// unless a sync reset waits (RestsPlainly's other findings are the
// controls', the connections' and the held inputs', which no block of the
// run changes): they go through it at once, the flags it sets standing, and
// the recompute key's parts that no block changes left unchecked.
[[gnu::noinline]] void RunFirstVoiceAlone(Oscillator& osc, int64_t blocks)
{
    Oscillator::Voice& v = osc.voices[0];
    const auto moveOn = [&osc] { osc.readPosition = (osc.readPosition + osc.blockLength) & Oscillator::kRingMask; };
    int64_t b = 0;
    while (b < blocks) {
        const int64_t ahead = (v.writePosition - osc.readPosition) & Oscillator::kRingMask;
        if (v.restart != 0 || ahead >= Oscillator::kLookAhead)
            v.writePosition = osc.readPosition;
        if (!RestsPlainly(osc, v, 0)) {
            RenderChunks(osc, v, 0, true);
            moveOn();
            ++b;
            continue;
        }
        SetRestFlags(osc);
        // The phase's steps put off between edges, taken before the run ends.
        LazyPhase lazy;
        RestChunks<false>(osc, v, 0, lazy);
        moveOn();
        // The key's other parts as this block made or found them.
        for (++b; b < blocks && v.edgePending != 2; ++b) {
            if (((v.writePosition - osc.readPosition) & Oscillator::kRingMask) >= Oscillator::kLookAhead)
                v.writePosition = osc.readPosition;
            RestChunks<true>(osc, v, 0, lazy);
            moveOn();
        }
        lazy.Settle(v);
    }
}

void Oscillator::ProcessBlocks(Oscillator& osc, int64_t blocks)
{
    if (FirstVoiceAlone(osc)) {
        RunFirstVoiceAlone(osc, blocks);
        return;
    }
    for (int64_t b = 0; b < blocks; ++b)
        Process(osc);
}

void Oscillator::ProcessVoice(Oscillator& osc, int64_t l)
{
    Voice& v = osc.voices[l];
    if (osc.active != 0 && v.voiceState == kVoiceActive && InUse(v))
        RenderVoice(osc, v, l);
    osc.readPosition = (osc.readPosition + osc.blockLength) & kRingMask;
}

void Oscillator::SetPhaseOnly(Oscillator& osc, int64_t l, bool on)
{
    Oscillator::Voice& v = osc.voices[l];
    v.phaseOnly = on ? 1 : 0;
    v.restInputs = RestInputs{};
}

bool Oscillator::PlainVoice(const Oscillator& osc, int64_t l)
{
    const Oscillator::Voice& v = osc.voices[l];
    const JackRecord* sources[kFmInputs + 1];
    Oscillator::HeldSources(osc, l, sources);
    for (const JackRecord* in : sources)
        if (in != nullptr && !in->HoldsOneValue())
            return false;
    return osc.sync[l] == nullptr && v.syncMode == 0 && v.requestedSync == 0 && v.edgePending != 2
        && v.sineCount == 0 && v.triangleCount == 0 && v.syncCount == 0 && osc.lowFrequencyMode == 0
        && v.restart == 0;
}

void Oscillator::KeepState(const Oscillator& osc, int64_t l, KeptVoice& kept)
{
    ForVoiceState(osc, l, kept, kKeep);
}

void Oscillator::KeepVoice(const Oscillator& osc, int64_t l, KeptVoice& kept)
{
    KeepState(osc, l, kept);
    ForVoiceValues(osc, l, kept, kKeep);
    const JackRecord* sources[kFmInputs + 1];
    Oscillator::HeldSources(osc, l, sources);
    for (int64_t k = 0; k <= kFmInputs; ++k)
        kept.heldInputs[k] = sources[k] != nullptr ? sources[k]->samples[0] : 0.0f;
}

void Oscillator::PutHeldInputs(Oscillator& osc, int64_t l, const float (&values)[kFmInputs + 1], HeldInputs& saved)
{
    const JackRecord* sources[kFmInputs + 1];
    Oscillator::HeldSources(osc, l, sources);
    for (int64_t k = 0; k <= kFmInputs; ++k) {
        if (sources[k] == nullptr)
            continue;
        JackRecord& jack = const_cast<JackRecord&>(*sources[k]);
        jack.CopyOut(saved.samples[k]);
        std::fill(jack.samples - jack.history, jack.samples + jack.blockLength, values[k]);
    }
}

void Oscillator::TakeBackHeldInputs(Oscillator& osc, int64_t l, const HeldInputs& saved)
{
    const JackRecord* sources[kFmInputs + 1];
    Oscillator::HeldSources(osc, l, sources);
    for (int64_t k = kFmInputs; k >= 0; --k)
        if (sources[k] != nullptr)
            const_cast<JackRecord&>(*sources[k]).CopyIn(saved.samples[k]);
}

void Oscillator::RestoreVoice(
    Oscillator& osc, int64_t l, const KeptVoice& state, const KeptVoice& values, bool clearRings)
{
    ForVoiceState(osc, l, state, kPutBack);
    ForVoiceValues(osc, l, values, kPutBack);
    NoteVisit(osc, l);
    if (clearRings) {
        ClearRing(RingOf(osc.sawRing, l));
        ClearRing(RingOf(osc.pulseRing, l));
        ClearPositionRing(osc, l);
    }
}

void Oscillator::RestoreValues(Oscillator& osc, int64_t l, const KeptVoice& kept)
{
    ForVoiceValues(osc, l, kept, kPutBack);
}

void Oscillator::HeldSources(const Oscillator& osc, int64_t l, const JackRecord* (&sources)[kFmInputs + 1])
{
    const auto heard = [](const JackRecord* in, float amount) {
        return in != nullptr && in->samples != nullptr && amount != 0.0f ? in : nullptr;
    };
    for (int64_t k = 0; k < Oscillator::kFmInputs; ++k)
        sources[k] = heard(JackRecord::Source(osc.fm[k], l), osc.fmAmounts[k]);
    sources[Oscillator::kFmInputs] = heard(JackRecord::Source(osc.pwm, l), osc.pwmAmount);
}

bool Oscillator::SameValues(const Oscillator& osc, int64_t l, const KeptVoice& kept)
{
    return KeptPairsSameBits([&](auto op) { ForVoiceValues(osc, l, kept, op); });
}

bool Oscillator::SameVoice(const Oscillator& osc, int64_t l, const KeptVoice& kept)
{
    return SameValues(osc, l, kept) && KeptPairsSameBits([&](auto op) { ForVoiceState(osc, l, kept, op); });
}

void Oscillator::Silence(Oscillator& osc)
{
    for (int64_t l = 0; l < kMaxVoices; ++l)
        ClearOutputs(osc, l);
}

void Oscillator::Free(Oscillator& osc)
{
    osc.sawRing.reset();
    osc.pulseRing.reset();
    osc.lfTriangleRing.reset();
    osc.sineRing.reset();
    osc.positionRing.reset();
    osc.waveBuffers.reset();
    osc.syncSamples.reset();
    osc.positionBuffers.reset();
    osc.mixBuffer.reset();
    for (int64_t l = 0; l < kMaxVoices; ++l) {
        osc.sawJack[l].samples = osc.pulseJack[l].samples = nullptr;
        osc.triangleJack[l].samples = osc.sineJack[l].samples = nullptr;
        osc.syncJack[l].samples = nullptr;
        osc.syncJack[l].positions = nullptr;
    }
}

bool Oscillator::StepControls(Oscillator& osc, Voice& v, int64_t l)
{
    const bool settled = StepWidth(osc, v);
    StepFrequency(osc, v, l);
    return !settled || osc.mixStatic == 0;
}

bool Oscillator::StepWidth(Oscillator& osc, Voice& v)
{
    const float widthTarget = WidthTarget(osc, v);
    bool settled = false;
    float smoothed = v.smoothedWidth + (widthTarget - v.smoothedWidth) * osc.smoothing10;
    if (WidthSettles(v, widthTarget, smoothed)) {
        smoothed = widthTarget;
        settled = true;
    }
    v.smoothedWidth = smoothed;
    return settled;
}

void Oscillator::StepFrequency(Oscillator& osc, Voice& v, int64_t l)
{
    float f = v.baseFrequency * v.driftFactor;
    const float* mix = osc.mixBuffer.get() + kHistoryLength;
    const float m = osc.mixStatic != 0
        ? mix[0]
        : mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
    if (!(osc.mixStatic != 0 && m == 0.0f))
        f *= ExponentialFactor(osc.exp4, m);
    f = f > kMinimumFrequency ? f : kMinimumFrequency; // also catches NaN
    f = std::min(f, kMaximumFrequency);
    const bool changedNow = f != v.frequency;
    if (changedNow) {
        v.frequency = f;
        v.frequencyChanged = 1;
    }
    if (v.edgePending == 0) {
        v.syncMode = v.requestedSync;
        v.widthChanged = v.smoothedWidth != v.width ? 1 : 0;
        if (changedNow) {
            v.frequencyChanged = 0;
            v.period = 1.0f / f;
            if (v.restart != 0) {
                v.width = v.smoothedWidth;
                v.widthChanged = 0;
            }
            RecomputeVoice(osc, v, l);
        }
    }
}

void Oscillator::RemakeVoice(Oscillator& osc, Voice& v, int64_t l)
{
    v.recomputed = RecomputeKey{v.frequency, v.period, v.width, osc.sampleRate,
        osc.blep.subSamples, osc.sineTableSize, UsesOf(osc)};
    const double f = v.frequency;
    const double fs = osc.sampleRate;
    const int64_t d = osc.blep.subSamples;
    const double w = v.width;
    if (osc.triangleUsed != 0) {
        v.gainTarget = static_cast<float>(4.0 * std::exp2(1.292481250360578 - 2.584962500721156 * w));
        v.dcCoefficient = static_cast<float>(std::pow(10.0, f * 0.015625 * osc.gainStep * v.gainTarget));
    }
    if (osc.phaseUsed != 0) {
        const int64_t p = std::max<int64_t>(Round(static_cast<double>(v.period) * fs * static_cast<double>(d)), 1);
        // Period, steps and thresholds follow from the whole sub-sample
        // period, the width and the sub-samples per sample: the divisions are redone only when
        // one of them moved (a small frequency change often keeps the period).
        if (p != v.periodSubSamples || d != v.periodResolution
            || !VectorOps::SameBits(w, v.periodWidth)) {
            v.periodSubSamples = p;
            v.periodResolution = d;
            v.periodWidth = w;
            v.highSubSamples = Round(static_cast<double>(p) * w);
            SetSteps(v, d, p, v.highSubSamples);
        }
        if (osc.triangleUsed != 0) {
            const double c = f * 0.5 / fs - 1.0;
            v.lowPassCoefficient = static_cast<float>(c * c);
        }
    }
    if (osc.sineUsed != 0)
        v.sineIncrement = static_cast<float>(static_cast<double>(osc.sineTableSize) * f / fs);
    const int64_t p = v.periodSubSamples;
    const int64_t h = v.highSubSamples;
    if (osc.lowFrequencyMode != 0) {
        const float fd = static_cast<float>(d);
        v.riseStep = h != 0 ? fd / static_cast<float>(h) : 0.0f;
        v.fallStep = h != 0 ? fd / static_cast<float>(p - h) : fd / static_cast<float>(std::max<int64_t>(p, 1));
        // Where the cycle stands, from the phase (the same as the sub-samples
        // since the last edge once an edge has been seen; before that, after a
        // restart at another frequency, the position would overshoot).
        const double since = std::max(0.5 - v.phase, 0.0) * static_cast<double>(p);
        const double value = v.state != 0 ? since * v.riseStep / fd - 0.5
                                               : 0.5 - v.fallStep * (since - static_cast<double>(h)) / fd;
        v.lfTriangle = static_cast<float>(std::clamp(value, -0.5, 0.5));
    }
    if (v.restart != 0) {
        v.clearPending = 1;
        NoteVisit(osc, l);
        v.restart = 0;
        double x = osc.startPhase.Next();
        if (x == 0.0)
            x = 1e-6;
        else if (x == 1.0)
            x = 0.999999;
        osc.startPhase.state = x;
        v.phase = 0.5 - x;
        v.state = v.phase >= v.highThreshold ? 1 : 0;
        v.pulseLevel = v.state != 0 ? 0.5f : -0.5f;
        v.sinePhase = 0.0f;
        v.syncMark = -1;
        if (osc.phaseUsed != 0) {
            const int64_t length = osc.lowFrequencyMode != 0 && w != 0.0 ? p - h : p;
            v.position = Round(x * static_cast<double>(length));
        }
    }
}

// The lines a voice's block reads: its record, the oscillator's own fields a block reads (kept at
// the object's start), its input slots and the records of its FM and PWM sources. Issued before the
// block, their misses overlap instead of one after another.
void Oscillator::PrefetchVoice(const Oscillator& osc, int64_t l)
{
    PrefetchSpan(&osc.voices[l], sizeof(Voice));
    PrefetchLines(&osc.active, &osc.chunkCounter, &osc.blep, &osc.quietRuns, &osc.sineUsed, &osc.exp4,
        &osc.sync[l], &osc.pwm[l]);
    for (int64_t k = 0; k < kFmInputs; ++k)
        PrefetchLines(&osc.fm[k][l]);
    for (int64_t k = 0; k < kFmInputs; ++k)
        PrefetchLines(osc.fm[k][l]);
    PrefetchLines(osc.pwm[l]);
}

} // namespace Ondrel::Processor
