#include "modules/filters/Filter.h"
#include "modules/oscillators/KeptPairsSameBits.h"
#include "modules/patching/VectorOps.h"
#include "modules/patching/VoiceLanes.h"
#include "memory/CachePrefetch.h"

#include <algorithm>
#include <emmintrin.h>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace Ondrel::Processor {

namespace {

constexpr int64_t kTableSize = 8192;
constexpr float kMinimumCutoff = 30.0f;

float Coefficient(double seconds, double sampleRate) { return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sampleRate))); }

// Takes the engine's table, or builds an own copy when the record has none.
LookupTable TakeTable(const LookupTable& given, std::unique_ptr<float[]>& own, double (*function)(double),
    float minimum, float maximum)
{
    if (given.entries != nullptr)
        return given;
    own = std::make_unique<float[]>(kTableSize + 1);
    const double step = (static_cast<double>(maximum) - minimum) / kTableSize;
    for (int64_t i = 0; i < kTableSize; ++i)
        own[static_cast<size_t>(i)] = static_cast<float>(function(minimum + step * static_cast<double>(i)));
    own[kTableSize] = own[kTableSize - 1];
    LookupTable table = LookupTable::Describe(own.get(), kTableSize, minimum, maximum);
    table.owned = 1;
    return table;
}

double Exp9(double x) { return std::exp2(9.0 * x); }

template <typename T, size_t N>
void Fill(T (&array)[N], T value)
{
    std::fill(array, array + N, value);
}

// The four-lane vectors exist only inside the AVX function, where these
// helpers are inlined: no AVX value crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

// The per-sample two-pole path also runs for several voices side by side,
// one voice per vector lane (GCC vector extensions): each lane does the
// scalar path's operations in the same order, so each voice's result is the
// same bit for bit. These helpers serve both, a double or a vector of them.
template <typename D>
[[gnu::always_inline]] inline D Splat(double x)
{
    if constexpr (std::is_same_v<D, double>) {
        return x;
    } else {
        D d = {};
        for (size_t lane = 0; lane < sizeof(D) / sizeof(double); ++lane)
            d[lane] = x;
        return d;
    }
}

// std::max's and std::min's choices (NaN included), lane by lane.
template <typename D>
[[gnu::always_inline]] inline D MaxOf(D a, D b)
{
    return a < b ? b : a;
}

template <typename D>
[[gnu::always_inline]] inline D MinOf(D a, D b)
{
    return b < a ? b : a;
}

template <typename D>
[[gnu::always_inline]] inline D ClipCutoff(D cutoff, D ceiling)
{
    return MinOf(MaxOf(cutoff, Splat<D>(kMinimumCutoff)), ceiling);
}

// The sample rate's terms of the two-pole's bilinear transform.
struct TwoPoleScale {
    explicit TwoPoleScale(double fs) : k(2.0 * fs), k2(k * k), twoK2(2.0 * k2) {}
    double k, k2, twoK2;
};

// The two-pole's coefficients of type `kType` from the warped frequency `wa`
// and the resonance's reciprocal `inverseQ` (made once per block, not per
// sample). Written out per type: each numerator is the general
// (n2 k2 + n1 k + n0, 2 n0 - 2 n2 k2, n2 k2 - n1 k + n0) with the type's
// zero and unit terms taken out where that leaves the same bits.
template <int64_t kType, typename D>
[[gnu::always_inline]] inline void TwoPoleOfType(D* c, D wa, D inverseQ, D notch, const TwoPoleScale& s)
{
    const double k = s.k, k2 = s.k2;
    const D d0 = wa * wa;
    D damping = wa * inverseQ;
    if constexpr (kType == Filter::kNotch)
        damping = notch * wa * inverseQ;
    const D dampingK = damping * k;
    const D norm = 1.0 / (k2 + dampingK + d0);
    if constexpr (kType == Filter::kLowPass) {
        c[0] = d0 * norm;
        c[1] = (2.0 * d0) * norm;
        c[2] = d0 * norm;
    } else if constexpr (kType == Filter::kHighPass) {
        c[0] = k2 * norm;
        c[1] = (-s.twoK2) * norm;
        c[2] = k2 * norm;
    } else if constexpr (kType == Filter::kBandPass) {
        const D zero = Splat<D>(0.0);
        c[0] = (zero + dampingK + zero) * norm;
        c[1] = (zero - zero) * norm;
        c[2] = (zero - dampingK + zero) * norm;
    } else {
        static_assert(kType == Filter::kNotch);
        const D n0 = notch * wa * notch * wa;
        c[0] = (k2 + n0) * norm;
        c[1] = (2.0 * n0 - s.twoK2) * norm;
        c[2] = (k2 + n0) * norm;
    }
    c[3] = (2.0 * d0 - s.twoK2) * norm;
    c[4] = (k2 - dampingK + d0) * norm;
}

// The two-pole's coefficients of a type known at run time; false for a type
// with no known response (the caller keeps its previous coefficients).
template <typename D>
[[gnu::always_inline]] inline bool TwoPoleFromWarped(D* c, D wa, D inverseQ, D notch, int64_t type, double fs)
{
    const TwoPoleScale s(fs);
    switch (type) {
    case Filter::kLowPass: TwoPoleOfType<Filter::kLowPass>(c, wa, inverseQ, notch, s); return true;
    case Filter::kHighPass: TwoPoleOfType<Filter::kHighPass>(c, wa, inverseQ, notch, s); return true;
    case Filter::kBandPass: TwoPoleOfType<Filter::kBandPass>(c, wa, inverseQ, notch, s); return true;
    case Filter::kNotch: TwoPoleOfType<Filter::kNotch>(c, wa, inverseQ, notch, s); return true;
    default: return false;
    }
}

bool KnownTwoPoleType(int64_t type)
{
    return type == Filter::kLowPass || type == Filter::kHighPass || type == Filter::kBandPass || type == Filter::kNotch;
}

// The two-pole's coefficients (see Filter::ComputeTwoPole); inline, for the
// per-sample path that remakes them at every sample.
[[gnu::always_inline]] inline void TwoPoleCoefficients(
    const Filter& f, double* c, double cutoff, double inverseQ, double notch, int64_t type)
{
    const double t = f.tan.Read(static_cast<float>(cutoff * f.piOverRate));
    const double wa = 2.0 * M_PI * static_cast<float>(t * f.rateOverPi);
    TwoPoleFromWarped(c, wa, inverseQ, notch, type, f.sampleRate);
}

// Sums the connected audio inputs of a voice into the input buffer, behind
// the ten samples carried over from the previous block.
// fresh[i] = the inputs' shares added from zero in input order, limited:
// the sums, in their order, of a pass per input, made in one pass.
template <int64_t kCount, int64_t kKnown = 0>
void MixInputs(float* fresh, const float* const* sources, const float* amounts, int64_t n)
{
    if constexpr (kKnown != 0)
        n = kKnown; // (a loop the compiler lays out in full)
    using VectorOps::Float4;
    const float limit = Filter::kInputLimit;
    const Float4 high = {limit, limit, limit, limit};
    const Float4 low = -high;
    Float4 gains[kCount > 0 ? kCount : 1];
    for (int64_t k = 0; k < kCount; ++k)
        gains[k] = Float4{amounts[k], amounts[k], amounts[k], amounts[k]};
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Float4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
#pragma GCC unroll 8
        for (int64_t k = 0; k < kCount; ++k)
            sum = sum + VectorOps::Load(sources[k] + i) * gains[k];
        // minps(a, b) is a < b ? a : b and maxps(a, b) a > b ? a : b, NaN
        // passing through as b: the same choices as the scalar tail's, in
        // one instruction each (the compiler does not see that itself).
        sum = _mm_min_ps(high, sum); // sum > high ? high : sum
        sum = _mm_max_ps(low, sum);  // sum < low ? low : sum
        VectorOps::Store(fresh + i, sum);
    }
    if constexpr (kKnown % 4 != 0 || kKnown == 0) {
        for (; i < n; ++i) {
            float sum = 0.0f;
            for (int64_t k = 0; k < kCount; ++k)
                sum += sources[k][i] * amounts[k];
            fresh[i] = sum > limit ? limit : (sum < -limit ? -limit : sum);
        }
    }
}

void FillInput(Filter& f, int64_t voice)
{
    const int64_t n = f.blockLength;
    float* buffer = f.inputBuffers[voice].get();
    buffer[0] = buffer[n];
    // (A copy of known length, made in place: no call.)
    float carried[Filter::kInputDelay];
    __builtin_memcpy(carried, buffer + n + 1, sizeof(carried));
    __builtin_memcpy(buffer + 1, carried, sizeof(carried));
    float* fresh = buffer + 1 + Filter::kInputDelay;
    const float* sources[Filter::kAudioInputs];
    float amounts[Filter::kAudioInputs];
    int64_t count = 0;
    for (int64_t k = 0; k < Filter::kAudioInputs; ++k) {
        if (f.audioAmounts[k] == 0.0f)
            continue;
        const JackRecord* source = JackRecord::Source(f.audio[k], voice);
        if (source != nullptr && source->samples != nullptr) {
            sources[count] = source->samples;
            amounts[count++] = f.audioAmounts[k];
        }
    }
    static_assert(Filter::kAudioInputs == 5);
    if (count == 1 && n == kBlockLength) { // one input over the engine's block, the usual case
        MixInputs<1, kBlockLength>(fresh, sources, amounts, n);
        return;
    }
    switch (count) {
    case 0: MixInputs<0>(fresh, sources, amounts, n); break;
    case 1: MixInputs<1>(fresh, sources, amounts, n); break;
    case 2: MixInputs<2>(fresh, sources, amounts, n); break;
    case 3: MixInputs<3>(fresh, sources, amounts, n); break;
    case 4: MixInputs<4>(fresh, sources, amounts, n); break;
    default: MixInputs<5>(fresh, sources, amounts, n); break;
    }
}

void FillFm(Filter& f, int64_t voice)
{
    const int64_t n = f.blockLength;
    const JackRecord* sources[Filter::kFmInputs] = {};
    bool blockRate = true;
    const bool any = JackRecord::ActiveSources(f.fmInputs, f.fmAmounts, voice, sources, blockRate);
    float* fm = f.fm.get();
    f.fmHeld = 0;
    if (!any) {
        if (f.fmBufferUsed != 0) {
            std::fill(fm, fm + n, 0.0f);
            f.fmBufferUsed = 0;
        }
        f.fmBlockRate = 1;
        return;
    }
    f.fmBufferUsed = 1;
    f.fmBlockRate = blockRate ? 1 : 0;
    // A ladder voice's sources that each hold one value through the block (a
    // keyboard's pitch) give one FM value: the first sample's, made as the
    // others would be; the ladder then reads no other (StartLadder).
    bool held = !blockRate && f.path[voice] == Filter::kLadderPath;
    for (int64_t k = 0; k < Filter::kFmInputs && held; ++k)
        held = sources[k] == nullptr || VectorOps::AllSameBits(sources[k]->samples, n);
    f.fmHeld = held ? 1 : 0;
    const int64_t count = blockRate || held ? 1 : n;
    std::fill(fm, fm + count, 0.0f);
    for (int64_t k = 0; k < Filter::kFmInputs; ++k)
        if (sources[k] != nullptr)
            VectorOps::AddScaled(fm, sources[k]->samples, f.fmAmounts[k], count);
}

double AdvanceChaos(Filter& f)
{
    double x = 4.0 * f.chaosRate * f.chaos * (1.0 - f.chaos);
    if (!(x > 0.0))
        x = 0.000001;
    else if (!(x < 1.0))
        x = 0.999999;
    f.chaos = x;
    return x;
}

