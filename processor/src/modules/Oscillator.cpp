#include "Oscillator.h"
#include "KeptPairsSameBits.h"
#include "VectorOps.h"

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

float* RingOf(const std::unique_ptr<float[]>& rings, int64_t voice) { return rings.get() + voice * Oscillator::kRingSize; }
int64_t* RingOf(const std::unique_ptr<int64_t[]>& rings, int64_t voice)
{
    return rings.get() + voice * Oscillator::kRingSize;
}

float* WaveBuffer(Oscillator& osc, int64_t wave, int64_t voice)
{
    return osc.waveBuffers.get() + (wave * kMaxVoices + voice) * Oscillator::kBufferLength;
}

int64_t* PositionBuffer(Oscillator& osc, int64_t voice)
{
    return osc.positionBuffers.get() + voice * Oscillator::kBufferLength;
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
        std::fill_n(WaveBuffer(osc, wave, voice), Oscillator::kBufferLength, 0.0f);
    std::fill_n(PositionBuffer(osc, voice), Oscillator::kBufferLength, Oscillator::kNoEdge);
}

// Keeps a voice's bit of the voices Process visits: active, or with a clear pending.
void NoteVisit(Oscillator& osc, int64_t l)
{
    const uint64_t bit = uint64_t{1} << l;
    const bool visit = osc.voiceState[l] == kVoiceActive || osc.clearPending[l] != 0;
    osc.visited = visit ? osc.visited | bit : osc.visited & ~bit;
}

void ClearVoice(Oscillator& osc, int64_t l)
{
    osc.triangleGain[l] = osc.triangleDc[l] = osc.triangleLowPass[l] = 0.0f;
    ClearOutputs(osc, l);
    std::fill_n(RingOf(osc.sawRing, l), Oscillator::kRingSize, 0.0f);
    std::fill_n(RingOf(osc.pulseRing, l), Oscillator::kRingSize, 0.0f);
    std::fill_n(RingOf(osc.lfTriangleRing, l), Oscillator::kRingSize, 0.0f);
    std::fill_n(RingOf(osc.sineRing, l), Oscillator::kRingSize, 0.0f);
    std::fill_n(RingOf(osc.positionRing, l), Oscillator::kRingSize, Oscillator::kNoEdge);
    osc.frequency[l] = 1.0f;
    osc.period[l] = 1.0f;
    osc.width[l] = 0.0f;
    osc.edgeCounter[l] = osc.widthChanged[l] = osc.frequencyChanged[l] = osc.edgePending[l] = 0;
    osc.sinePhase[l] = 0.0f;
    osc.restart[l] = 1;
    osc.clearPending[l] = 0;
    NoteVisit(osc, l);
}

void SetVoiceFlags(Oscillator& osc, int64_t l)
{
    osc.sineUsed = osc.sineCount[l] != 0;
    osc.triangleUsed = osc.triangleCount[l] != 0;
    osc.pulseRingUsed = osc.triangleCount[l] != 0 || osc.pulseCount[l] != 0;
    const bool all = osc.unusedSkip == 0;
    osc.sawWritten = all || osc.sawCount[l] != 0;
    osc.pulseWritten = all || osc.pulseRingUsed != 0;
    osc.positionsWritten = all || osc.syncCount[l] != 0;
    osc.phaseUsed = osc.sawCount[l] != 0 || osc.pulseCount[l] != 0 || osc.syncCount[l] != 0
        || osc.triangleCount[l] != 0 || osc.edgePending[l] != 0;
}

bool InUse(const Oscillator& osc, int64_t l)
{
    return osc.sawCount[l] != 0 || osc.pulseCount[l] != 0 || osc.sineCount[l] != 0 || osc.triangleCount[l] != 0
        || osc.syncCount[l] != 0;
}

double BoundChaos(double x, double low)
{
    if (x < low)
        return 1e-6;
    if (x > 0.9999999999999)
        return 0.999999;
    return x;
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
    allStatic = allStatic || osc.phaseOnly[l] != 0;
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
    // Input by input, each sample summed in input order as one running sum
    // from 0 would be: the same values, in loops the compiler can widen.
    std::fill(mix + first, mix + last, 0.0f);
    for (int64_t k = 0; k < Oscillator::kFmInputs; ++k) {
        if (sources[k] != nullptr)
            VectorOps::AddScaled(mix + first, sources[k]->samples + first, osc.fmAmounts[k], last - first);
    }
}

// Adds one band-limited step into a ring around `at`. Entry j of the table
// lies at the sample `at`; entries d apart are one sample apart: before `at`
// the ring gets T[j - d], T[j - 2d], ... (while the index stays above 0),
// from `at` on T[j] - 1, T[j + d] - 1, ... (while it stays inside the table).
// `add` takes runs: (ring index of the first, entries, count, minus one).
template <typename AddRun>
void PlaceStep(const BlepTable& table, int64_t j, int64_t at, AddRun add)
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

// Calls run(ring offset, entry offset, count) over the stretches of `n`
// entries from ring index `start` that do not wrap.
template <typename Run>
void ForRingRuns(int64_t start, int64_t n, Run run)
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
double StepValue(float entry)
{
    return kMinusOne ? static_cast<double>(entry) - 1.0 : static_cast<double>(entry);
}

// The adders take the ring entries, the table entries and whether the step
// values are the entries minus one (a std::bool_constant).
template <bool kMinusOne, typename AddFour, typename AddOne>
void AddStepRun(float* ring, int64_t start, const float* entries, int64_t n, AddFour addFour, AddOne addOne)
{
    ForRingRuns(start, n, [&](int64_t r, int64_t k, int64_t count) {
        float* out = ring + r;
        const float* in = entries + k;
        int64_t i = 0;
        for (; i + 4 <= count; i += 4)
            addFour(out + i, in + i, std::bool_constant<kMinusOne>{});
        for (; i < count; ++i)
            addOne(out[i], in[i], std::bool_constant<kMinusOne>{});
    });
}