// A reset voice starts at its target cutoff, without glide; returns that
// cutoff with the block's first FM value applied.
double StartCutoff(Filter& f, int64_t v)
{
    f.driftedCutoff[v] = f.targetCutoff[v];
    const float fm = f.fm[0];
    return fm != 0.0f ? f.targetCutoff[v] * f.exp9.Read(fm) : f.targetCutoff[v];
}

// The start of a ladder voice's block: a reset, the kick that starts a
// self-oscillation, and the choice between the block-rate cutoff (the FM's
// first value close to the current cutoff: coefficients made once) and the
// per-sample glide, whose FM is kept in `heldFm` for the voice's group.
void StartLadder(Filter& f, int64_t v, bool reset, float* input, float* heldFm)
{
    const int64_t n = f.blockLength;
    float* fm = f.fm.get();
    Filter::Ladder& l = f.ladder[v];
    const double fs = f.sampleRate;
    const double maximum = f.maximumCutoff;
    if (reset) {
        const double cutoff = StartCutoff(f, v);
        f.modulatedCutoff[v] = static_cast<float>(cutoff);
        f.currentResonance[v] = f.targetResonance[v];
        f.ceilingFactor = 1.0f - f.currentResonance[v] / 64.0f;
        f.currentCutoff[v] = static_cast<float>(ClipCutoff(cutoff, maximum * f.ceilingFactor));
        std::fill(l.x, l.x + 4, 0.0);
        std::fill(l.y, l.y + 4, 0.0);
        f.lastType[v] = f.type[v];
        f.lastPath[v] = Filter::kLadderPath;
        Filter::ComputeLadder(f, l, f.currentCutoff[v]);
        f.peak[v] = 1.0f;
        f.limiterGain[v] = 1.0f;
        f.kickCounter[v] = f.currentResonance[v] > 3.99f
            ? static_cast<int64_t>(f.kickPeriod[v] * 3.0 * fs / static_cast<double>(n) + 0.1)
            : 0;
    }

    if (f.kickCounter[v] > 0) {
        for (int64_t i = 0; i < n; ++i)
            input[i] += static_cast<float>(2.0 * (2.0 * AdvanceChaos(f) - 1.0));
        --f.kickCounter[v];
    }

    const double k = f.currentResonance[v];
    const double ceiling = maximum * (1.0 - k / 64.0);
    const double drifted = f.driftedCutoff[v];
    bool perSample = true;
    if (f.fmBlockRate != 0) {
        const double cutoff = ClipCutoff(fm[0] != 0.0f ? drifted * f.exp9.Read(fm[0]) : drifted, ceiling);
        f.modulatedCutoff[v] = static_cast<float>(cutoff);
        const double current = f.currentCutoff[v];
        const double q = current / cutoff;
        const bool belowCeiling = current < ceiling;
        if ((belowCeiling && q >= 0.9756 && q <= 1.025) || (!belowCeiling && q >= 0.995 && q <= 1.005)) {
            perSample = false;
            f.currentCutoff[v] = static_cast<float>(cutoff);
            Filter::ComputeLadder(f, l, cutoff);
            if (f.targetResonance[v] < 3.5f) {
                f.peak[v] = 1.0f;
                f.limiterGain[v] = 1.0f;
            }
        } else {
            std::fill(fm + 1, fm + n, fm[0]);
        }
    }
    f.ladderPerSample[v] = perSample ? 1 : 0;
    f.ladderFmHeld[v] = perSample && f.fmHeld != 0 ? 1 : 0;
    if (f.ladderFmHeld[v] != 0)
        heldFm[0] = fm[0];
    else if (perSample)
        std::copy(fm, fm + n, heldFm);
}

typedef double Double2 __attribute__((vector_size(16)));
typedef int64_t Word2 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));

// Vectors of N doubles, their masks and N floats.
template <int N>
struct Lanes;

// One lane: a voice with no partner runs the same operations on plain
// scalars (GCC keeps them in registers, where a 1-element vector goes
// through memory and the integer registers).
template <>
struct Lanes<1> {
    typedef double Double;
    typedef int64_t Word;
    typedef float Float;
};

template <>
struct Lanes<2> {
    typedef double Double __attribute__((vector_size(16)));
    typedef int64_t Word __attribute__((vector_size(16)));
    typedef float Float __attribute__((vector_size(8)));
};

template <>
struct Lanes<4> {
    typedef double Double __attribute__((vector_size(32)));
    typedef int64_t Word __attribute__((vector_size(32)));
    typedef float Float __attribute__((vector_size(16)));
};

// A lane of a vector, or the scalar itself.
template <typename V>
[[gnu::always_inline]] inline auto LaneOf(const V& x, int64_t lane)
{
    if constexpr (std::is_arithmetic_v<V>)
        return x;
    else
        return x[lane];
}
template <typename V, typename T>
[[gnu::always_inline]] inline void SetLane(V& x, int64_t lane, T value)
{
    if constexpr (std::is_arithmetic_v<V>)
        x = static_cast<V>(value);
    else
        x[lane] = value;
}

// Four floats as four doubles in one instruction, where GCC would convert
// the halves apart and pass one through memory. Only the four-lane paths,
// which run inside the AVX functions, use it.
[[gnu::always_inline]] inline Lanes<4>::Double WidenFour(VoiceLanes::Float4 x)
{
    Lanes<4>::Double d;
    asm("vcvtps2pd %1, %0" : "=x"(d) : "x"(x));
    return d;
}

// The first N lanes of four floats as doubles.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::Double Widen(VoiceLanes::Float4 x)
{
    if constexpr (N == 1)
        return static_cast<double>(x[0]);
    else if constexpr (N == 2)
        return __builtin_convertvector(Float2{x[0], x[1]}, Double2);
    else
        return WidenFour(x);
}

// Each lane rounded to float and back.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::Double ThroughFloat(typename Lanes<N>::Double x)
{
    if constexpr (N == 1)
        return static_cast<double>(static_cast<float>(x));
    else if constexpr (N == 2)
        return __builtin_convertvector(__builtin_convertvector(x, Float2), Double2);
    else
        return WidenFour(__builtin_convertvector(x, VoiceLanes::Float4));
}
// The lanes rounded to float, as four floats; with two lanes the upper two
// repeat the second.
template <int N>
[[gnu::always_inline]] inline VoiceLanes::Float4 Narrow(typename Lanes<N>::Double x)
{
    if constexpr (N == 1) {
        const float r = static_cast<float>(x);
        return VoiceLanes::Float4{r, r, r, r};
    } else if constexpr (N == 2) {
        const Float2 r = __builtin_convertvector(x, Float2);
        return VoiceLanes::Float4{r[0], r[1], r[1], r[1]};
    } else {
        return __builtin_convertvector(x, VoiceLanes::Float4);
    }
}
// N floats as four, the lanes beyond N repeating the last.
template <int N>
[[gnu::always_inline]] inline VoiceLanes::Float4 WidenLanes(typename Lanes<N>::Float x)
{
    if constexpr (N == 1)
        return VoiceLanes::Float4{x, x, x, x};
    else if constexpr (N == 2)
        return VoiceLanes::Float4{x[0], x[1], x[1], x[1]};
    else
        return x;
}
template <typename W, typename D>
[[gnu::always_inline]] inline W BitsOf(D x)
{
    W w;
    __builtin_memcpy(&w, &x, sizeof(w));
    return w;
}
template <typename D, typename W>
[[gnu::always_inline]] inline D FromBits(W w)
{
    D x;
    __builtin_memcpy(&x, &w, sizeof(x));
    return x;
}
// Whether all lanes of a mask are set, and whether two vectors are the same
// bit for bit (SSE2 has no 64-bit compare: both 32-bit halves must match);
// four lanes as two halves.
[[gnu::always_inline]] inline bool AllLanes(Lanes<1>::Word mask)
{
    return mask != 0;
}
[[gnu::always_inline]] inline bool AllLanes(Word2 mask)
{
    return _mm_movemask_pd(reinterpret_cast<__m128d>(mask)) == 3;
}
[[gnu::always_inline]] inline bool AllLanes(Lanes<4>::Word mask)
{
    return AllLanes(Word2{mask[0], mask[1]} & Word2{mask[2], mask[3]});
}
[[gnu::always_inline]] inline bool SameBits(Lanes<1>::Double a, Lanes<1>::Double b)
{
    return BitsOf<Lanes<1>::Word>(a) == BitsOf<Lanes<1>::Word>(b);
}
[[gnu::always_inline]] inline bool SameBits(Double2 a, Double2 b)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b))) == 0xffff;
}
[[gnu::always_inline]] inline bool SameBits(Lanes<4>::Double a, Lanes<4>::Double b)
{
    return SameBits(Double2{a[0], a[1]}, Double2{b[0], b[1]}) && SameBits(Double2{a[2], a[3]}, Double2{b[2], b[3]});
}

// The tangent table's argument for N cutoffs, rounded to float: the
// ladder's coefficients depend on a cutoff through it alone.
template <int N>
[[gnu::always_inline]] inline VoiceLanes::Float4 LadderAngle(const Filter& f, typename Lanes<N>::Double cutoff)
{
    return Narrow<N>(cutoff * f.piOverRate);
}

// Whether N lanes' floats are the same bit for bit (upper lanes beyond N repeat).
template <int N>
[[gnu::always_inline]] inline bool SameAngle(VoiceLanes::Float4 a, VoiceLanes::Float4 b)
{
    if constexpr (N == 1) {
        uint32_t x = 0, y = 0;
        __builtin_memcpy(&x, &a, sizeof(x));
        __builtin_memcpy(&y, &b, sizeof(y));
        return x == y;
    } else if constexpr (N == 2) {
        uint64_t x = 0, y = 0;
        __builtin_memcpy(&x, &a, sizeof(x));
        __builtin_memcpy(&y, &b, sizeof(y));
        return x == y;
    } else {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)))
            == 0xffff;
    }
}

// ComputeLadder's feed-forward and base denominator for N cutoffs, given
// by their angle.
template <int N, typename D = typename Lanes<N>::Double>
[[gnu::always_inline]] inline void LadderLanes(const Filter& f, VoiceLanes::Float4 angle, D* b, D* a)
{
    // (A clipped cutoff's angle always lies inside the table.)
    const D t = Widen<N>(VoiceLanes::InsideTable<N>(f.tan, angle) ? VoiceLanes::ReadTableInside<N>(f.tan, angle)
                                                                  : VoiceLanes::ReadTable<N>(f.tan, angle));
    const D w = f.twoPiOverRate * Widen<N>(Narrow<N>(t * f.rateOverPi));
    const D w2 = w * w;
    const D w3 = w2 * w;
    const D w4 = w2 * w2;
    b[0] = w4;
    b[1] = 4.0 * w4;
    b[2] = 6.0 * w4;
    b[3] = 4.0 * w4;
    b[4] = w4;
    const D plus = (2.0 + w) * (2.0 + w);
    const D minus = (2.0 - w) * (2.0 - w);
    a[0] = plus * plus;
    a[1] = 4.0 * w4 + 16.0 * w3 - 64.0 * w - 64.0;
    a[2] = 6.0 * w4 - 48.0 * w2 + 96.0;
    a[3] = 4.0 * w4 - 16.0 * w3 + 64.0 * w - 64.0;
    a[4] = minus * minus;
}

// The ladder's samples side by side: the lanes' inputs of sample i as one
// vector of doubles, and the rounded outputs back to each lane's buffer, four
// samples at a time by transposing blocks of floats (a lane-by-lane gather
// and scatter per sample costs more than the recursion's own arithmetic).
template <int N, typename D = typename Lanes<N>::Double>
[[gnu::always_inline]] inline void GatherLanes(D* xs, const float* const* in, int64_t n)
{
    using VoiceLanes::Float4;
    if constexpr (N == 1) {
        for (int64_t i = 0; i < n; ++i)
            xs[i] = static_cast<double>(in[0][i]);
    } else {
        int64_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const Float4 r0 = VectorOps::Load(in[0] + i), r1 = VectorOps::Load(in[1] + i);
            const Float4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
            const Float4 t1 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
            if constexpr (N == 2) {
                xs[i] = __builtin_convertvector(__builtin_shufflevector(t0, t0, 0, 1), D);
                xs[i + 1] = __builtin_convertvector(__builtin_shufflevector(t0, t0, 2, 3), D);
                xs[i + 2] = __builtin_convertvector(__builtin_shufflevector(t1, t1, 0, 1), D);
                xs[i + 3] = __builtin_convertvector(__builtin_shufflevector(t1, t1, 2, 3), D);
            } else {
                const Float4 r2 = VectorOps::Load(in[2] + i), r3 = VectorOps::Load(in[3] + i);
                const Float4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
                const Float4 t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
                xs[i] = __builtin_convertvector(__builtin_shufflevector(t0, t2, 0, 1, 4, 5), D);
                xs[i + 1] = __builtin_convertvector(__builtin_shufflevector(t0, t2, 2, 3, 6, 7), D);
                xs[i + 2] = __builtin_convertvector(__builtin_shufflevector(t1, t3, 0, 1, 4, 5), D);
                xs[i + 3] = __builtin_convertvector(__builtin_shufflevector(t1, t3, 2, 3, 6, 7), D);
            }
        }
        for (; i < n; ++i)
            for (int lane = 0; lane < N; ++lane)
                xs[i][lane] = static_cast<double>(in[lane][i]);
    }
}