// Adds one step into a ring through PlaceStep: `addFour` takes four ring
// entries and their step values, `addOne` one.
template <typename AddFour, typename AddOne>
void AddStep(const BlepTable& table, float* ring, int64_t j, int64_t at, AddFour addFour, AddOne addOne)
{
    PlaceStep(table, j, at, [&](int64_t start, const float* entries, int64_t n, bool minusOne) {
        if (minusOne)
            AddStepRun<true>(ring, start, entries, n, addFour, addOne);
        else
            AddStepRun<false>(ring, start, entries, n, addFour, addOne);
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
// the increment, negated for the phase's run down), sixteen at a time.
template <bool down>
[[gnu::always_inline]] inline double Steps(double x, double increment, int64_t count)
{
    const auto step = [increment](double& v) {
        if constexpr (down)
            v -= increment;
        else
            v += increment;
    };
    if (count <= 0)
        return x;
    // The odd steps first, entering the run of sixteen where they end.
    switch (count & 15) {
    case 15:
        step(x);
        [[fallthrough]];
    case 14:
        step(x);
        [[fallthrough]];
    case 13:
        step(x);
        [[fallthrough]];
    case 12:
        step(x);
        [[fallthrough]];
    case 11:
        step(x);
        [[fallthrough]];
    case 10:
        step(x);
        [[fallthrough]];
    case 9:
        step(x);
        [[fallthrough]];
    case 8:
        step(x);
        [[fallthrough]];
    case 7:
        step(x);
        [[fallthrough]];
    case 6:
        step(x);
        [[fallthrough]];
    case 5:
        step(x);
        [[fallthrough]];
    case 4:
        step(x);
        [[fallthrough]];
    case 3:
        step(x);
        [[fallthrough]];
    case 2:
        step(x);
        [[fallthrough]];
    case 1:
        step(x);
        [[fallthrough]];
    default:
        break;
    }
    for (count &= ~int64_t{15}; count > 0; count -= 16) {
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
        step(x);
    }
    return x;
}

// After an edge: the width (at a rising edge) and the frequency that waited
// for it take effect, with the values made from them.
[[gnu::always_inline]] inline void TakeWaitingValues(Oscillator& osc, int64_t l, int64_t newState)
{
    if (newState == 1 && osc.widthChanged[l] != 0) {
        osc.widthChanged[l] = 0;
        osc.frequencyChanged[l] = 0;
        osc.width[l] = osc.smoothedWidth[l];
        osc.period[l] = 1.0f / osc.frequency[l];
        Oscillator::RecomputeVoice(osc, l);
    }
    if (osc.frequencyChanged[l] != 0) {
        osc.frequencyChanged[l] = 0;
        osc.period[l] = 1.0f / osc.frequency[l];
        Oscillator::RecomputeVoice(osc, l);
    }
}

void ApplyEdge(Oscillator& osc, int64_t l, const Edge& edge)
{
    float* saw = RingOf(osc.sawRing, l);
    float* pulse = RingOf(osc.pulseRing, l);
    int64_t* positions = RingOf(osc.positionRing, l);
    const int64_t d = osc.blep.subSamples;
    const int64_t at = osc.current;
    osc.syncMark[l] = at & Oscillator::kRingMask;
    const int64_t past = Round(static_cast<double>(osc.periodSubSamples[l]) * (0.5 - osc.phase[l])) - edge.positionBase;
    osc.position[l] = past;
    const int64_t j = past + edge.edgeIndex;
    if (osc.sawWritten != 0 && edge.newState == 1 && edge.sawStep != 0.0) {
        const double step = edge.sawStep;
        // saw = float(saw + value x step), in double
        const Double4 steps = {step, step, step, step};
        AddStep(
            osc.blep, saw, j, at,
            [&](float* out, const float* in, auto minusOne) {
                Double4 values;
                StepValues<decltype(minusOne)::value>(in, values);
                const Double4 sum = __builtin_convertvector(VectorOps::Load(out), Double4) + values * steps;
                VectorOps::Store(out, __builtin_convertvector(sum, VectorOps::Float4));
            },
            [&](float& out, float entry, auto minusOne) {
                out = static_cast<float>(out + StepValue<decltype(minusOne)::value>(entry) * step);
            });
    }
    if (osc.pulseRingUsed != 0 && edge.pulseStep != 0.0) {
        const float step = static_cast<float>(edge.pulseStep);
        // pulse += float(value) x step
        const VectorOps::Float4 steps = {step, step, step, step};
        AddStep(
            osc.blep, pulse, j, at,
            [&](float* out, const float* in, auto minusOne) {
                VectorOps::Float4 value = VectorOps::Load(in); // an entry is exact as float
                if constexpr (decltype(minusOne)::value) {
                    Double4 values;
                    StepValues<true>(in, values);
                    value = __builtin_convertvector(values, VectorOps::Float4);
                }
                VectorOps::Store(out, VectorOps::Load(out) + value * steps);
            },
            [&](float& out, float entry, auto minusOne) {
                out += static_cast<float>(StepValue<decltype(minusOne)::value>(entry)) * step;
            });
    }
    osc.phase[l] += edge.sawStep;
    osc.pulseLevel[l] += static_cast<float>(edge.pulseStep);
    osc.edgePending[l] = 0;
    osc.edgeCounter[l] = 0;
    osc.state[l] = edge.newState;

    // Step back over the samples rendered since the edge, so that they are
    // rendered again on the new side of it (in locals: the rings' stores
    // would otherwise make every member be read again).
    double phase = osc.phase[l];
    int64_t position = osc.position[l];
    int64_t current = osc.current;
    int64_t previous = osc.previous;
    const double increment = osc.increment[l];
    const float level = osc.pulseLevel[l];
    const bool sawWritten = osc.sawWritten != 0;
    const bool pulseWritten = osc.pulseWritten != 0;
    const bool positionsWritten = osc.positionsWritten != 0;
    if (sawWritten || pulseWritten || positionsWritten) {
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
        // No ring to take the samples back from: the phase's steps alone.
        for (int64_t n = 0; n < edge.stepBack; ++n)
            phase += increment;
        position -= edge.stepBack * d;
        current = previous - (edge.stepBack - 1);
        previous = current - 1;
    }
    osc.position[l] = position;
    osc.current = current;
    osc.previous = previous;
    osc.chunkCounter -= std::max<int64_t>(edge.stepBack, 0);
    osc.phase[l] = static_cast<float>(phase);
    TakeWaitingValues(osc, l, edge.newState);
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
Edge NaturalEdge(Oscillator& osc, int64_t l, int64_t count)
{
    Edge edge;
    if (osc.state[l] == 0) {
        edge = {1, 1.0, 1.0, osc.blep.edgeIndex, osc.periodSubSamples[l], count + 1};
    } else {
        edge = {0, 0.0, -1.0, osc.blep.edgeIndex - osc.highSubSamples[l], 0, count + 1};
    }
    if (osc.lowFrequencyMode == 0) {
        const double y = osc.edgeJitter.Next();
        const double shorten = 1.0 - JitterDepth(osc.frequency[l]) * y;
        edge.sawStep *= shorten;
        edge.pulseStep *= shorten;
    }
    return edge;
}

// Looks for a master edge in the sync stream; returns true when a pending
// sync reset was applied at this sample.
bool RunSync(Oscillator& osc, int64_t l)
{
    const JackRecord* master = osc.sync[l];
    if (master == nullptr || master->positions == nullptr) {
        // No stream to follow (sync being switched off): run unsynchronised.
        if (osc.edgePending[l] == 2) {
            osc.edgePending[l] = 0;
            osc.edgeCounter[l] = 0;
        }
        return false;
    }
    const int64_t d = osc.blep.subSamples;
    const int64_t g = osc.blep.lateEdge;
    int64_t* stream = master->positions;
    const int64_t k = std::clamp<int64_t>(osc.chunkCounter, 1 - kHistoryLength, osc.blockLength - 1);
    const int64_t limit = Round(static_cast<double>(master->period) * 0.25 * osc.oversampledRate);
    const int64_t before = stream[k - 1];
    const int64_t now = stream[k];
    if (osc.syncMode[l] == 1 && osc.edgePending[l] != 1 && before - now > limit && now < limit && now > -30 * d) {
        stream[k - 1] = Oscillator::kNoEdge;
        osc.edgePending[l] = 2;
        osc.edgeCounter[l] = 1;
        // 1/P, worked out here (the only reader) rather than at every period change.
        const int64_t p = osc.periodSubSamples[l];
        const double inversePeriod = p != 0 ? 1.0 / static_cast<double>(p) : 0.0;
        osc.syncPhase[l] = static_cast<double>(now) * inversePeriod + osc.phase[l];
    }
    if (osc.edgePending[l] != 2)
        return false;
    const int64_t counter = osc.edgeCounter[l]++;
    if (counter <= g)
        return false;
    const int64_t offset = now <= (g + 1) * d ? now : 0;
    Edge edge;
    edge.newState = 1;
    edge.pulseStep = osc.state[l] == 0 ? 1.0 : 0.0;
    edge.sawStep = 0.5 - osc.syncPhase[l];
    edge.edgeIndex = osc.blep.edgeIndex;
    edge.positionBase = osc.position[l] - offset;
    edge.stepBack = counter;
    ApplyEdge(osc, l, edge);
    return true;
}

// The edge machinery for one sample: advance, watch the thresholds and the
// sync stream, and act on an edge g samples after it happened.
[[gnu::always_inline]] inline void EdgeLogic(Oscillator& osc, int64_t l)
{
    const int64_t d = osc.blep.subSamples;
    const int64_t g = osc.blep.lateEdge;
    osc.position[l] += d;
    osc.phase[l] -= osc.increment[l];
    if (osc.phase[l] < -100.0) {
        // Edges postponed too long: start the cycle again.
        osc.phase[l] = 0.0;
        osc.state[l] = 0.0 >= osc.highThreshold[l] ? 1 : 0;
        osc.pulseLevel[l] = osc.state[l] != 0 ? 0.5f : -0.5f;
        osc.sinePhase[l] = 0.0f;
        osc.syncMark[l] = -1;
        osc.position[l] = Round(static_cast<double>(osc.periodSubSamples[l]) * 0.5);
    }
    if ((osc.syncMode[l] == 1 || osc.edgePending[l] == 2) && RunSync(osc, l))
        return;
    if (osc.edgePending[l] == 2)
        return;
    const double threshold = osc.state[l] != 0 ? osc.highThreshold[l] : osc.lowThreshold[l];
    if (osc.edgePending[l] == 0 && osc.phase[l] > threshold)
        return;
    osc.edgePending[l] = 1;
    const int64_t count = osc.edgeCounter[l];
    if (count < g) {
        osc.edgeCounter[l] = count + 1;
        return;
    }
    ApplyEdge(osc, l, NaturalEdge(osc, l, count));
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
bool CanRunQuiet(const Oscillator& osc, int64_t l)
{
    return osc.phaseUsed != 0 && osc.syncMode[l] != 1 && osc.edgePending[l] == 0
        && !(osc.lowFrequencyMode != 0 && osc.triangleUsed != 0) && !(osc.sineUsed != 0 && osc.syncMark[l] >= 0);
}

// Adds a run of the ramp into the rings from ring index `first` on: the saw
// gets each phase (rounded to float), the pulse the level, and the position
// ring the sub-sample count, which grows by d per sample from `position`.
// Four samples at a time where the ring does not wrap; the same operations
// per sample as one at a time.
void AddRamp(Oscillator& osc, int64_t l, int64_t first, const double* phases, int64_t n, float level,
             int64_t position)
{
    using VectorOps::Float4;
    typedef int64_t Int2 __attribute__((vector_size(16)));
    float* saw = RingOf(osc.sawRing, l);
    float* pulse = RingOf(osc.pulseRing, l);
    int64_t* positions = RingOf(osc.positionRing, l);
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
bool CanRunPending(const Oscillator& osc, int64_t l)
{
    return osc.phaseUsed != 0 && osc.syncMode[l] != 1 && osc.edgePending[l] == 1
        && osc.edgeCounter[l] < osc.blep.lateEdge && !(osc.lowFrequencyMode != 0 && osc.triangleUsed != 0)
        && !(osc.sineUsed != 0 && osc.syncMark[l] >= 0);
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
    // Four earlier samples at a time while all of them equal the last.
    const __m128 last = _mm_set1_ps(mix[end - 1]);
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
bool PlainValues(const Oscillator& osc, int64_t l)
{
    return osc.phaseUsed != 0 && osc.triangleUsed == 0 && osc.sineUsed == 0 && osc.lowFrequencyMode == 0
        && osc.restart[l] == 0;
}

// A voice's phase increment and edge thresholds from the sub-samples per
// sample d (a power of two), the whole sub-sample period P and its high part
// H, with one division: d/P is d x (1/P) exactly (d a power of two), H/P is
// H x (1/P) to within a rounding.
void SetSteps(Oscillator& osc, int64_t l, int64_t d, int64_t p, int64_t h)
{
    const double inverse = 1.0 / static_cast<double>(p);
    const double increment = static_cast<double>(d) * inverse;
    osc.increment[l] = increment;
    osc.lowThreshold[l] = increment / 2.0 - 0.5;
    osc.highThreshold[l] = increment / 2.0 + 0.5 - static_cast<double>(h) * inverse;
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
[[gnu::always_inline]] inline void SetPlainFrequency(Oscillator& osc, int64_t l, float f);

void StepPlainFrequency(Oscillator& osc, int64_t l, const float* mix, int64_t counter)
{
    float f = osc.baseFrequency[l] * osc.driftFactor[l];
    f *= Oscillator::ExponentialFactor(osc.exp4, mix[std::clamp<int64_t>(counter, -kHistoryLength, osc.blockLength - 1)]);
    SetPlainFrequency(osc, l, f);
}

// The rest of such a frequency step from the frequency `f` it found, before
// the clamps.
template <bool keyCurrent>
inline void SetPlainFrequency(Oscillator& osc, int64_t l, float f)
{
    f = f > Oscillator::kMinimumFrequency ? f : Oscillator::kMinimumFrequency; // also catches NaN
    f = std::min(f, Oscillator::kMaximumFrequency);
    const bool changedNow = f != osc.frequency[l];
    if (changedNow) {
        osc.frequency[l] = f;
        osc.frequencyChanged[l] = 1;
    }
    if (osc.edgePending[l] != 0)
        return;
    osc.syncMode[l] = osc.requestedSync[l];
    osc.widthChanged[l] = osc.smoothedWidth[l] != osc.width[l] ? 1 : 0;
    if (!changedNow)
        return;
    osc.frequencyChanged[l] = 0;
    const float period = 1.0f / f;
    osc.period[l] = period;
    Oscillator::RecomputeKey& key = osc.recomputed[l];
    const float w = osc.width[l];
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
    if (p == osc.periodSubSamples[l] && d == osc.periodResolution[l] && VectorOps::SameBits(width, osc.periodWidth[l]))
        return;
    osc.periodSubSamples[l] = p;
    osc.periodResolution[l] = d;
    osc.periodWidth[l] = width;
    const int64_t h = Round(static_cast<double>(p) * width);
    osc.highSubSamples[l] = h;
    SetSteps(osc, l, d, p, h);
}

// The naive values of the sample at `current` into the rings in use: the
// phase (as float) into the saw's, the level into the pulse's, the position.
void AddNaiveSample(Oscillator& osc, int64_t l)
{
    const int64_t r = osc.current & Oscillator::kRingMask;
    if (osc.sawWritten != 0)
        RingOf(osc.sawRing, l)[r] += static_cast<float>(osc.phase[l]);
    if (osc.pulseWritten != 0)
        RingOf(osc.pulseRing, l)[r] += osc.pulseLevel[l];
    if (osc.positionsWritten != 0)
        RingOf(osc.positionRing, l)[r] = osc.position[l];
}

// The late samples of a natural edge: `count` more steps of the phase from
// `phase` into `out`, then the one of the sample the edge is acted on into
// `phase`. False when one of them runs away (the general path resets it).
bool LateSteps(double& phase, double increment, double* out, int64_t count)
{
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
void CommitRamp(Oscillator& osc, int64_t l, const double* phases, int64_t n, double phase)
{
    if ((osc.sawWritten | osc.pulseWritten | osc.positionsWritten) != 0)
        AddRamp(osc, l, osc.current, phases, n, osc.pulseLevel[l], osc.position[l]);
    if (osc.sineUsed != 0) {
        float* sine = RingOf(osc.sineRing, l);
        float sinePhase = osc.sinePhase[l];
        const float sineIncrement = osc.sineIncrement[l];
        for (int64_t k = 0; k < n; ++k)
            sine[(osc.current + k) & Oscillator::kRingMask] = NextSine(osc, sinePhase, sineIncrement);
        osc.sinePhase[l] = sinePhase;
    }
    osc.phase[l] = phase;
    osc.position[l] += n * osc.blep.subSamples;
    osc.current += n;
    osc.previous = osc.current - 1;
    osc.chunkCounter += n;
}

// Acts on the natural edge due at the sample after a committed run, as the
// general path does there: the sample's step of the phase (`phase`, already
// taken), the edge with its jitter, then the sample it steps back to.
void ActOnLateEdge(Oscillator& osc, int64_t l, double phase)
{
    osc.position[l] += osc.blep.subSamples;
    osc.phase[l] = phase;
    osc.edgePending[l] = 1;
    osc.edgeCounter[l] = osc.blep.lateEdge;
    ApplyEdge(osc, l, NaturalEdge(osc, l, osc.blep.lateEdge));
    AddNaiveSample(osc, l);
    ++osc.current;
    ++osc.previous;
    ++osc.chunkCounter;
}

// ActOnLateEdge for a resting voice (no ring written, outside the
// low-frequency mode): the same fields moved the same way, from locals, with
// the ring steps and dead stores left out. `phase` is the edge's sample's
// step, taken; the sample before it is osc.current - 1.
void ActOnRestingEdge(Oscillator& osc, int64_t l, double phase)
{
    const int64_t d = osc.blep.subSamples;
    const int64_t stepBack = osc.blep.lateEdge + 1;
    // NaturalEdge, with its jitter draw.
    const bool rising = osc.state[l] == 0;
    const int64_t p = osc.periodSubSamples[l];
    double sawStep = rising ? 1.0 : 0.0;
    double pulseStep = rising ? 1.0 : -1.0;
    const double shorten = 1.0 - JitterDepth(osc.frequency[l]) * osc.edgeJitter.Next();
    sawStep *= shorten;
    pulseStep *= shorten;
    // ApplyEdge at the sample after the committed ones.
    const int64_t at = osc.current;
    osc.syncMark[l] = at & Oscillator::kRingMask;
    const int64_t past = Round(static_cast<double>(p) * (0.5 - phase)) - (rising ? p : 0);
    phase += sawStep;
    osc.pulseLevel[l] += static_cast<float>(pulseStep);
    osc.edgePending[l] = 0;
    osc.edgeCounter[l] = 0;
    osc.state[l] = rising ? 1 : 0;
    phase = Steps<false>(phase, osc.increment[l], stepBack);
    osc.position[l] = past - stepBack * d;
    osc.phase[l] = static_cast<float>(phase);
    TakeWaitingValues(osc, l, rising ? 1 : 0);
    // Stepped back to the sample the edge's own one follows, then past it.
    osc.current = at - stepBack + 1;
    osc.previous = osc.current - 1;
    osc.chunkCounter += 1 - stepBack;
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
double StepsPerUnit(const Oscillator& osc, int64_t l)
{
    return static_cast<double>(osc.periodSubSamples[l]) * static_cast<double>(osc.inverseSubSamples);
}

[[gnu::always_inline]] inline double StepDown(double x, double increment, int64_t count)
{
    return Steps<true>(x, increment, count);
}

// The sure steps of a run (see StepsAbove), from sample `n` up to `stop`:
// the phase steps alone, each stored in `phases` where the saw's ring reads
// them. Returns the sample after the last one taken.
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
        x = StepDown(x, increment, sure - n);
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
int64_t RunQuiet(Oscillator& osc, int64_t l, FmHold& hold, bool widthGlides)
{
    const int64_t g = osc.blep.lateEdge;
    const bool edgesWithin = osc.sineUsed == 0;
    const bool plain = PlainValues(osc, l);
    const bool modulated = plain && !widthGlides && osc.mixStatic == 0;
    double phases[kHistoryLength + kBlockLength + 1];
    int64_t done = 0;
    for (;;) {
        const double increment = osc.increment[l];
        const double threshold = osc.state[l] != 0 ? osc.highThreshold[l] : osc.lowThreshold[l];
        // A phase above the threshold is then also above the runaway bound.
        if (!(threshold >= -100.0))
            return done;
        // Found again after an edge: the samples it stepped back to may lie
        // before the run's first.
        const int64_t counter = osc.chunkCounter;
        double phase = osc.phase[l];
        int64_t n = 0;
        // (Once the mix holds to the chunk's end, as the unmodulated run.)
        if (modulated && osc.edgePending[l] == 0 && hold.steadyFrom > counter) {
            // Each sample where the mix moves takes its frequency step
            // first, as the general path does; the run goes to the chunk's
            // end unless a step leaves it (the sync switched on, a threshold
            // out of bounds: the general path takes that sample, its step done).
            const int64_t end = std::min<int64_t>(osc.blockLength - counter, std::size(phases));
            double stepIncrement = increment;
            double stepThreshold = threshold;
            bool crossed = false;
            float held = hold.held;
            // Sample by sample: where the mix moved, the frequency step
            // first; then the phase's step, watched against the threshold.
            const float* mix = hold.mix;
            const int64_t lastAt = osc.blockLength - 1;
            while (n < end) {
                const int64_t at = std::clamp<int64_t>(counter + n, -kHistoryLength, lastAt);
                if (!(mix[at] == held)) {
                    StepPlainFrequency(osc, l, mix, counter + n);
                    held = mix[at];
                    stepIncrement = osc.increment[l];
                    stepThreshold = osc.state[l] != 0 ? osc.highThreshold[l] : osc.lowThreshold[l];
                    if (osc.syncMode[l] == 1 || !(stepThreshold >= -100.0))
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
                    CommitRamp(osc, l, phases, n + g, phases[n + g - 1]);
                    osc.edgePending[l] = 1;
                    for (int64_t k = 1; k <= g; ++k) {
                        const int64_t at = osc.chunkCounter - g + k; // the crossing lies g before
                        const float m = hold.mix[std::clamp<int64_t>(at, -kHistoryLength, osc.blockLength - 1)];
                        if (!(m == held)) {
                            StepPlainFrequency(osc, l, hold.mix, at);
                            held = m;
                        }
                    }
                    hold.held = held;
                    ActOnLateEdge(osc, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
            if (n > 0)
                CommitRamp(osc, l, phases, n, phase);
            return done + n;
        }
        const int64_t limit = HoldLimit(osc, hold);
        const int64_t most = std::min<int64_t>(limit - counter, std::size(phases));
        if (osc.edgePending[l] == 1) {
            // A natural edge waits to be acted on: its late samples are the
            // ramp, counted, with no threshold to watch; a runaway phase stops
            // the run before its sample.
            const int64_t waiting = std::min(most, g - osc.edgeCounter[l]);
            for (; n < waiting; ++n) {
                const double next = phase - increment;
                if (next < -100.0)
                    break;
                phase = next;
                phases[n] = next;
            }
            osc.edgeCounter[l] += n;
            const double late = phase - increment;
            if (edgesWithin && osc.edgeCounter[l] == g && n < most && !(late < -100.0)) {
                CommitRamp(osc, l, phases, n, phase);
                ActOnLateEdge(osc, l, late);
                done += n + 1;
                continue;
            }
        } else if (widthGlides) {
            const float widthTarget = Oscillator::WidthTarget(osc, l);
            const float smoothing = osc.smoothing10;
            float smoothed = osc.smoothedWidth[l];
            bool crossed = false;
            float glided = smoothed;
            // The steps that certainly neither settle nor reach the
            // threshold need no test. A glide step closes the fraction
            // `smoothing` of the distance to within a float's rounding (below
            // 1e-7), so k steps leave more than distance x (1 - k x smoothing)
            // less 1e-5: kept above 0.0011, the width stays out of the
            // settling bound (0.001).
            const double distance = std::fabs(widthTarget - smoothed);
            const double room = StepsAbove(phase, threshold, StepsPerUnit(osc, l));
            if (distance > 0.0011 && smoothing > 0.0f && osc.restart[l] == 0 && room > 0.0) {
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
                if (Oscillator::WidthSettles(osc, l, widthTarget, glided))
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
                    settles = Oscillator::WidthSettles(osc, l, widthTarget, late);
                }
                double ahead = phase - increment;
                phases[n] = ahead;
                if (!settles && !(ahead < -100.0) && LateSteps(ahead, increment, phases + n + 1, g - 1)) {
                    CommitRamp(osc, l, phases, n + g, phases[n + g - 1]);
                    osc.smoothedWidth[l] = late;
                    osc.syncMode[l] = osc.requestedSync[l];
                    osc.widthChanged[l] = glided != osc.width[l] ? 1 : 0;
                    ActOnLateEdge(osc, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
            if (n == 0)
                return done;
            osc.smoothedWidth[l] = smoothed;
            osc.syncMode[l] = osc.requestedSync[l];
            osc.widthChanged[l] = smoothed != osc.width[l] ? 1 : 0;
        } else {
            const double room = StepsAbove(phase, threshold, StepsPerUnit(osc, l));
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
                    CommitRamp(osc, l, phases, n + g, phases[n + g - 1]);
                    ActOnLateEdge(osc, l, ahead);
                    done += n + g + 1;
                    continue;
                }
            }
        }
        if (n > 0)
            CommitRamp(osc, l, phases, n, phase);
        done += n;
        // Where the FM mix moves within the chunk, outside a glide: the
        // frequency step the general path takes there, and the run goes on
        // (unless the step switched the sync on).
        if (widthGlides || n < most || limit >= osc.blockLength || most < limit - counter)
            return done;
        if (plain)
            StepPlainFrequency(osc, l, hold.mix, osc.chunkCounter);
        else
            Oscillator::StepFrequency(osc, l);
        hold.held = hold.mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
        if (osc.syncMode[l] == 1)
            return done;
    }
}

// A chunk's start: the ring position, the drift's step and the jitter's bounds.
[[gnu::always_inline]] inline void BeginChunk(Oscillator& osc, int64_t l)
{
    osc.current = osc.writePosition[l];
    osc.previous = osc.current - 1;
    osc.chunkCounter = 0;

    osc.driftChaos.state = BoundChaos(osc.driftChaos.Next(), 1e-12);
    osc.drift += static_cast<float>((1.0 - 2.0 * osc.driftChaos.state) - osc.drift) * osc.driftSmoothing;
    // The drift scales the renderer's frequency for this chunk; the stored
    // base frequency itself is left alone, so the drift does not compound.
    osc.driftFactor[l] = 1.0f + osc.drift * osc.driftDepth;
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

void RenderChunk(Oscillator& osc, int64_t l)
{
    float* lfTriangle = RingOf(osc.lfTriangleRing, l);
    float* sine = RingOf(osc.sineRing, l);

    BeginChunk(osc, l);
    MixInputs(osc, l);
    Oscillator::RecomputeVoice(osc, l);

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
        const bool widthGlides = changing && !widthSettled && frequencyStepped && osc.requestedSync[l] != 1;
        if (osc.quietRuns != 0
            && (((controlsRest || widthGlides) && CanRunQuiet(osc, l)) || (controlsRest && CanRunPending(osc, l)))) {
            FmHold hold{mix, lastFm, steadyFrom};
            const int64_t done = RunQuiet(osc, l, hold, !controlsRest);
            lastFm = hold.held;
            if (done > 0 || osc.chunkCounter >= osc.blockLength)
                continue;
        }
        if (changing) {
            if (!widthSettled)
                widthSettled = Oscillator::StepWidth(osc, l);
            frequencyStepped = true; // each branch below steps unless it skips a repeat
            if (osc.mixStatic != 0) {
                Oscillator::StepFrequency(osc, l);
                changing = !widthSettled;
            } else {
                const float m = mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
                const bool edgeWaits = osc.edgePending[l] != 0;
                if (!(widthSettled && m == lastFm && (edgeWaits || idleStepDone))) {
                    Oscillator::StepFrequency(osc, l);
                    idleStepDone = idleStepDone || (widthSettled && !edgeWaits);
                    lastFm = m;
                }
            }
        }
        if (osc.phaseUsed != 0) {
            EdgeLogic(osc, l);
            AddNaiveSample(osc, l);
        }
        const int64_t r = osc.current & Oscillator::kRingMask;
        if (osc.lowFrequencyMode != 0 && osc.triangleUsed != 0) {
            osc.lfTriangle[l] += osc.state[l] != 0 ? osc.riseStep[l] : -osc.fallStep[l];
            lfTriangle[r] = osc.lfTriangle[l];
        }
        if (osc.sineUsed != 0 && (osc.syncMark[l] < 0 || osc.syncMark[l] == r)) {
            sine[r] = NextSine(osc, osc.sinePhase[l], osc.sineIncrement[l]);
            if (osc.syncMark[l] == r)
                osc.syncMark[l] = -1;
        }
        ++osc.current;
        ++osc.previous;
        ++osc.chunkCounter;
    }
    osc.writePosition[l] = osc.current & Oscillator::kRingMask;
}

// `count` steps of the phase from `phase`, each watched against the
// runaway bound (false when one passes it: the general path resets there).
// `steps` as for StepsAbove: where no step can pass the bound, they are
// taken without the watch.
bool BoundedSteps(double& phase, double increment, int64_t count, double steps)
{
    if (StepsAbove(phase, -100.0, steps) >= static_cast<double>(count)) {
        phase = StepDown(phase, increment, count);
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
void Advance(Oscillator& osc, int64_t l, int64_t n, double phase)
{
    osc.phase[l] = phase;
    osc.position[l] += n * osc.blep.subSamples;
    osc.current += n;
    osc.previous = osc.current - 1;
    osc.chunkCounter += n;
}

// A resting chunk's samples from its chunk counter on, each as EdgeLogic
// takes it: the steps above the threshold counted in locals; a natural edge
// whose late samples and own sample fall inside the chunk acted on where the
// general path acts on it (as a quiet run does); anything else (an edge
// across the chunk's end, a runaway phase) through EdgeLogic.
void RestSamples(Oscillator& osc, int64_t l)
{
    const int64_t g = osc.blep.lateEdge;
    const int64_t end = osc.blockLength;
    while (osc.chunkCounter < end) {
        const int64_t left = end - osc.chunkCounter;
        const double increment = osc.increment[l];
        double phase = osc.phase[l];
        int64_t n = 0;
        int64_t before = -1; // with an edge to act on: the samples before the edge's own
        if (osc.edgePending[l] == 0) {
            // Above the threshold (itself above the runaway bound) nothing happens but the step.
            const double threshold = osc.state[l] != 0 ? osc.highThreshold[l] : osc.lowThreshold[l];
            if (threshold >= -100.0) {
                n = SureSteps(phase, increment, StepsAbove(phase, threshold, StepsPerUnit(osc, l)), nullptr, 0, left,
                              false);
                for (; n < left && phase - increment > threshold; ++n)
                    phase -= increment;
                // Sample n crosses: it and its g - 1 late samples count up from 0 to g.
                if (n < left && n + g < left && g > 0 && osc.edgeCounter[l] == 0)
                    before = n + g;
            }
        } else if (osc.edgeCounter[l] <= g && g - osc.edgeCounter[l] < left) {
            before = g - osc.edgeCounter[l];
        } else {
            // The late samples run past the chunk's end: they step and count.
            const int64_t waiting = std::min(left, g - osc.edgeCounter[l]);
            for (; n < waiting && !(phase - increment < -100.0); ++n)
                phase -= increment;
            osc.edgeCounter[l] += n;
        }
        if (before >= 0) {
            double ahead = phase;
            if (BoundedSteps(ahead, increment, before - n + 1, StepsPerUnit(osc, l))) {
                Advance(osc, l, before, phase);
                ActOnRestingEdge(osc, l, ahead);
                continue;
            }
        }
        Advance(osc, l, n, phase);
        if (osc.chunkCounter >= end)
            break;
        // The crossing, the edge, a runaway phase: as the general path.
        EdgeLogic(osc, l);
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
void RestVoice(Oscillator& osc, int64_t l)
{
    // The flags SetVoiceFlags makes for a plain voice, no ring written.
    osc.sineUsed = osc.triangleUsed = osc.pulseRingUsed = 0;
    osc.sawWritten = osc.pulseWritten = osc.positionsWritten = 0;
    osc.phaseUsed = 1;
    static_assert(Oscillator::kPhaseUses == 1 << 1, "UsesOf with the phase flag alone");
    const float fmFactor = osc.restInputs[l].fmFactor;
    // RenderVoice leaves the ring less than the look-ahead ahead: one chunk at least.
    do {
        BeginChunk(osc, l);
        // RecomputeVoice (no restart, outside the low-frequency mode).
        if (!Oscillator::KeyHolds(osc, osc.recomputed[l], osc.frequency[l], osc.period[l], osc.width[l],
                Oscillator::kPhaseUses))
            Oscillator::RemakeVoice(osc, l);
        // StepFrequency under a static mix, for plain values (a factor of 1
        // where it takes none: the same frequency).
        SetPlainFrequency<true>(osc, l, osc.baseFrequency[l] * osc.driftFactor[l] * fmFactor);
        RestSamples(osc, l);
        osc.writePosition[l] = osc.current & Oscillator::kRingMask;
    } while (((osc.writePosition[l] - osc.readPosition) & Oscillator::kRingMask) < Oscillator::kLookAhead);
}

// Whether a phase-only voice's block may take the resting path, its inputs
// mixed once for the rest: plain values (saw and pulse only, no sync, no
// low-frequency mode, no restart), the quiet runs on, and the width settled
// at its target (its glide step then leaves it there).
bool RestsPlainly(Oscillator& osc, int64_t l)
{
    // (Or-ed: one test for the fields that must all be 0.)
    const int64_t unplain = osc.restart[l] | osc.lowFrequencyMode | osc.sineCount[l] | osc.triangleCount[l]
        | osc.syncCount[l] | osc.syncMode[l] | osc.requestedSync[l];
    if (!(unplain == 0 && osc.quietRuns != 0 && osc.edgePending[l] != 2))
        return false;
    Oscillator::RestInputs& inputs = osc.restInputs[l];
    if (inputs.mixed == 0) {
        MixInputs(osc, l);
        const float m = osc.mixBuffer[kHistoryLength];
        inputs.fmFactor = !(m == 0.0f) ? Oscillator::ExponentialFactor(osc.exp4, m) : 1.0f;
        inputs.mixed = 1;
    }
    return VectorOps::SameBits(osc.smoothedWidth[l], Oscillator::WidthTarget(osc, l));
}

void OutputVoice(Oscillator& osc, int64_t l)
{
    const int64_t n = osc.blockLength;
    const int64_t read = osc.readPosition;
    const int64_t behind = read - Oscillator::kLookAhead;
    float* pulse = RingOf(osc.pulseRing, l);
    bool pulseRead = false;
    if (osc.pulseCount[l] != 0) {
        JackRecord& jack = osc.pulseJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, pulse, read, n, 1.0f);
        pulseRead = true;
    }
    if (osc.sawCount[l] != 0) {
        float* saw = RingOf(osc.sawRing, l);
        JackRecord& jack = osc.sawJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, saw, read, n, osc.invertSaw != 0.0f ? 1.0f : -1.0f);
        ZeroRing(saw, behind, n);
    }
    if (osc.sineCount[l] != 0) {
        float* sine = RingOf(osc.sineRing, l);
        JackRecord& jack = osc.sineJack[l];
        jack.ShiftHistory();
        CopyFromRing(jack.samples, sine, read, n, 1.0f);
        ZeroRing(sine, behind, n);
    }
    if (osc.triangleCount[l] != 0) {
        JackRecord& jack = osc.triangleJack[l];
        jack.ShiftHistory();
        float gain = osc.triangleGain[l];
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
            const float target = osc.gainTarget[l];
            const float lowPassCoefficient = osc.lowPassCoefficient[l];
            const float dcCoefficient = osc.dcCoefficient[l];
            float lowPass = osc.triangleLowPass[l];
            float dc = osc.triangleDc[l];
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
            osc.triangleLowPass[l] = lowPass;
            osc.triangleDc[l] = dc;
        }
        osc.triangleGain[l] = gain;
        pulseRead = true;
    }
    if (osc.syncCount[l] != 0) {
        JackRecord& jack = osc.syncJack[l];
        jack.frequency = osc.frequency[l];
        jack.period = osc.period[l];
        int64_t* buffer = jack.positions;
        std::copy(buffer + n - kHistoryLength, buffer + n, buffer - kHistoryLength);
        const int64_t* positions = RingOf(osc.positionRing, l);
        for (int64_t k = 0; k < n; ++k)
            buffer[k] = positions[(read + k) & Oscillator::kRingMask];
    }
    if (pulseRead)
        ZeroRing(pulse, behind, n);
}

// A voice's block through the general path (its outputs too, unless it
// moves its phase only).
[[gnu::noinline]] void RenderChunks(Oscillator& osc, int64_t l, bool phaseOnly)
{
    SetVoiceFlags(osc, l);
    if (phaseOnly)
        osc.sawWritten = osc.pulseWritten = osc.positionsWritten = osc.pulseRingUsed = 0;
    while (((osc.writePosition[l] - osc.readPosition) & Oscillator::kRingMask) < Oscillator::kLookAhead)
        RenderChunk(osc, l);
    if (!phaseOnly)
        OutputVoice(osc, l);
}

void RenderVoice(Oscillator& osc, int64_t l)
{
    const int64_t ahead = (osc.writePosition[l] - osc.readPosition) & Oscillator::kRingMask;
    // A restarted voice, or one whose ring fell out of step while it was
    // silent, renders afresh from the read position.
    if (osc.restart[l] != 0 || ahead >= Oscillator::kLookAhead)
        osc.writePosition[l] = osc.readPosition;
    const bool phaseOnly = osc.phaseOnly[l] != 0;
    if (phaseOnly && RestsPlainly(osc, l)) {
        RestVoice(osc, l);
        return;
    }
    RenderChunks(osc, l, phaseOnly);
}

// A block of an oscillator in use: in voice order, the voices with something
// to do (a voice's block changes no other voice's bit). Out of line: an
// oscillator not in use returns from Process at once.
[[gnu::noinline]] void ProcessVoices(Oscillator& osc)
{
    const uint64_t voices = (uint64_t{1} << osc.voiceCount) - 1;
    for (uint64_t visit = osc.visited & voices; visit != 0; visit &= visit - 1) {
        const int64_t l = __builtin_ctzll(visit);
        if (osc.voiceState[l] == kVoiceActive && InUse(osc, l))
            RenderVoice(osc, l);
        else if (osc.clearPending[l] != 0)
            ClearVoice(osc, l);
    }
    osc.readPosition = (osc.readPosition + osc.blockLength) & Oscillator::kRingMask;
}

// Each field a voice's block moves, with its kept copy: f(live, kept).
template <class O, class K, class F>
void ForVoiceState(O& osc, int64_t l, K& kept, F f)
{
    f(osc.syncPhase[l], kept.syncPhase);
    f(osc.phase[l], kept.phase);
    f(osc.increment[l], kept.increment);
    f(osc.periodWidth[l], kept.periodWidth);
    f(osc.lowThreshold[l], kept.lowThreshold);
    f(osc.highThreshold[l], kept.highThreshold);
    f(osc.writePosition[l], kept.writePosition);
    f(osc.position[l], kept.position);
    f(osc.periodSubSamples[l], kept.periodSubSamples);
    f(osc.periodResolution[l], kept.periodResolution);
    f(osc.highSubSamples[l], kept.highSubSamples);
    f(osc.state[l], kept.state);
    f(osc.restart[l], kept.restart);
    f(osc.clearPending[l], kept.clearPending);
    f(osc.edgeCounter[l], kept.edgeCounter);
    f(osc.edgePending[l], kept.edgePending);
    f(osc.widthChanged[l], kept.widthChanged);
    f(osc.frequencyChanged[l], kept.frequencyChanged);
    f(osc.syncMode[l], kept.syncMode);
    f(osc.syncMark[l], kept.syncMark);
    f(osc.frequency[l], kept.frequency);
    f(osc.period[l], kept.period);
    f(osc.width[l], kept.width);
    f(osc.pulseLevel[l], kept.pulseLevel);
    f(osc.driftFactor[l], kept.driftFactor);
    f(osc.smoothedWidth[l], kept.smoothedWidth);
    f(osc.sinePhase[l], kept.sinePhase);
    f(osc.sineIncrement[l], kept.sineIncrement);
    f(osc.recomputed[l].frequency, kept.recomputed.frequency);
    f(osc.recomputed[l].period, kept.recomputed.period);
    f(osc.recomputed[l].width, kept.recomputed.width);
    f(osc.recomputed[l].sampleRate, kept.recomputed.sampleRate);
    f(osc.recomputed[l].subSamples, kept.recomputed.subSamples);
    f(osc.recomputed[l].sineTableSize, kept.recomputed.sineTableSize);
    f(osc.recomputed[l].uses, kept.recomputed.uses);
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
    f(osc.baseFrequency[l], kept.baseFrequency);
    f(osc.baseWidth[l], kept.baseWidth);
    f(osc.invertSaw, kept.invertSaw);
    f(osc.driftSmoothing, kept.driftSmoothing);
    f(osc.driftDepth, kept.driftDepth);
    f(osc.requestedSync[l], kept.requestedSync);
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
    osc.sawRing = std::make_unique<float[]>(ringEntries);
    osc.pulseRing = std::make_unique<float[]>(ringEntries);
    osc.lfTriangleRing = std::make_unique<float[]>(ringEntries);
    osc.sineRing = std::make_unique<float[]>(ringEntries);
    osc.positionRing = std::make_unique<int64_t[]>(ringEntries);
    std::fill_n(osc.positionRing.get(), ringEntries, kNoEdge);
    osc.waveBuffers = std::make_unique<float[]>(static_cast<size_t>(kWaveKinds * kMaxVoices * kBufferLength));
    osc.syncSamples = std::make_unique<float[]>(static_cast<size_t>(kMaxVoices * kBufferLength));
    osc.positionBuffers = std::make_unique<int64_t[]>(static_cast<size_t>(kMaxVoices * kBufferLength));
    std::fill_n(osc.positionBuffers.get(), kMaxVoices * kBufferLength, kNoEdge);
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

        osc.writePosition[l] = 0;
        osc.frequency[l] = osc.period[l] = 1.0f;
        osc.width[l] = osc.smoothedWidth[l] = osc.baseWidth[l] = 0.1f;
        osc.phase[l] = 0.0;
        osc.pulseLevel[l] = -0.5f;
        osc.restart[l] = 1;
        osc.baseFrequency[l] = 1.0f;
        osc.driftFactor[l] = 1.0f;
        osc.syncMark[l] = -1;
        osc.voiceState[l] = kVoiceIdle;
        osc.dcCoefficient[l] = 0.99f;
        osc.sineIncrement[l] = 2048.0f;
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
            osc.voiceState[l] = kVoiceIdle;
            NoteVisit(osc, l);
        }
        osc.voiceCount = count;
        break;
    }
    case kUpdateVoice: {
        const int64_t l = ClampVoice(osc, control.voice);
        osc.baseFrequency[l] = control.frequency;
        osc.baseWidth[l] = control.width;
        osc.requestedSync[l] = control.syncMode;
        const int64_t isStatic = control.lowFrequencyJacks == 1 ? 1 : 0;
        osc.sawJack[l].staticFlag = osc.pulseJack[l].staticFlag = isStatic;
        osc.triangleJack[l].staticFlag = osc.sineJack[l].staticFlag = isStatic;
        break;
    }
    case kUpdateVoiceState: {
        const int64_t l = ClampVoice(osc, control.voice);
        osc.voiceState[l] = control.voiceState;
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
            std::fill_n(osc.triangleGain, kMaxVoices, 0.0f);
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
    JackRecord* jack = nullptr;
    // A ring that no output read may hold anything: the output that takes
    // it again starts from a clear one.
    const bool pulseRingWasUsed = osc.pulseCount[l] != 0 || osc.triangleCount[l] != 0;
    switch (kind) {
    case kSaw:
        if (osc.sawCount[l]++ == 0)
            std::fill_n(RingOf(osc.sawRing, l), kRingSize, 0.0f);
        jack = &osc.sawJack[l];
        break;
    case kPulse:
        if (!pulseRingWasUsed)
            std::fill_n(RingOf(osc.pulseRing, l), kRingSize, 0.0f);
        ++osc.pulseCount[l];
        jack = &osc.pulseJack[l];
        break;
    case kTriangle:
        if (!pulseRingWasUsed)
            std::fill_n(RingOf(osc.pulseRing, l), kRingSize, 0.0f);
        ++osc.triangleCount[l];
        jack = &osc.triangleJack[l];
        break;
    case kSine:
        ++osc.sineCount[l];
        jack = &osc.sineJack[l];
        break;
    case kSync:
        if (osc.syncCount[l]++ == 0)
            std::fill_n(RingOf(osc.positionRing, l), kRingSize, kNoEdge);
        jack = &osc.syncJack[l];
        break;
    default:
        return nullptr;
    }
    ++osc.connections;
    osc.active = 1;
    osc.needsClear = 1;
    osc.restart[l] = 1;
    SetVoiceFlags(osc, l);
    StepControls(osc, l);
    RecomputeVoice(osc, l);
    return jack;
}

void Oscillator::ReleaseOutput(Oscillator& osc, int64_t kind, int64_t voice)
{
    const int64_t l = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    auto release = [](int64_t& count) { count = count > 0 ? count - 1 : 0; };
    switch (kind) {
    case kSaw:
        release(osc.sawCount[l]);
        break;
    case kPulse:
        release(osc.pulseCount[l]);
        break;
    case kTriangle:
        release(osc.triangleCount[l]);
        break;
    case kSine:
        release(osc.sineCount[l]);
        break;
    case kSync:
        release(osc.syncCount[l]);
        if (osc.syncCount[l] == 0)
            std::fill_n(PositionBuffer(osc, l), kBufferLength, kNoEdge);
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
    if (osc.edgePending[l] == 2) {
        osc.edgePending[l] = 0;
        osc.edgeCounter[l] = 0;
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

void Oscillator::ProcessVoice(Oscillator& osc, int64_t l)
{
    if (osc.active != 0 && osc.voiceState[l] == kVoiceActive && InUse(osc, l))
        RenderVoice(osc, l);
    osc.readPosition = (osc.readPosition + osc.blockLength) & kRingMask;
}

void Oscillator::SetPhaseOnly(Oscillator& osc, int64_t l, bool on)
{
    osc.phaseOnly[l] = on ? 1 : 0;
    osc.restInputs[l] = RestInputs{};
}

bool Oscillator::PlainVoice(const Oscillator& osc, int64_t l)
{
    const JackRecord* sources[kFmInputs + 1];
    Oscillator::HeldSources(osc, l, sources);
    for (const JackRecord* in : sources)
        if (in != nullptr && !in->HoldsOneValue())
            return false;
    return osc.sync[l] == nullptr && osc.syncMode[l] == 0 && osc.requestedSync[l] == 0 && osc.edgePending[l] != 2
        && osc.sineCount[l] == 0 && osc.triangleCount[l] == 0 && osc.syncCount[l] == 0 && osc.lowFrequencyMode == 0
        && osc.restart[l] == 0;
}

void Oscillator::KeepVoice(const Oscillator& osc, int64_t l, KeptVoice& kept)
{
    ForVoiceState(osc, l, kept, kKeep);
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

void Oscillator::RestoreVoice(Oscillator& osc, int64_t l, const KeptVoice& kept, bool clearRings)
{
    ForVoiceState(osc, l, kept, kPutBack);
    ForVoiceValues(osc, l, kept, kPutBack);
    NoteVisit(osc, l);
    if (clearRings) {
        std::fill_n(RingOf(osc.sawRing, l), kRingSize, 0.0f);
        std::fill_n(RingOf(osc.pulseRing, l), kRingSize, 0.0f);
        std::fill_n(RingOf(osc.positionRing, l), kRingSize, kNoEdge);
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

bool Oscillator::StepControls(Oscillator& osc, int64_t l)
{
    const bool settled = StepWidth(osc, l);
    StepFrequency(osc, l);
    return !settled || osc.mixStatic == 0;
}

bool Oscillator::StepWidth(Oscillator& osc, int64_t l)
{
    const float widthTarget = WidthTarget(osc, l);
    bool settled = false;
    float smoothed = osc.smoothedWidth[l] + (widthTarget - osc.smoothedWidth[l]) * osc.smoothing10;
    if (WidthSettles(osc, l, widthTarget, smoothed)) {
        smoothed = widthTarget;
        settled = true;
    }
    osc.smoothedWidth[l] = smoothed;
    return settled;
}

void Oscillator::StepFrequency(Oscillator& osc, int64_t l)
{
    float f = osc.baseFrequency[l] * osc.driftFactor[l];
    const float* mix = osc.mixBuffer.get() + kHistoryLength;
    const float m = osc.mixStatic != 0
        ? mix[0]
        : mix[std::clamp<int64_t>(osc.chunkCounter, -kHistoryLength, osc.blockLength - 1)];
    if (!(osc.mixStatic != 0 && m == 0.0f))
        f *= ExponentialFactor(osc.exp4, m);
    f = f > kMinimumFrequency ? f : kMinimumFrequency; // also catches NaN
    f = std::min(f, kMaximumFrequency);
    const bool changedNow = f != osc.frequency[l];
    if (changedNow) {
        osc.frequency[l] = f;
        osc.frequencyChanged[l] = 1;
    }
    if (osc.edgePending[l] == 0) {
        osc.syncMode[l] = osc.requestedSync[l];
        osc.widthChanged[l] = osc.smoothedWidth[l] != osc.width[l] ? 1 : 0;
        if (changedNow) {
            osc.frequencyChanged[l] = 0;
            osc.period[l] = 1.0f / f;
            if (osc.restart[l] != 0) {
                osc.width[l] = osc.smoothedWidth[l];
                osc.widthChanged[l] = 0;
            }
            RecomputeVoice(osc, l);
        }
    }
}

void Oscillator::RemakeVoice(Oscillator& osc, int64_t l)
{
    osc.recomputed[l] = RecomputeKey{osc.frequency[l], osc.period[l], osc.width[l], osc.sampleRate,
        osc.blep.subSamples, osc.sineTableSize, UsesOf(osc)};
    const double f = osc.frequency[l];
    const double fs = osc.sampleRate;
    const int64_t d = osc.blep.subSamples;
    const double w = osc.width[l];
    if (osc.triangleUsed != 0) {
        osc.gainTarget[l] = static_cast<float>(4.0 * std::exp2(1.292481250360578 - 2.584962500721156 * w));
        osc.dcCoefficient[l] = static_cast<float>(std::pow(10.0, f * 0.015625 * osc.gainStep * osc.gainTarget[l]));
    }
    if (osc.phaseUsed != 0) {
        const int64_t p = std::max<int64_t>(Round(static_cast<double>(osc.period[l]) * fs * static_cast<double>(d)), 1);
        // Period, steps and thresholds follow from the whole sub-sample
        // period, the width and the sub-samples per sample: the divisions are redone only when
        // one of them moved (a small frequency change often keeps the period).
        if (p != osc.periodSubSamples[l] || d != osc.periodResolution[l]
            || !VectorOps::SameBits(w, osc.periodWidth[l])) {
            osc.periodSubSamples[l] = p;
            osc.periodResolution[l] = d;
            osc.periodWidth[l] = w;
            osc.highSubSamples[l] = Round(static_cast<double>(p) * w);
            SetSteps(osc, l, d, p, osc.highSubSamples[l]);
        }
        if (osc.triangleUsed != 0) {
            const double c = f * 0.5 / fs - 1.0;
            osc.lowPassCoefficient[l] = static_cast<float>(c * c);
        }
    }
    if (osc.sineUsed != 0)
        osc.sineIncrement[l] = static_cast<float>(static_cast<double>(osc.sineTableSize) * f / fs);
    const int64_t p = osc.periodSubSamples[l];
    const int64_t h = osc.highSubSamples[l];
    if (osc.lowFrequencyMode != 0) {
        const float fd = static_cast<float>(d);
        osc.riseStep[l] = h != 0 ? fd / static_cast<float>(h) : 0.0f;
        osc.fallStep[l] = h != 0 ? fd / static_cast<float>(p - h) : fd / static_cast<float>(std::max<int64_t>(p, 1));
        // Where the cycle stands, from the phase (the same as the sub-samples
        // since the last edge once an edge has been seen; before that, after a
        // restart at another frequency, the position would overshoot).
        const double since = std::max(0.5 - osc.phase[l], 0.0) * static_cast<double>(p);
        const double value = osc.state[l] != 0 ? since * osc.riseStep[l] / fd - 0.5
                                               : 0.5 - osc.fallStep[l] * (since - static_cast<double>(h)) / fd;
        osc.lfTriangle[l] = static_cast<float>(std::clamp(value, -0.5, 0.5));
    }
    if (osc.restart[l] != 0) {
        osc.clearPending[l] = 1;
        NoteVisit(osc, l);
        osc.restart[l] = 0;
        double x = osc.startPhase.Next();
        if (x == 0.0)
            x = 1e-6;
        else if (x == 1.0)
            x = 0.999999;
        osc.startPhase.state = x;
        osc.phase[l] = 0.5 - x;
        osc.state[l] = osc.phase[l] >= osc.highThreshold[l] ? 1 : 0;
        osc.pulseLevel[l] = osc.state[l] != 0 ? 0.5f : -0.5f;
        osc.sinePhase[l] = 0.0f;
        osc.syncMark[l] = -1;
        if (osc.phaseUsed != 0) {
            const int64_t length = osc.lowFrequencyMode != 0 && w != 0.0 ? p - h : p;
            osc.position[l] = Round(x * static_cast<double>(length));
        }
    }
}

} // namespace Ondrel::Processor