template <int N, typename F = typename Lanes<N>::Float>
[[gnu::always_inline]] inline void ScatterLanes(float* const* out, const F* ys, int64_t n)
{
    using VoiceLanes::Float4;
    if constexpr (N == 1) {
        for (int64_t i = 0; i < n; ++i)
            out[0][i] = ys[i];
    } else {
        int64_t i = 0;
        for (; i + 4 <= n; i += 4) {
            if constexpr (N == 2) {
                const Float4 t0 = __builtin_shufflevector(ys[i], ys[i + 1], 0, 1, 2, 3);
                const Float4 t1 = __builtin_shufflevector(ys[i + 2], ys[i + 3], 0, 1, 2, 3);
                VectorOps::Store(out[0] + i, __builtin_shufflevector(t0, t1, 0, 2, 4, 6));
                VectorOps::Store(out[1] + i, __builtin_shufflevector(t0, t1, 1, 3, 5, 7));
            } else {
                const Float4 t0 = __builtin_shufflevector(ys[i], ys[i + 1], 0, 4, 1, 5);
                const Float4 t1 = __builtin_shufflevector(ys[i], ys[i + 1], 2, 6, 3, 7);
                const Float4 t2 = __builtin_shufflevector(ys[i + 2], ys[i + 3], 0, 4, 1, 5);
                const Float4 t3 = __builtin_shufflevector(ys[i + 2], ys[i + 3], 2, 6, 3, 7);
                VectorOps::Store(out[0] + i, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
                VectorOps::Store(out[1] + i, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
                VectorOps::Store(out[2] + i, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
                VectorOps::Store(out[3] + i, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
            }
        }
        for (; i < n; ++i)
            for (int lane = 0; lane < N; ++lane)
                out[lane][i] = ys[i][lane];
    }
}

// Four vectors of four doubles transposed (row i's lane j to row j's lane
// i); only the four-lane paths use it.
template <typename D>
[[gnu::always_inline]] inline void LadderTranspose(const D (&rows)[4], D (&columns)[4])
{
    const D t0 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
    const D t1 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
    const D t2 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
    const D t3 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
    columns[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    columns[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    columns[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    columns[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Ladder voices side by side, one per lane (a pair of doubles in an SSE2
// register, or four in an AVX one): every lane does the scalar recursion's
// operations in the same order, so each voice's result is the one it would
// have alone, whatever voices share its vector. The cutoff glides per sample
// in the lanes that need it; the others keep their block's coefficients
// (selected, not branched on). Four lanes only with AVX: the recursion's
// state of four voices fits the sixteen registers only as four-wide vectors.
//
// The block of N ladder voices started by StartLadder; with fewer (`count`),
// the missing lanes repeat the first voice and write to `padOutput`.
// `kMixed`: some lanes glide per sample, the others keep their block's
// coefficients.
template <int N, bool kMixed>
[[gnu::always_inline]] inline void RunLadderLanes(
    Filter& f, const int64_t* voices, int64_t count, const float* const* heldFms)
{
    using D = typename Lanes<N>::Double;
    using W = typename Lanes<N>::Word;
    using F = typename Lanes<N>::Float;
    const int64_t n = f.blockLength;
    const float* in[N];
    float* out[N];
    const float* fm[N];
    D drifted, ceiling, targetK, k, current, peak, limiter, limiterTarget;
    D b[5] = {}, a[5] = {}, x0, x1, x2, x3, y0, y1, y2, y3;
    W perSample;
    bool anyPerSample = false;
    // Four voices in a row whose lanes all glide, or none: their values
    // read four at a time, their recursions' memories transposed.
    const bool inRow = N == 4 && count == 4 && voices[1] == voices[0] + 1 && voices[2] == voices[0] + 2
        && voices[3] == voices[0] + 3 && !kMixed;
    if constexpr (N == 4) {
        if (inRow) {
            const int64_t v0 = voices[0];
            for (int64_t lane = 0; lane < N; ++lane) {
                const int64_t v = v0 + lane;
                in[lane] = f.inputBuffers[v].get() + 1;
                out[lane] = f.output[v].samples;
                fm[lane] = heldFms[lane];
                perSample[lane] = f.ladderPerSample[v] != 0 ? -1 : 0;
            }
            anyPerSample = f.ladderPerSample[v0] != 0;
            const auto four = [&](D& to, const float* values)
                                  __attribute__((always_inline)) { to = WidenFour(VectorOps::Load(values + v0)); };
            four(drifted, f.driftedCutoff);
            four(k, f.currentResonance);
            ceiling = static_cast<double>(f.maximumCutoff) * (1.0 - k / 64.0);
            four(targetK, f.targetResonance);
            four(current, f.currentCutoff);
            four(peak, f.peak);
            four(limiter, f.limiterGain);
            four(limiterTarget, f.limiterTarget);
            const Filter::Ladder* l = f.ladder + v0;
            D rows[4], columns[4];
            for (int64_t lane = 0; lane < N; ++lane)
                __builtin_memcpy(&rows[lane], l[lane].x, sizeof(D));
            LadderTranspose(rows, columns);
            x0 = columns[0], x1 = columns[1], x2 = columns[2], x3 = columns[3];
            for (int64_t lane = 0; lane < N; ++lane)
                __builtin_memcpy(&rows[lane], l[lane].y, sizeof(D));
            LadderTranspose(rows, columns);
            y0 = columns[0], y1 = columns[1], y2 = columns[2], y3 = columns[3];
            if (!anyPerSample)
                for (int j = 0; j < 5; ++j)
                    for (int64_t lane = 0; lane < N; ++lane) {
                        b[j][lane] = l[lane].b[j];
                        a[j][lane] = l[lane].a[j];
                    }
        }
    }
    for (int64_t lane = 0; lane < N && !inRow; ++lane) {
        const int64_t real = lane < count ? lane : 0;
        const int64_t v = voices[real];
        const Filter::Ladder& l = f.ladder[v];
        in[lane] = f.inputBuffers[v].get() + 1;
        out[lane] = lane < count ? f.output[v].samples : f.padOutput.get();
        fm[lane] = heldFms[real];
        SetLane(drifted, lane, f.driftedCutoff[v]);
        SetLane(k, lane, f.currentResonance[v]);
        SetLane(ceiling, lane, static_cast<double>(f.maximumCutoff) * (1.0 - LaneOf(k, lane) / 64.0));
        SetLane(targetK, lane, f.targetResonance[v]);
        SetLane(current, lane, f.currentCutoff[v]);
        SetLane(peak, lane, f.peak[v]);
        SetLane(limiter, lane, f.limiterGain[v]);
        SetLane(limiterTarget, lane, f.limiterTarget[v]);
        // A lane that glides per sample makes its coefficients at its first sample (the glide's
        // first change): only the others read their block's.
        if (f.ladderPerSample[v] == 0)
            for (int j = 0; j < 5; ++j) {
                SetLane(b[j], lane, l.b[j]);
                SetLane(a[j], lane, l.a[j]);
            }
        SetLane(x0, lane, l.x[0]), SetLane(x1, lane, l.x[1]), SetLane(x2, lane, l.x[2]), SetLane(x3, lane, l.x[3]);
        SetLane(y0, lane, l.y[0]), SetLane(y1, lane, l.y[1]), SetLane(y2, lane, l.y[2]), SetLane(y3, lane, l.y[3]);
        SetLane(perSample, lane, f.ladderPerSample[v] != 0 ? -1 : 0);
        anyPerSample = anyPerSample || f.ladderPerSample[v] != 0;
    }
    const double glide5 = f.glide5;
    const double glide05 = f.glide05;
    constexpr int64_t kMagnitude = 0x7fffffffffffffff;
    const W magnitudeBits = W{} + kMagnitude;
    const D zero = D{} + 0.0;
    const D one = D{} + 1.0;
    // Per sample, the cutoff's target is remade only when the FM moved, and
    // the coefficients only when the gliding cutoff's angle moved: the same
    // inputs give the same bits, and a held FM or a settled glide gives the
    // same ones sample after sample.
    // While all lanes stay quiet the limiter aims at 1; once its glide and
    // the feedback's have reached their fixed points (a step leaves both bit
    // for bit), their steps are left out until a lane grows loud.
    const D limiterNext = limiter + (one - limiter) * glide05;
    const D kNext = k + (limiter * targetK - k) * glide05;
    bool controlsRest = SameBits(limiterNext, limiter) && SameBits(kNext, k);
    // An FM that holds one value through the block (a keyboard pitch) makes
    // the target once, before the samples.
    const auto modulationAt = [&](int64_t i) {
        VoiceLanes::Float4 m = {};
        for (int lane = 0; lane < 4; ++lane)
            m[lane] = fm[lane < N ? lane : N - 1][i];
        return m;
    };
    VoiceLanes::Float4 modulation = modulationAt(0), angle = {};
    // (A lane whose FM held through the block kept only its first value: its
    // others are written for a group that reads them all.)
    bool fmHeld = anyPerSample;
    bool someHeld = false;
    for (int lane = 0; lane < N; ++lane) {
        const bool laneHeld = f.ladderFmHeld[voices[lane < count ? lane : 0]] != 0;
        someHeld = someHeld || laneHeld;
        fmHeld = fmHeld && (laneHeld || LaneOf(perSample, lane) == 0 || VectorOps::AllSameBits(fm[lane], n));
    }
    if (!fmHeld && someHeld)
        for (int lane = 0; lane < N; ++lane)
            if (f.ladderFmHeld[voices[lane < count ? lane : 0]] != 0)
                std::fill(const_cast<float*>(fm[lane]) + 1, const_cast<float*>(fm[lane]) + n, fm[lane][0]);
    D target = fmHeld ? ClipCutoff(drifted * Widen<N>(VoiceLanes::ReadTable<N>(f.exp9, modulation)), ceiling) : D{};
    bool haveTarget = fmHeld;
    // A lone voice reads its input and writes its output where they are;
    // lanes side by side gather and scatter them.
    D xs[N == 1 ? 1 : kBlockLength];
    F ys[N == 1 ? 1 : kBlockLength];
    if constexpr (N > 1)
        GatherLanes<N>(xs, in, n);
    // The cutoff's glide does not depend on the recursion: it runs ahead,
    // keeping the samples at which the coefficients' angle moves (the first
    // one always) and the angles there; the recursion then only looks for
    // the next such sample.
    int64_t changes = 0;
    int64_t changeAt[kBlockLength + 1];
    VoiceLanes::Float4 changeAngle[kBlockLength];
    if (anyPerSample) {
        const auto glide = [&](int64_t i, auto fmHeldHere) __attribute__((always_inline)) {
            if constexpr (!decltype(fmHeldHere)::value) {
                const VoiceLanes::Float4 modulationIn = modulationAt(i);
                if (!haveTarget || !SameAngle<N>(modulationIn, modulation)) {
                    target = ClipCutoff(drifted * Widen<N>(VoiceLanes::ReadTable<N>(f.exp9, modulationIn)), ceiling);
                    modulation = modulationIn;
                    haveTarget = true;
                }
            }
            if constexpr (kMixed)
                current = perSample ? current + (target - current) * glide5 : current;
            else
                current += (target - current) * glide5;
            if constexpr (N == 1) { // one float's bits, broadcast only where they move
                const float angleIn = static_cast<float>(current * f.piOverRate);
                if (changes == 0 || !VectorOps::SameBits(angleIn, angle[0])) {
                    changeAt[changes] = i;
                    angle = VoiceLanes::Float4{angleIn, angleIn, angleIn, angleIn};
                    changeAngle[changes++] = angle;
                }
            } else {
                const VoiceLanes::Float4 angleIn = LadderAngle<N>(f, current);
                if (changes == 0 || !SameAngle<N>(angleIn, angle)) {
                    changeAt[changes] = i;
                    changeAngle[changes++] = angleIn;
                    angle = angleIn;
                }
            }
        };
        const auto glideAll = [&](auto fmHeldHere) __attribute__((always_inline)) {
            glide(0, fmHeldHere); // the first sample always makes its coefficients
#pragma GCC unroll 2
            for (int64_t i = 1; i < n; ++i)
                glide(i, fmHeldHere);
        };
        if (fmHeld)
            glideAll(std::true_type{});
        else
            glideAll(std::false_type{});
    }
    // The coefficients in effect from each change on, made before the
    // recursion runs, each folded with the feedback as the block starts (what
    // the recursion reads while the feedback rests). Without a glide the
    // block's own coefficients take effect at the first sample.
    struct Coefficients {
        D b[5], a[5], f[5]; // f: 1 / (a0 + k b0), then a1..a4 + k b1..b4
    };
    Coefficients sets[kBlockLength + 1];
    const auto fold = [&](const D* cb, const D* ca, D kIn, D* out) __attribute__((always_inline)) {
        out[0] = 1.0 / (ca[0] + kIn * cb[0]);
        out[1] = ca[1] + kIn * cb[1];
        out[2] = ca[2] + kIn * cb[2];
        out[3] = ca[3] + kIn * cb[3];
        out[4] = ca[4] + kIn * cb[4];
    };
    if (!anyPerSample) {
        changes = 1;
        changeAt[0] = 0;
        for (int j = 0; j < 5; ++j) {
            sets[0].b[j] = b[j];
            sets[0].a[j] = a[j];
        }
        fold(sets[0].b, sets[0].a, k, sets[0].f);
    } else {
        // (The lanes without a glide keep the block's coefficients.)
        for (int64_t c = 0; c < changes; ++c) {
            Coefficients& set = sets[c];
            if constexpr (kMixed) {
                D nb[5], na[5];
                LadderLanes<N>(f, changeAngle[c], nb, na);
                for (int j = 0; j < 5; ++j) {
                    set.b[j] = perSample ? nb[j] : b[j];
                    set.a[j] = perSample ? na[j] : a[j];
                }
            } else {
                LadderLanes<N>(f, changeAngle[c], set.b, set.a);
            }
            fold(set.b, set.a, k, set.f);
        }
    }
    changeAt[changes] = n;
    int64_t nextChange = 0;
    const Coefficients* set = &sets[0];
    // The folded coefficients in effect, and the feedback they were folded
    // with: the set's own while the feedback rests, else refolded here, only
    // when a lane's k or coefficients moved (once the feedback glide has come
    // to rest, k stays bit for bit).
    const D* folded = sets[0].f;
    D foldedK = k;
    D refolded[5];
    // One sample; the recursion's memory comes newest first (x0 and y0 the
    // last sample's), and the new sample is written over the oldest (x3, y3),
    // so that four samples in a row, each naming the memory one place
    // further round, move no values between registers.
    const auto step = [&](int64_t i, D& x0, D& x1, D& x2, D& x3, D& y0, D& y1, D& y2, D& y3, auto mayChange)
                          __attribute__((always_inline)) {
        bool changed = false;
        if constexpr (decltype(mayChange)::value) {
            if (i == changeAt[nextChange]) {
                set = &sets[nextChange++];
                folded = set->f;
                changed = true;
            }
        }
        if (!controlsRest) {
            k += (limiter * targetK - k) * glide05;
            if (changed || !SameBits(k, foldedK)) {
                fold(set->b, set->a, k, refolded);
                folded = refolded;
                foldedK = k;
            }
        }
        D x;
        if constexpr (N == 1)
            x = static_cast<double>(in[0][i]);
        else
            x = xs[i];
        // Read from memory at each sample (the pointers laundered): as
        // operands of the products, they leave the sixteen registers to the
        // recursion's memory.
        const D* cb = set->b;
        const D* cf = folded;
        asm("" : "+r"(cb), "+r"(cf));
        D y = (cb[0] * x + cb[1] * x0 + cb[2] * x1 + cb[3] * x2 + cb[4] * x3 - cf[1] * y0 - cf[2] * y1 - cf[3] * y2
                  - cf[4] * y3)
            * cf[0];
        x3 = x;
        y3 = y;
        D magnitude;
        if constexpr (N == 1)
            magnitude = std::fabs(y); // the same bits, without the integer registers
        else
            magnitude = FromBits<D>(BitsOf<W>(y) & magnitudeBits);
        peak = magnitude > peak ? magnitude : peak + (magnitude - peak) * glide05;
        const W quiet = peak < 1.0;
        if (AllLanes(quiet)) { // the common case, all lanes alike: no lane select
            limiterTarget = one;
        } else {
            controlsRest = false;
            limiterTarget = quiet ? one
                : peak < 1.3      ? D{} + 0.99
                : peak < 1.5      ? D{} + 0.9
                : peak < 5.0      ? one / peak
                                  : limiterTarget;
            // Runaway: drop the feedback and the output memory.
            const W runaway = !(peak < 5.0);
            k = runaway ? zero : k;
            y0 = runaway ? zero : y0;
            y1 = runaway ? zero : y1;
            y2 = runaway ? zero : y2;
            y3 = runaway ? zero : y3;
            y = y3;
        }
        if (!controlsRest)
            limiter += (limiterTarget - limiter) * glide05;
        if constexpr (N == 1)
            out[0][i] = static_cast<float>(2.0 * y);
        else
            ys[i] = __builtin_convertvector(2.0 * y, F);
    };
    // Four samples; those with no change of coefficients among them look
    // for none.
    const auto four = [&](int64_t i, auto mayChange) __attribute__((always_inline)) {
        step(i, x0, x1, x2, x3, y0, y1, y2, y3, mayChange);
        step(i + 1, x3, x0, x1, x2, y3, y0, y1, y2, mayChange);
        step(i + 2, x2, x3, x0, x1, y2, y3, y0, y1, mayChange);
        step(i + 3, x1, x2, x3, x0, y1, y2, y3, y0, mayChange);
    };
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        if (changeAt[nextChange] < i + 4)
            four(i, std::true_type{});
        else
            four(i, std::false_type{});
    }
    for (; i < n; ++i) {
        step(i, x0, x1, x2, x3, y0, y1, y2, y3, std::true_type{});
        const D x = x3, y = y3;
        x3 = x2, x2 = x1, x1 = x0, x0 = x;
        y3 = y2, y2 = y1, y1 = y0, y0 = y;
    }
    for (int j = 0; j < 5; ++j) {
        b[j] = set->b[j];
        a[j] = set->a[j];
    }
    if constexpr (N > 1)
        ScatterLanes<N>(out, ys, n);
    if constexpr (N == 4) {
        if (inRow) {
            const int64_t v0 = voices[0];
            Filter::Ladder* l = f.ladder + v0;
            D rows[4];
            const D xs4[4] = {x0, x1, x2, x3};
            LadderTranspose(xs4, rows);
            for (int64_t lane = 0; lane < N; ++lane)
                __builtin_memcpy(l[lane].x, &rows[lane], sizeof(D));
            const D ys4[4] = {y0, y1, y2, y3};
            LadderTranspose(ys4, rows);
            for (int64_t lane = 0; lane < N; ++lane)
                __builtin_memcpy(l[lane].y, &rows[lane], sizeof(D));
            for (int j = 0; j < 5; ++j)
                for (int64_t lane = 0; lane < N; ++lane) {
                    l[lane].b[j] = b[j][lane];
                    l[lane].a[j] = a[j][lane];
                }
            const auto store = [&](float* values, const D& x) __attribute__((always_inline)) {
                VectorOps::Store(values + v0, __builtin_convertvector(x, VectorOps::Float4));
            };
            store(f.currentCutoff, current);
            store(f.currentResonance, k);
            store(f.peak, peak);
            store(f.limiterGain, limiter);
            store(f.limiterTarget, limiterTarget);
            return;
        }
    }
    for (int64_t lane = 0; lane < count; ++lane) {
        const int64_t v = voices[lane];
        Filter::Ladder& l = f.ladder[v];
        for (int j = 0; j < 5; ++j) {
            l.b[j] = LaneOf(b[j], lane);
            l.a[j] = LaneOf(a[j], lane);
        }
        l.x[0] = LaneOf(x0, lane), l.x[1] = LaneOf(x1, lane), l.x[2] = LaneOf(x2, lane), l.x[3] = LaneOf(x3, lane);
        l.y[0] = LaneOf(y0, lane), l.y[1] = LaneOf(y1, lane), l.y[2] = LaneOf(y2, lane), l.y[3] = LaneOf(y3, lane);
        f.currentCutoff[v] = static_cast<float>(LaneOf(current, lane));
        f.currentResonance[v] = static_cast<float>(LaneOf(k, lane));
        f.peak[v] = static_cast<float>(LaneOf(peak, lane));
        f.limiterGain[v] = static_cast<float>(LaneOf(limiter, lane));
        f.limiterTarget[v] = static_cast<float>(LaneOf(limiterTarget, lane));
    }
}

void RunLadderSingle(Filter& f, const int64_t* voices, const float* const* heldFms)
{
    RunLadderLanes<1, false>(f, voices, 1, heldFms);
}

// The same with AVX's three-operand forms.
[[gnu::target("avx")]] void RunLadderSingleAvx(Filter& f, const int64_t* voices, const float* const* heldFms)
{
    RunLadderLanes<1, false>(f, voices, 1, heldFms);
}

template <bool kMixed>
void RunLadderPair(Filter& f, const int64_t* voices, int64_t count, const float* const* heldFms)
{
    RunLadderLanes<2, kMixed>(f, voices, count, heldFms);
}

// The same pair with AVX's three-operand forms (fewer register copies).
template <bool kMixed>
[[gnu::target("avx")]] void RunLadderPairAvx(Filter& f, const int64_t* voices, int64_t count, const float* const* heldFms)
{
    RunLadderLanes<2, kMixed>(f, voices, count, heldFms);
}

// Four lanes where the processor has AVX (chosen at run time).
template <bool kMixed>
[[gnu::target("avx")]] void RunLadderQuad(Filter& f, const int64_t* voices, const float* const* heldFms)
{
    RunLadderLanes<4, kMixed>(f, voices, 4, heldFms);
}

// A group of up to four ladder voices: four at once with AVX, else a pair
// at a time.
void RunLadderGroup(Filter& f, const int64_t* voices, int64_t count, const float* const* heldFms)
{
    const auto mixed = [&](int64_t first, int64_t lanes) {
        for (int64_t k = first + 1; k < first + lanes; ++k)
            if (f.ladderPerSample[voices[k]] != f.ladderPerSample[voices[first]])
                return true;
        return false;
    };
    if (count == 4 && f.wideLanes != 0) {
        if (mixed(0, 4))
            RunLadderQuad<true>(f, voices, heldFms);
        else
            RunLadderQuad<false>(f, voices, heldFms);
        return;
    }
    for (int64_t first = 0; first < count; first += 2) {
        const int64_t pair = std::min<int64_t>(2, count - first);
        const int64_t* v = voices + first;
        const bool mixedPair = pair == 2 && mixed(first, 2);
        if (pair == 1 && f.wideLanes != 0) {
            RunLadderSingleAvx(f, v, heldFms + first);
        } else if (pair == 1) {
            RunLadderSingle(f, v, heldFms + first);
        } else if (f.wideLanes != 0) {
            if (mixedPair)
                RunLadderPairAvx<true>(f, v, pair, heldFms + first);
            else
                RunLadderPairAvx<false>(f, v, pair, heldFms + first);
        } else if (mixedPair) {
            RunLadderPair<true>(f, v, pair, heldFms + first);
        } else {
            RunLadderPair<false>(f, v, pair, heldFms + first);
        }
    }
}

// The per-sample path of one two-pole voice: the cutoff glides towards the
// FM-modulated target and the coefficients are remade at every sample.
void RunTwoPoleSamples(Filter& f, int64_t v, const float* fm)
{
    const int64_t n = f.blockLength;
    Filter::TwoPole& t = f.twoPole[v];
    const float* input = f.inputBuffers[v].get() + 1;
    float* out = f.output[v].samples;
    const double maximum = f.maximumCutoff;
    const double drifted = f.driftedCutoff[v];
    double current = f.currentCutoff[v];
    const double inverseQ = 1.0 / static_cast<double>(f.currentResonance[v]);
    const double notch = f.currentNotch[v];
    const int64_t type = f.type[v];
    const double glide = f.glide5;
    double c[5];
    std::copy(t.target, t.target + 5, c);
    double x0 = t.x[0], x1 = t.x[1], y0 = t.y[0], y1 = t.y[1];
    const double keep = 1.0 - glide;
    for (int64_t i = 0; i < n; ++i) {
        const double target = drifted * f.exp9.Read(fm[i]);
        current = ClipCutoff(current * keep + target * glide, maximum); // see TwoPoleSampleLoop
        TwoPoleCoefficients(f, c, current, inverseQ, notch, type);
        // The two-pole recursion, its memory in locals.
        const double x = input[i];
        // (The last output's term last: see TwoPoleSampleLoop.)
        const double y = c[0] * x + c[1] * x0 + c[2] * x1 - c[4] * y1 - c[3] * y0;
        x1 = x0;
        x0 = x;
        y1 = y0;
        y0 = y;
        out[i] = static_cast<float>(y);
    }
    t.x[0] = x0, t.x[1] = x1, t.y[0] = y0, t.y[1] = y1;
    std::copy(c, c + 5, t.target);
    std::copy(t.target, t.target + 5, t.current);
    f.currentCutoff[v] = static_cast<float>(current);
}

// The FM of N lanes for the block as 2^(9 fm) per lane (the table's bits),
// ahead of the recursion: nothing in it waits on the cutoff's glide. The
// inputs are read four samples at a time and transposed.
template <int N>
[[gnu::always_inline]] inline void ModulationLanes(
    const Filter& f, const float* const* fms, int64_t n, typename Lanes<N>::Double* modulation)
{
    using VoiceLanes::Float4;
    const auto lane = [&](int k) { return fms[k < N ? k : N - 1]; };
    const auto read = [&](int64_t i, Float4 m) { modulation[i] = Widen<N>(VoiceLanes::ReadTable<N>(f.exp9, m)); };
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const Float4 r0 = VectorOps::Load(lane(0) + i), r1 = VectorOps::Load(lane(1) + i);
        const Float4 r2 = VectorOps::Load(lane(2) + i), r3 = VectorOps::Load(lane(3) + i);
        const Float4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
        const Float4 t1 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
        const Float4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
        const Float4 t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
        read(i, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
        read(i + 1, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
        read(i + 2, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
        read(i + 3, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
    }
    for (; i < n; ++i)
        read(i, Float4{lane(0)[i], lane(1)[i], lane(2)[i], lane(3)[i]});
}

// Whether two vectors differ in any bit (four floats: one byte compare).
template <typename V>
[[gnu::always_inline]] inline bool DifferentBits(const V& a, const V& b)
{
    if constexpr (sizeof(V) == 16) {
        __m128i x, y;
        __builtin_memcpy(&x, &a, sizeof x);
        __builtin_memcpy(&y, &b, sizeof y);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xffff;
    } else {
        return __builtin_memcmp(&a, &b, sizeof a) != 0;
    }
}

// The per-sample loop of N two-pole voices of one type (`kType`, a
// compile-time constant where the type is known, so that the coefficients'
// branches fold away), in three passes, so that the long chain from a
// sample's cutoff to its coefficients holds up neither the glide nor the
// recursion: the gliding cutoff's angles first, then the coefficients of
// each sample whose angle moved (each from its angle alone), then the
// recursion. The same operations on the same values as one pass.
template <int N, typename Type>
[[gnu::always_inline]] inline void TwoPoleSampleLoop(const Filter& f, Type kType, const typename Lanes<N>::Double* xs,
    const typename Lanes<N>::Double* modulation, bool fmHeld, typename Lanes<N>::Float* ys,
    typename Lanes<N>::Double (&c)[5], typename Lanes<N>::Double (&state)[5], typename Lanes<N>::Double drifted,
    typename Lanes<N>::Double inverseQ, typename Lanes<N>::Double notch)
{
    using DoubleN = typename Lanes<N>::Double;
    using FloatN = typename Lanes<N>::Float;
    const int64_t n = f.blockLength;
    FloatN angles[kBlockLength];
    {
        const DoubleN maximum = Splat<DoubleN>(f.maximumCutoff);
        const double glide = f.glide5;
        const double piOverRate = f.piOverRate;
        DoubleN current = state[0];
        // The glide as current (1 - g) + target g: two dependent steps on the
        // chain from sample to sample instead of three (within a rounding of
        // current + (target - current) g; the coefficients see the cutoff
        // only through its angle rounded to float).
        const double keep = 1.0 - glide;
        for (int64_t i = 0; i < n; ++i) {
            const DoubleN target = drifted * modulation[fmHeld ? 0 : i];
            current = ClipCutoff(current * keep + target * glide, maximum);
            angles[i] = __builtin_convertvector(current * piOverRate, FloatN);
        }
        state[0] = current;
    }
    // Per sample the coefficients in use there (those of the last sample
    // whose angle moved; before the first, those the block began with).
    DoubleN made[kBlockLength][5];
    {
        const TwoPoleScale scale(f.sampleRate);
        const double rateOverPi = f.rateOverPi;
        // The warped frequencies first (the table's read), then the
        // coefficients from them: two short chains in place of one long one.
        DoubleN warpedAt[kBlockLength];
        bool moved[kBlockLength];
        for (int64_t i = 0; i < n; ++i) {
            moved[i] = i == 0 || DifferentBits(angles[i], angles[i - 1]);
            if (!moved[i])
                continue;
            const DoubleN tangent = Widen<N>(VoiceLanes::ReadTable<N>(f.tan, WidenLanes<N>(angles[i])));
            const DoubleN warped = tangent * rateOverPi;
            // Rounded to float and back as the scalar path does (a braced
            // float-to-double initialiser was seen to skip that rounding).
            warpedAt[i] = 2.0 * M_PI * ThroughFloat<N>(warped);
        }
        for (int64_t i = 0; i < n; ++i) {
            DoubleN* m = made[i];
            if (!moved[i]) {
                for (int k = 0; k < 5; ++k)
                    m[k] = made[i - 1][k];
                continue;
            }
            const DoubleN wa = warpedAt[i];
            if constexpr (std::is_same_v<Type, int64_t>) {
                const DoubleN* before = i > 0 ? made[i - 1] : c;
                for (int k = 0; k < 5; ++k)
                    m[k] = before[k];
                TwoPoleFromWarped(m, wa, inverseQ, notch, kType, f.sampleRate);
            } else {
                TwoPoleOfType<Type::value>(m, wa, inverseQ, notch, scale);
            }
        }
    }
    DoubleN x0 = state[1], x1 = state[2], y0 = state[3], y1 = state[4];
    for (int64_t i = 0; i < n; ++i) {
        const DoubleN x = xs[i];
        const DoubleN* k = made[i];
        // The last output's term last: one multiplication and one subtraction
        // on the chain from sample to sample instead of a multiplication and
        // two subtractions (within a rounding of the other order).
        const DoubleN y = k[0] * x + k[1] * x0 + k[2] * x1 - k[4] * y1 - k[3] * y0;
        x1 = x0;
        x0 = x;
        y1 = y0;
        y0 = y;
        ys[i] = __builtin_convertvector(y, FloatN);
    }
    if (n > 0)
        for (int k = 0; k < 5; ++k)
            c[k] = made[n - 1][k];
    state[1] = x0, state[2] = x1, state[3] = y0, state[4] = y1;
}

// RunTwoPoleSamples for N voices of the same known type at once, one voice
// per vector lane (the table reads stay scalar, lane by lane).
template <int N>
[[gnu::always_inline]] inline void RunTwoPoleSampleLanes(Filter& f, const int64_t* voices, const float* const* fms)
{
    using DoubleN = typename Lanes<N>::Double;
    using FloatN = typename Lanes<N>::Float;
    const int64_t n = f.blockLength;
    Filter::TwoPole* t[N];
    const float* in[N];
    float* out[N];
    DoubleN drifted, inverseQ, notch;
    DoubleN state[5]; // the glide's cutoff, x0, x1, y0, y1
    DoubleN c[5];
    for (int lane = 0; lane < N; ++lane) {
        const int64_t v = voices[lane];
        t[lane] = &f.twoPole[v];
        in[lane] = f.inputBuffers[v].get() + 1;
        out[lane] = f.output[v].samples;
        drifted[lane] = f.driftedCutoff[v];
        state[0][lane] = f.currentCutoff[v];
        inverseQ[lane] = 1.0 / static_cast<double>(f.currentResonance[v]);
        notch[lane] = f.currentNotch[v];
        for (int k = 0; k < 5; ++k)
            c[k][lane] = t[lane]->target[k];
        state[1][lane] = t[lane]->x[0];
        state[2][lane] = t[lane]->x[1];
        state[3][lane] = t[lane]->y[0];
        state[4][lane] = t[lane]->y[1];
    }
    const int64_t type = f.type[voices[0]];
    // An FM that holds one value through the block is read once; the
    // coefficients follow the gliding cutoff through its angle rounded to
    // float alone, and are remade only when some lane's angle moved: the
    // same inputs, the same bits.
    bool fmHeld = true;
    for (int lane = 0; lane < N; ++lane)
        fmHeld = fmHeld && VectorOps::AllSameBits(fms[lane], n);
    DoubleN modulation[kBlockLength];
    ModulationLanes<N>(f, fms, fmHeld ? 1 : n, modulation);
    DoubleN xs[kBlockLength];
    FloatN ys[kBlockLength];
    GatherLanes<N>(xs, in, n);
    const auto loop = [&](auto kType) {
        TwoPoleSampleLoop<N>(f, kType, xs, modulation, fmHeld, ys, c, state, drifted, inverseQ, notch);
    };
    switch (type) {
    case Filter::kLowPass: loop(std::integral_constant<int64_t, Filter::kLowPass>{}); break;
    case Filter::kHighPass: loop(std::integral_constant<int64_t, Filter::kHighPass>{}); break;
    case Filter::kBandPass: loop(std::integral_constant<int64_t, Filter::kBandPass>{}); break;
    case Filter::kNotch: loop(std::integral_constant<int64_t, Filter::kNotch>{}); break;
    default: loop(type); break;
    }
    ScatterLanes<N>(out, ys, n);
    for (int lane = 0; lane < N; ++lane) {
        const int64_t v = voices[lane];
        t[lane]->x[0] = state[1][lane], t[lane]->x[1] = state[2][lane];
        t[lane]->y[0] = state[3][lane], t[lane]->y[1] = state[4][lane];
        for (int k = 0; k < 5; ++k)
            t[lane]->target[k] = t[lane]->current[k] = c[k][lane];
        f.currentCutoff[v] = static_cast<float>(state[0][lane]);
    }
}

void RunTwoPoleSamplePair(Filter& f, const int64_t* voices, const float* const* fms)
{
    RunTwoPoleSampleLanes<2>(f, voices, fms);
}

// Four lanes where the processor has AVX (chosen at run time).
[[gnu::target("avx")]] void RunTwoPoleSampleQuad(Filter& f, const int64_t* voices, const float* const* fms)
{
    RunTwoPoleSampleLanes<4>(f, voices, fms);
}

// The voices of a group that did not fill: pairs, then one alone.
void RunWaiting(Filter& f, const int64_t* voices, const float* const* fms, int64_t count)
{
    int64_t k = 0;
    for (; k + 2 <= count; k += 2)
        RunTwoPoleSamplePair(f, voices + k, fms + k);
    if (k < count)
        RunTwoPoleSamples(f, voices[k], fms[k]);
}

// What of a voice's block is still to run once PrepareVoice is done.
enum class Pending { kTwoPoleBlock, kTwoPoleSamples, kLadder };

// The blocks of one or two voices on the two-pole's block-rate path, one
// voice per lane (with one, the second lane repeats it and writes to
// `padOutput`): per lane the arithmetic of one voice's block alone, in the
// same order, the state stored back once at the end.
void RunTwoPoleBlocks(Filter& f, const int64_t* voices, int64_t count)
{
    constexpr int64_t kLanes = 2;
    const float* in[kLanes];
    float* out[kLanes];
    Double2 c[5], g[5], x0, x1, y0, y1;
    for (int64_t lane = 0; lane < kLanes; ++lane) {
        const int64_t v = voices[lane < count ? lane : 0];
        const Filter::TwoPole& t = f.twoPole[v];
        in[lane] = f.inputBuffers[v].get() + 1;
        out[lane] = lane < count ? f.output[v].samples : f.padOutput.get();
        for (int64_t k = 0; k < 5; ++k) {
            c[k][lane] = t.current[k];
            g[k][lane] = t.target[k];
        }
        x0[lane] = t.x[0];
        x1[lane] = t.x[1];
        y0[lane] = t.y[0];
        y1[lane] = t.y[1];
    }
    const double glide = f.glide03;
    // The coefficients in named locals, so that they stay in registers.
    Double2 c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4];
    for (int64_t i = 0; i < f.blockLength; ++i) {
        c0 += (g[0] - c0) * glide;
        c1 += (g[1] - c1) * glide;
        c2 += (g[2] - c2) * glide;
        c3 += (g[3] - c3) * glide;
        c4 += (g[4] - c4) * glide;
        const Double2 x = __builtin_convertvector(Float2{in[0][i], in[1][i]}, Double2);
        const Double2 y = c0 * x + c1 * x0 + c2 * x1 - c3 * y0 - c4 * y1;
        x1 = x0;
        x0 = x;
        y1 = y0;
        y0 = y;
        const Float2 rounded = __builtin_convertvector(y, Float2);
        out[0][i] = rounded[0];
        out[1][i] = rounded[1];
    }
    c[0] = c0, c[1] = c1, c[2] = c2, c[3] = c3, c[4] = c4;
    c[0] = c0, c[1] = c1, c[2] = c2, c[3] = c3, c[4] = c4;
    for (int64_t lane = 0; lane < count && lane < kLanes; ++lane) {
        Filter::TwoPole& t = f.twoPole[voices[lane]];
        for (int64_t k = 0; k < 5; ++k)
            t.current[k] = c[k][lane];
        t.x[0] = x0[lane];
        t.x[1] = x1[lane];
        t.y[0] = y0[lane];
        t.y[1] = y1[lane];
    }
}

// RunTwoPoleBlocks for four voices side by side where the processor has AVX
// (the same operations in each lane; missing lanes repeat the first voice
// and write to `padOutput`), the lanes' samples gathered and scattered as
// the ladder's are.
[[gnu::target("avx")]] void RunTwoPoleBlockQuad(Filter& f, const int64_t* voices, int64_t count)
{
    constexpr int kLanes = 4;
    using D = Lanes<kLanes>::Double;
    using F = Lanes<kLanes>::Float;
    const float* in[kLanes];
    float* out[kLanes];
    D c0, c1, c2, c3, c4, g0, g1, g2, g3, g4, x0, x1, y0, y1;
    for (int64_t lane = 0; lane < kLanes; ++lane) {
        const int64_t v = voices[lane < count ? lane : 0];
        const Filter::TwoPole& t = f.twoPole[v];
        in[lane] = f.inputBuffers[v].get() + 1;
        out[lane] = lane < count ? f.output[v].samples : f.padOutput.get();
        c0[lane] = t.current[0], c1[lane] = t.current[1], c2[lane] = t.current[2];
        c3[lane] = t.current[3], c4[lane] = t.current[4];
        g0[lane] = t.target[0], g1[lane] = t.target[1], g2[lane] = t.target[2];
        g3[lane] = t.target[3], g4[lane] = t.target[4];
        x0[lane] = t.x[0], x1[lane] = t.x[1], y0[lane] = t.y[0], y1[lane] = t.y[1];
    }
    const int64_t n = f.blockLength;
    D xs[kBlockLength];
    F ys[kBlockLength];
    GatherLanes<kLanes>(xs, in, n);
    const double glide = f.glide03;
    for (int64_t i = 0; i < n; ++i) {
        c0 += (g0 - c0) * glide;
        c1 += (g1 - c1) * glide;
        c2 += (g2 - c2) * glide;
        c3 += (g3 - c3) * glide;
        c4 += (g4 - c4) * glide;
        const D x = xs[i];
        const D y = c0 * x + c1 * x0 + c2 * x1 - c3 * y0 - c4 * y1;
        x1 = x0;
        x0 = x;
        y1 = y0;
        y0 = y;
        ys[i] = __builtin_convertvector(y, F);
    }
    ScatterLanes<kLanes>(out, ys, n);
    for (int64_t lane = 0; lane < count && lane < kLanes; ++lane) {
        Filter::TwoPole& t = f.twoPole[voices[lane]];
        t.current[0] = c0[lane], t.current[1] = c1[lane], t.current[2] = c2[lane];
        t.current[3] = c3[lane], t.current[4] = c4[lane];
        t.x[0] = x0[lane];
        t.x[1] = x1[lane];
        t.y[0] = y0[lane];
        t.y[1] = y1[lane];
    }
}

// Block-rate two-pole voices, four at a time with AVX, else in pairs.
void RunTwoPoleBlockGroup(Filter& f, const int64_t* voices, int64_t count)
{
    if (f.wideLanes != 0) {
        RunTwoPoleBlockQuad(f, voices, count);
        return;
    }
    for (int64_t first = 0; first < count; first += 2)
        RunTwoPoleBlocks(f, voices + first, std::min<int64_t>(2, count - first));
}

// Takes the voice's controls and tells which of its paths is to run: the
// block-rate path's block (RunTwoPoleBlocks) or the per-sample path
// (RunTwoPoleSamples or a group of lanes).
Pending ProcessTwoPole(Filter& f, int64_t v, bool reset)
{
    const float* fm = f.fm.get();
    Filter::TwoPole& t = f.twoPole[v];
    const double maximum = f.maximumCutoff;
    if (reset) {
        f.currentCutoff[v] = static_cast<float>(ClipCutoff(StartCutoff(f, v), maximum));
        f.currentResonance[v] = f.targetResonance[v];
        f.currentNotch[v] = f.targetNotch[v];
        f.currentType[v] = f.type[v];
        Filter::ComputeTwoPole(f, t.target, f.currentCutoff[v], f.currentResonance[v], f.currentNotch[v], f.type[v]);
        std::copy(t.target, t.target + 5, t.current);
        std::fill(t.x, t.x + 2, 0.0);
        std::fill(t.y, t.y + 2, 0.0);
        f.lastType[v] = f.type[v];
        f.lastPath[v] = Filter::kTwoPolePath;
    }

    const double drifted = f.driftedCutoff[v];
    if (f.fmBlockRate != 0) {
        const double cutoff = ClipCutoff(fm[0] != 0.0f ? drifted * f.exp9.Read(fm[0]) : drifted, maximum);
        if (f.currentNotch[v] != f.targetNotch[v] || f.currentType[v] != f.type[v]
            || f.currentResonance[v] != f.targetResonance[v] || f.currentCutoff[v] != static_cast<float>(cutoff)) {
            f.currentNotch[v] = f.targetNotch[v];
            f.currentType[v] = f.type[v];
            f.currentResonance[v] = f.targetResonance[v];
            f.currentCutoff[v] = static_cast<float>(cutoff);
            Filter::ComputeTwoPole(f, t.target, cutoff, f.currentResonance[v], f.currentNotch[v], f.type[v]);
        }
        return Pending::kTwoPoleBlock; // the block itself runs in a pair of voices
    }

    f.currentNotch[v] = f.targetNotch[v];
    f.currentType[v] = f.type[v];
    f.currentResonance[v] = f.targetResonance[v];
    return Pending::kTwoPoleSamples;
}

void ClearVoice(Filter& f, int64_t v)
{
    f.output[v].Zero();
    if (f.outputBuffers[v])
        std::fill(f.outputBuffers[v].get(), f.outputBuffers[v].get() + f.outputLength, 0.0f);
}

// The shared drift's step for a voice's block, in voice order (inline: a
// resting first voice's block is this step alone).
[[gnu::always_inline]] inline void StepDrift(Filter& f, int64_t v)
{
    const double x = AdvanceChaos(f);
    f.drift += (1.0f - f.drift - 2.0f * static_cast<float>(x)) * f.driftCoefficient;
    const float driftTarget = f.targetCutoff[v] * (1.0f + f.driftDepth * f.drift);
    f.driftedCutoff[v] += (driftTarget - f.driftedCutoff[v]) * 0.07f;
}

template <class F, class K, class Op>
void ForVoiceValues(F& f, int64_t v, K& kept, Op op)
{
    op(f.targetCutoff[v], kept.targetCutoff);
    op(f.targetResonance[v], kept.targetResonance);
    op(f.targetNotch[v], kept.targetNotch);
    op(f.driftCoefficient, kept.driftCoefficient);
    op(f.driftDepth, kept.driftDepth);
    op(f.type[v], kept.type);
    op(f.path[v], kept.path);
    for (int64_t k = 0; k < Filter::kAudioInputs; ++k)
        op(f.audioAmounts[k], kept.audioAmounts[k]);
    for (int64_t k = 0; k < Filter::kFmInputs; ++k)
        op(f.fmAmounts[k], kept.fmAmounts[k]);
}

// The sources a voice's FM inputs read (null where nothing is heard).

template <class F, class K, class Op>
void ForVoiceState(F& f, int64_t v, K& kept, Op op)
{
    op(f.chaos, kept.chaos);
    op(f.drift, kept.drift);
    op(f.driftedCutoff[v], kept.driftedCutoff);
}


// Everything of a voice's block in voice order (inputs, FM, the shared drift,
// the two-pole's controls, the ladder's start); what remains runs later in a
// group of voices: a two-pole's block-rate block, its per-sample path reading
// the FM in `f.fm`, or the ladder's block reading the FM kept in `ladderFm`.
Pending PrepareVoice(Filter& f, int64_t v, float* ladderFm)
{
    FillInput(f, v);
    JackRecord& jack = f.output[v];
    jack.ShiftHistory();
    FillFm(f, v);

    StepDrift(f, v);

    bool reset = f.previousState[v] != kVoiceActive;
    if (f.type[v] != f.lastType[v]) {
        f.lastType[v] = f.type[v];
        reset = true;
    }
    if (f.path[v] == Filter::kLadderPath) {
        StartLadder(f, v, reset || f.lastPath[v] != Filter::kLadderPath, f.inputBuffers[v].get() + 1, ladderFm);
        return Pending::kLadder;
    }
    return ProcessTwoPole(f, v, reset || f.lastPath[v] != Filter::kTwoPolePath);
}

} // namespace

int Filter::Init(Filter& f, const FilterControl& control, int64_t setUpCode, float sampleRate)
{
    (void)setUpCode;
    f.voiceCount = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
    Fill(f.resting, int64_t{0});
    // The ladder's lanes keep a block of samples on the stack.
    f.blockLength = std::clamp<int64_t>(control.blockLength, 1, kBlockLength);
    f.inverseBlock = 1.0f / static_cast<float>(f.blockLength);
    f.historyLength = control.historyLength;
    f.outputLength = f.blockLength + f.historyLength + kInputDelay;
    f.exp9 = TakeTable(control.exp9, f.ownExp9, Exp9, -3.0f, 3.0f);
    f.tan = TakeTable(control.tan, f.ownTan, [](double x) { return std::tan(x); }, 0.0f,
        static_cast<float>(M_PI / 2.0));
    f.fm = std::make_unique<float[]>(static_cast<size_t>(f.outputLength));
    f.heldFm = std::make_unique<float[]>(static_cast<size_t>(3 * f.outputLength));
    f.ladderFm = std::make_unique<float[]>(static_cast<size_t>(VoiceLanes::kLanes * f.outputLength));
    f.padOutput = std::make_unique<float[]>(static_cast<size_t>(f.outputLength));
    __builtin_cpu_init(); // idempotent: the answer holds even before this library's constructors ran
    f.wideLanes = __builtin_cpu_supports("avx") ? 1 : 0;
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        f.outputBuffers[v] = std::make_unique<float[]>(static_cast<size_t>(f.outputLength));
        f.inputBuffers[v] = std::make_unique<float[]>(static_cast<size_t>(f.blockLength + 1 + kInputDelay));
        f.output[v] = JackRecord{};
        f.output[v].staticFlag = 1;
        f.output[v].Attach(f.outputBuffers[v].get(), f.historyLength, f.blockLength);
    }
    f.driftCoefficient = 0.000002f;
    f.driftDepth = 1.0f;
    f.chaos = 0.1;
    f.chaosRate = 1.0;
    f.drift = 0.0f;
    f.fmBlockRate = 1;
    f.fmBufferUsed = 0;
    Fill(f.voiceState, kVoiceIdle);
    Fill(f.previousState, kVoiceIdle);
    Fill(f.type, static_cast<int64_t>(kLowPass));
    Fill(f.lastType, static_cast<int64_t>(kLowPass));
    Fill(f.currentType, static_cast<int64_t>(kLowPass));
    Fill(f.path, static_cast<int64_t>(kTwoPolePath));
    Fill(f.lastPath, static_cast<int64_t>(kTwoPolePath));
    Fill(f.targetCutoff, 20000.0f);
    Fill(f.driftedCutoff, 20000.0f);
    Fill(f.targetResonance, 1.0f);
    Fill(f.targetNotch, 1.0f);
    Fill(f.currentNotch, 1.0f);
    Fill(f.peak, 1.0f);
    Fill(f.limiterGain, 1.0f);
    Fill(f.limiterTarget, 1.0f);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        f.twoPole[v] = TwoPole{};
        f.twoPole[v].current[0] = f.twoPole[v].target[0] = 1.0;
        f.ladder[v] = Ladder{};
    }
    SetSampleRate(f, sampleRate);
    return 0;
}

void Filter::SetSampleRate(Filter& f, float sampleRate)
{
    const double fs = sampleRate;
    f.sampleRate = sampleRate;
    f.samplesPerMs = 0.001f * sampleRate;
    f.inverseSampleRate = 1.0f / sampleRate;
    f.piOverRate = M_PI / fs;
    f.rateOverPi = fs / M_PI;
    f.twoPiOverRate = 2.0 * M_PI / fs;
    f.maximumCutoff = 0.45f * sampleRate;
    f.inverseMaximumCutoff = 1.0f / f.maximumCutoff;
    f.blockCoefficient = static_cast<float>(1.0 - std::exp(-static_cast<double>(f.blockLength) / (0.01 * fs)));
    f.glide03 = Coefficient(0.0003, fs);
    f.glide01 = Coefficient(0.0001, fs);
    f.glide5 = Coefficient(0.005, fs);
    f.glide05 = Coefficient(0.0005, fs);
}

int Filter::Update(Filter& f, const FilterControl& control, int64_t code)
{
    switch (code) {
    case kUpdateVoice: {
        const int64_t v = std::clamp<int64_t>(control.voice, 0, kMaxVoices - 1);
        f.type[v] = control.type;
        f.targetCutoff[v] = control.cutoff;
        f.targetNotch[v] = control.notchRatio;
        if (control.type == kLadder) {
            f.path[v] = kLadderPath;
            const float k = std::min(0.2f * control.resonance, 4.0f);
            if (k > 3.99f && k != f.targetResonance[v]) {
                f.kickPeriod[v] = control.cutoff != 0.0f ? 1.0f / control.cutoff : 100.0f;
                if (f.peak[v] < 0.001f)
                    f.kickCounter[v] = static_cast<int64_t>(
                        f.kickPeriod[v] * 3.0 * f.sampleRate / static_cast<double>(f.blockLength) + 0.1);
            }
            f.targetResonance[v] = k;
        } else if (control.type == kBandPass || control.type == kNotch) {
            f.path[v] = kTwoPolePath;
            f.targetResonance[v] = control.resonance + 0.01f;
        } else {
            f.path[v] = kTwoPolePath;
            f.targetResonance[v] = 4.0f * control.resonance + 0.707f;
        }
        break;
    }
    case kUpdateAudioAmounts:
        std::copy(control.audioAmounts, control.audioAmounts + kAudioInputs, f.audioAmounts);
        break;
    case kUpdateFmAmounts:
        std::copy(control.fmAmounts, control.fmAmounts + kFmInputs, f.fmAmounts);
        break;
    case kUpdateVoiceState: {
        const int64_t v = std::clamp<int64_t>(control.voice, 0, kMaxVoices - 1);
        f.voiceState[v] = control.voiceState;
        break;
    }
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 0, kMaxVoices);
        for (int64_t v = count; v < f.voiceCount; ++v) {
            f.voiceState[v] = kVoiceIdle;
            ClearVoice(f, v);
        }
        f.voiceCount = count;
        break;
    }
    case kUpdateDrift:
        f.driftCoefficient = control.driftCoefficient;
        f.driftDepth = control.driftDepth;
        break;
    default:
        break;
    }
    return 0;
}

void Filter::Process(Filter& f)
{
    if (f.inUse == 0) {
        if (f.clearPending != 0) {
            f.clearPending = 0;
            for (int64_t v = 0; v < kMaxVoices; ++v)
                ClearVoice(f, v);
        }
        return;
    }
    // Per-sample two-pole paths run in groups of voices of one type: a voice
    // waits, its FM kept in `heldFm`, until the group is full or ends (the
    // paths share nothing, so the order in which they run does not matter).
    const int64_t lanes = f.wideLanes != 0 ? 4 : 2;
    int64_t group[4] = {};
    const float* groupFm[4] = {};
    int64_t waiting = 0;
    // Ladder voices run four at a time, whatever their modes.
    int64_t ladders[VoiceLanes::kLanes];
    const float* laddersFm[VoiceLanes::kLanes];
    int64_t laddersWaiting = 0;
    // Block-rate two-pole voices run four at a time (AVX) or two.
    int64_t blocks[4];
    int64_t blocksWaiting = 0;
    for (int64_t v = 0; v < f.voiceCount; ++v) {
        if (f.voiceState[v] != kVoiceActive) {
            f.previousState[v] = kVoiceIdle;
            continue;
        }
        if (f.resting[v] != 0) {
            StepDrift(f, v);
            continue;
        }
        float* ladderFm = f.ladderFm.get() + laddersWaiting * f.outputLength;
        const Pending pending = PrepareVoice(f, v, ladderFm);
        f.previousState[v] = kVoiceActive;
        if (pending == Pending::kLadder) {
            ladders[laddersWaiting] = v;
            laddersFm[laddersWaiting++] = ladderFm;
            if (laddersWaiting == VoiceLanes::kLanes) {
                RunLadderGroup(f, ladders, laddersWaiting, laddersFm);
                laddersWaiting = 0;
            }
            continue;
        }
        if (pending == Pending::kTwoPoleBlock) {
            blocks[blocksWaiting++] = v;
            if (blocksWaiting == lanes) {
                RunTwoPoleBlockGroup(f, blocks, blocksWaiting);
                blocksWaiting = 0;
            }
            continue;
        }
        if (waiting > 0 && f.type[group[0]] != f.type[v]) {
            RunWaiting(f, group, groupFm, waiting);
            waiting = 0;
        }
        if (!KnownTwoPoleType(f.type[v])) {
            RunTwoPoleSamples(f, v, f.fm.get());
            continue;
        }
        group[waiting] = v;
        if (waiting + 1 == lanes) {
            groupFm[waiting] = f.fm.get();
            if (lanes == 4)
                RunTwoPoleSampleQuad(f, group, groupFm);
            else
                RunTwoPoleSamplePair(f, group, groupFm);
            waiting = 0;
            continue;
        }
        float* held = f.heldFm.get() + waiting * f.outputLength;
        std::copy(f.fm.get(), f.fm.get() + f.blockLength, held);
        groupFm[waiting++] = held;
    }
    if (waiting > 0)
        RunWaiting(f, group, groupFm, waiting);
    if (blocksWaiting > 0)
        RunTwoPoleBlockGroup(f, blocks, blocksWaiting);
    if (laddersWaiting > 0)
        RunLadderGroup(f, ladders, laddersWaiting, laddersFm);
}

namespace {

// Process, called out of line: a resting first voice's block saves no registers for it.
[[gnu::noinline]] void ProcessEveryVoice(Filter& f) { Filter::Process(f); }

} // namespace

void Filter::ProcessFirstVoice(Filter& f)
{
    // A resting first voice steps its drift alone; anything else as Process.
    if (FirstVoiceRests(f))
        StepDrift(f, 0);
    else
        ProcessEveryVoice(f);
}

void Filter::RestFirstVoice(Filter& f, int64_t blocks)
{
    for (int64_t b = 0; b < blocks; ++b)
        StepDrift(f, 0);
}

void Filter::ProcessVoice(Filter& f, int64_t v)
{
    const float* ladderFm = f.ladderFm.get();
    switch (PrepareVoice(f, v, f.ladderFm.get())) {
    case Pending::kLadder:
        RunLadderGroup(f, &v, 1, &ladderFm);
        break;
    case Pending::kTwoPoleSamples:
        RunTwoPoleSamples(f, v, f.fm.get());
        break;
    case Pending::kTwoPoleBlock:
        RunTwoPoleBlocks(f, &v, 1);
        break;
    }
}


void Filter::Silence(Filter& f)
{
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        f.ladder[v] = Ladder{};
        f.twoPole[v] = TwoPole{};
        f.peak[v] = f.limiterGain[v] = f.limiterTarget[v] = 0.0f;
        f.targetCutoff[v] = f.driftedCutoff[v] = f.currentCutoff[v] = f.modulatedCutoff[v] = 0.0f;
        f.targetResonance[v] = f.currentResonance[v] = 0.0f;
        f.targetNotch[v] = f.currentNotch[v] = 0.0f;
        f.type[v] = f.lastType[v] = f.currentType[v] = 0;
        f.path[v] = f.lastPath[v] = 0;
        f.kickCounter[v] = 0;
        f.kickPeriod[v] = 0.0f;
        if (f.inputBuffers[v])
            std::fill(f.inputBuffers[v].get(), f.inputBuffers[v].get() + f.blockLength + 1 + kInputDelay, 0.0f);
        ClearVoice(f, v);
    }
}

void Filter::Free(Filter& f)
{
    f.fm.reset();
    f.heldFm.reset();
    f.ladderFm.reset();
    f.padOutput.reset();
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        f.outputBuffers[v].reset();
        f.inputBuffers[v].reset();
        f.output[v].samples = nullptr;
    }
    f.ownExp9.reset();
    f.ownTan.reset();
    f.exp9 = LookupTable{};
    f.tan = LookupTable{};
}

bool Filter::PlainLadder(const Filter& f, int64_t v)
{
    if (f.inUse == 0 || f.path[v] != kLadderPath || f.lastPath[v] != kLadderPath || f.type[v] != f.lastType[v]
        || f.previousState[v] != kVoiceActive || f.kickCounter[v] != 0 || !(f.targetResonance[v] < 3.99f)
        || !SameBitsOf(f.currentResonance[v], f.targetResonance[v]))
        return false;
    // Far enough below the limiter's threshold (1) that a start from another
    // state, as the same input drives it, does not reach it either.
    if (!(f.peak[v] < 0.4f) || f.limiterGain[v] != 1.0f || f.limiterTarget[v] != 1.0f)
        return false;
    const JackRecord* sources[kFmInputs];
    Filter::HeldSources(f, v, sources);
    for (const JackRecord* in : sources)
        if (in != nullptr && !in->HoldsOneValue())
            return false;
    return true;
}

namespace {
// Where a glide has arrived: a cutoff that glides per sample (its FM not at
// block rate) keeps gliding, in doubles, until a float holds its target
// (a quarter unit in the last place).
constexpr double kGlideArrived = 0x1p-26;
} // namespace

int64_t Filter::SettlingSamples(const Filter& f, int64_t v)
{
    // The cutoff the held FM gives on the drifted cutoff and on the one the
    // drift glides to: a cutoff still gliding there plays at the lowest of
    // them once it arrives, and a replay from a kept state (which starts at
    // the target) is exact only from where it has arrived.
    const JackRecord* sources[kFmInputs];
    HeldSources(f, v, sources);
    float fm = 0.0f;
    for (int64_t k = 0; k < kFmInputs; ++k)
        if (sources[k] != nullptr)
            fm += sources[k]->samples[0] * f.fmAmounts[k];
    const double ceiling = f.maximumCutoff * (1.0 - f.currentResonance[v] / 64.0);
    const double scale = fm != 0.0f ? f.exp9.Read(fm) : 1.0;
    const double held = ClipCutoff(f.driftedCutoff[v] * scale, ceiling);
    const double current = f.currentCutoff[v];
    const double lowest = std::min({current, held, ClipCutoff(f.targetCutoff[v] * scale, ceiling)});
    double glide = 0.0;
    if (!(held > 0.0))
        return std::numeric_limits<int64_t>::max();
    if (const double off = std::fabs(current - held) / held; off > 0.0 && f.glide5 > 0.0f)
        glide = std::log(off / kGlideArrived) / -std::log1p(-static_cast<double>(f.glide5))
            + 2.0 * static_cast<double>(f.blockLength);
    // The ladder's poles, each stage w / (s + w) with feedback k, through the
    // bilinear map: the slowest decays by |z| per sample. The drift moves
    // the cutoff a few per cent at most: taken a tenth lower.
    const double cutoff = 0.9 * lowest;
    const double w = 2.0 * std::tan(std::min(cutoff * f.piOverRate, 1.5));
    const double r = std::sqrt(std::sqrt(std::max(static_cast<double>(f.currentResonance[v]), 0.0)));
    const double re = w * (-1.0 + r * 0.70710678118654752);
    const double im = w * r * 0.70710678118654752;
    const double z = std::sqrt(((2.0 + re) * (2.0 + re) + im * im) / ((2.0 - re) * (2.0 - re) + im * im));
    if (!(z < 1.0))
        return std::numeric_limits<int64_t>::max();
    // e^-48: with the fourfold pole's growth (48^3 / 6, e^9.8) still below
    // half a unit in the last place of the state's doubles (2^-54, e^-37.4)
    // against a start state of any size the input allows (e^-24 left them
    // some 1e-11 apart, heard once the sound moved). The rounding can still
    // keep a last-place difference in the output stages alive: only a replay
    // from the rest's own start is exact to the bit.
    const double samples = glide + 48.0 / -std::log(z);
    return samples < 1e9 ? static_cast<int64_t>(samples) + 1 : std::numeric_limits<int64_t>::max();
}

void Filter::KeepState(const Filter& f, int64_t v, KeptVoice& kept)
{
    ForVoiceState(f, v, kept, [](const auto& live, auto& k) { k = live; });
}

void Filter::KeepVoice(const Filter& f, int64_t v, KeptVoice& kept)
{
    KeepState(f, v, kept);
    ForVoiceValues(f, v, kept, [](const auto& live, auto& k) { k = live; });
    const JackRecord* sources[kFmInputs];
    Filter::HeldSources(f, v, sources);
    for (int64_t k = 0; k < kFmInputs; ++k)
        kept.heldInputs[k] = sources[k] != nullptr ? sources[k]->samples[0] : 0.0f;
}

void Filter::PutHeldInputs(Filter& f, int64_t v, const float (&values)[kFmInputs], HeldInputs& saved)
{
    const JackRecord* sources[kFmInputs];
    Filter::HeldSources(f, v, sources);
    for (int64_t k = 0; k < kFmInputs; ++k) {
        if (sources[k] == nullptr)
            continue;
        JackRecord& jack = const_cast<JackRecord&>(*sources[k]);
        jack.CopyOut(saved.samples[k]);
        std::fill(jack.samples - jack.history, jack.samples + jack.blockLength, values[k]);
    }
}

void Filter::TakeBackHeldInputs(Filter& f, int64_t v, const HeldInputs& saved)
{
    const JackRecord* sources[kFmInputs];
    Filter::HeldSources(f, v, sources);
    for (int64_t k = kFmInputs - 1; k >= 0; --k)
        if (sources[k] != nullptr)
            const_cast<JackRecord&>(*sources[k]).CopyIn(saved.samples[k]);
}

void Filter::RestoreVoice(Filter& f, int64_t v, const KeptVoice& state, const KeptVoice& values, bool clearState)
{
    ForVoiceState(f, v, state, [](auto& live, const auto& k) { live = k; });
    RestoreValues(f, v, values);
    if (clearState) {
        std::fill(f.ladder[v].x, f.ladder[v].x + 4, 0.0);
        std::fill(f.ladder[v].y, f.ladder[v].y + 4, 0.0);
        std::fill_n(f.inputBuffers[v].get(), f.blockLength + 1 + kInputDelay, 0.0f);
        // Where a block-rate block at the kept FM leaves the glide and the limiter.
        float fm = 0.0f;
        for (int64_t k = 0; k < kFmInputs; ++k)
            fm += values.heldInputs[k] * f.fmAmounts[k];
        const double ceiling = f.maximumCutoff * (1.0 - f.currentResonance[v] / 64.0);
        const double drifted = f.driftedCutoff[v];
        const double cutoff = ClipCutoff(fm != 0.0f ? drifted * f.exp9.Read(fm) : drifted, ceiling);
        f.currentCutoff[v] = f.modulatedCutoff[v] = static_cast<float>(cutoff);
        f.peak[v] = f.limiterGain[v] = 1.0f;
    }
}

void Filter::RestoreValues(Filter& f, int64_t v, const KeptVoice& kept)
{
    ForVoiceValues(f, v, kept, [](auto& live, const auto& k) { live = k; });
}

void Filter::HeldSources(const Filter& f, int64_t v, const JackRecord* (&sources)[kFmInputs])
{
    for (int64_t k = 0; k < Filter::kFmInputs; ++k) {
        const JackRecord* in = JackRecord::Source(f.fmInputs[k], v);
        sources[k] = in != nullptr && in->samples != nullptr && f.fmAmounts[k] != 0.0f ? in : nullptr;
    }
}

bool Filter::SameValues(const Filter& f, int64_t v, const KeptVoice& kept)
{
    return KeptPairsSameBits([&](auto op) { ForVoiceValues(f, v, kept, op); });
}

bool Filter::SameVoice(const Filter& f, int64_t v, const KeptVoice& kept)
{
    return SameValues(f, v, kept) && KeptPairsSameBits([&](auto op) { ForVoiceState(f, v, kept, op); });
}

void Filter::ComputeLadder(const Filter& f, Ladder& l, double cutoff)
{
    const double t = f.tan.Read(static_cast<float>(cutoff * f.piOverRate));
    const double w = f.twoPiOverRate * static_cast<float>(t * f.rateOverPi);
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double w4 = w2 * w2;
    l.b[0] = w4;
    l.b[1] = 4.0 * w4;
    l.b[2] = 6.0 * w4;
    l.b[3] = 4.0 * w4;
    l.b[4] = w4;
    const double plus = (2.0 + w) * (2.0 + w);
    const double minus = (2.0 - w) * (2.0 - w);
    l.a[0] = plus * plus;
    l.a[1] = 4.0 * w4 + 16.0 * w3 - 64.0 * w - 64.0;
    l.a[2] = 6.0 * w4 - 48.0 * w2 + 96.0;
    l.a[3] = 4.0 * w4 - 16.0 * w3 + 64.0 * w - 64.0;
    l.a[4] = minus * minus;
}

void Filter::ComputeTwoPole(const Filter& f, double* c, double cutoff, double q, double notch, int64_t type)
{
    TwoPoleCoefficients(f, c, cutoff, 1.0 / q, notch, type);
}

// The lines a voice's block reads: its fields as kept, the resting check, the records of its FM
// sources. Issued before the block, their misses overlap instead of one after another.
void Filter::PrefetchVoice(const Filter& f, int64_t v)
{
    static constexpr KeptVoice kNoKept{};
    constexpr auto kFetch = [](const auto& live, const auto&) { PrefetchLines(&live); };
    ForVoiceState(f, v, kNoKept, kFetch);
    ForVoiceValues(f, v, kNoKept, kFetch);
    PrefetchLines(&f.inUse, &f.voiceState[v], &f.resting[v]);
    for (int64_t k = 0; k < kFmInputs; ++k)
        PrefetchLines(&f.fmInputs[k][v]);
    for (int64_t k = 0; k < kFmInputs; ++k)
        PrefetchLines(f.fmInputs[k][v]);
}

} // namespace Ondrel::Processor
