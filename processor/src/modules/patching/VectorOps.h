#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Ondrel::Processor::VectorOps {

// Block loops over four floats at a time with GCC vector extensions (SSE2
// on x86-64, no wider instruction set assumed), plus a scalar tail; the
// loops are unrolled four times (a block's eleven steps otherwise spend as
// many instructions on the loop as on the samples).
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 Load(const float* p)
{
    Float4 v;
    __builtin_memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store(float* p, Float4 v) { __builtin_memcpy(p, &v, sizeof(v)); }

// Whether any of n pointers is non-null: two are ORed at a time (the
// compiler does not vectorise this reduction by itself at -O2).
inline bool AnyNonNull(const void* const* pointers, int64_t n)
{
    typedef uint64_t Word2 __attribute__((vector_size(16)));
    Word2 any = {0, 0};
    int64_t i = 0;
#pragma GCC unroll 16
    for (; i + 2 <= n; i += 2) {
        Word2 w;
        __builtin_memcpy(&w, pointers + i, sizeof(w));
        any |= w;
    }
    uint64_t rest = any[0] | any[1];
    for (; i < n; ++i)
        rest |= pointers[i] != nullptr ? 1u : 0u;
    return rest != 0;
}

// out[i] = value
inline void Fill(float* out, float value, int64_t n)
{
    const Float4 v = {value, value, value, value};
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, v);
    for (; i < n; ++i)
        out[i] = value;
}

// out[i] = in[i]; the two ranges must not overlap
inline void Copy(float* out, const float* in, int64_t n)
{
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(in + i));
    for (; i < n; ++i)
        out[i] = in[i];
}

// out[i] = in[i] * gain
inline void Scale(float* out, const float* in, float gain, int64_t n)
{
    const Float4 g = {gain, gain, gain, gain};
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(in + i) * g);
    for (; i < n; ++i)
        out[i] = in[i] * gain;
}

// out[i] += value
inline void AddConstant(float* out, float value, int64_t n)
{
    const Float4 v = {value, value, value, value};
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(out + i) + v);
    for (; i < n; ++i)
        out[i] += value;
}

// out[i] += in[i]
inline void Add(float* out, const float* in, int64_t n)
{
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(out + i) + Load(in + i));
    for (; i < n; ++i)
        out[i] += in[i];
}

// out[i] += (a[i] * ga + b[i] * gb)
inline void AddScaledPair(float* out, const float* a, float ga, const float* b, float gb, int64_t n)
{
    const Float4 va = {ga, ga, ga, ga};
    const Float4 vb = {gb, gb, gb, gb};
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(out + i) + (Load(a + i) * va + Load(b + i) * vb));
    for (; i < n; ++i)
        out[i] += a[i] * ga + b[i] * gb;
}

// out[i] += in[i] * gain
inline void AddScaled(float* out, const float* in, float gain, int64_t n)
{
    const Float4 g = {gain, gain, gain, gain};
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(out + i) + Load(in + i) * g);
    for (; i < n; ++i)
        out[i] += in[i] * gain;
}

// out[i] *= gain[i]
inline void Multiply(float* out, const float* gain, int64_t n)
{
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
        Store(out + i, Load(out + i) * Load(gain + i));
    for (; i < n; ++i)
        out[i] *= gain[i];
}

// x[i] limited to [-limit, limit]
inline void Clip(float* x, float limit, int64_t n)
{
    const Float4 hi = {limit, limit, limit, limit};
    const Float4 lo = -hi;
    int64_t i = 0;
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4) {
        Float4 v = Load(x + i);
        v = v > hi ? hi : v;
        v = v < lo ? lo : v;
        Store(x + i, v);
    }
    for (; i < n; ++i)
        x[i] = x[i] > limit ? limit : (x[i] < -limit ? -limit : x[i]);
}

// f(i) at every fourth index of a run whose length N (a multiple of four) is
// known when compiled, such as the engine's block: laid out in full, no loop
// control is left.
template <int64_t N, class F>
[[gnu::always_inline]] inline void EachQuadKnown(F f)
{
    static_assert(N % 4 == 0);
#pragma GCC unroll 16
    for (int64_t i = 0; i < N; i += 4)
        f(i);
}

// Fill, Add, AddScaled, AddScaledPair and Scale over such a run: the same sums.
template <int64_t N>
inline void FillKnown(float* out, float value)
{
    const Float4 v = {value, value, value, value};
    EachQuadKnown<N>([=](int64_t i) { Store(out + i, v); });
}
template <int64_t N>
inline void AddKnown(float* out, const float* in)
{
    EachQuadKnown<N>([=](int64_t i) { Store(out + i, Load(out + i) + Load(in + i)); });
}
template <int64_t N>
inline void AddScaledKnown(float* out, const float* in, float gain)
{
    const Float4 g = {gain, gain, gain, gain};
    EachQuadKnown<N>([=](int64_t i) { Store(out + i, Load(out + i) + Load(in + i) * g); });
}
template <int64_t N>
inline void AddScaledPairKnown(float* out, const float* a, float ga, const float* b, float gb)
{
    const Float4 va = {ga, ga, ga, ga};
    const Float4 vb = {gb, gb, gb, gb};
    EachQuadKnown<N>([=](int64_t i) { Store(out + i, Load(out + i) + (Load(a + i) * va + Load(b + i) * vb)); });
}
template <int64_t N>
inline void ScaleKnown(float* out, const float* in, float gain)
{
    const Float4 g = {gain, gain, gain, gain};
    EachQuadKnown<N>([=](int64_t i) { Store(out + i, Load(in + i) * g); });
}

// Whether two floats are the same bit for bit (signed zeros differ, a NaN
// equals itself): the test for a recurrence having reached its fixed point.
inline bool SameBits(float a, float b) { return __builtin_memcmp(&a, &b, sizeof(a)) == 0; }
inline bool SameBits(double a, double b) { return __builtin_memcmp(&a, &b, sizeof(a)) == 0; }

// Whether every x[i] has the bits of x[0] (n > 0): a block that holds one
// value, four compared at a time.
inline bool AllSameBits(const float* x, int64_t n)
{
    typedef int32_t Int4 __attribute__((vector_size(16)));
    int32_t first = 0;
    __builtin_memcpy(&first, x, sizeof(first));
    const Int4 held = {first, first, first, first};
    Int4 differ = {0, 0, 0, 0};
    // The whole groups of four, then at most three more: the rest's bound is
    // plain to the compiler (n - whole < 4), whatever n it inlines.
    const int64_t whole = n & ~int64_t{3};
#pragma GCC unroll 4
    for (int64_t i = 0; i < whole; i += 4) {
        Int4 v;
        __builtin_memcpy(&v, x + i, sizeof(v));
        differ |= v ^ held;
    }
    int32_t rest = differ[0] | differ[1] | differ[2] | differ[3];
    for (int64_t i = whole; i < n; ++i) {
        int32_t bits = 0;
        __builtin_memcpy(&bits, x + i, sizeof(bits));
        rest |= bits ^ first;
    }
    return rest == 0;
}

// Whether every x[i] is +0 bit for bit (n > 0): the input at which a
// delay line that holds only +0 keeps holding it.
inline bool AllPlusZero(const float* x, int64_t n)
{
    uint32_t first = 0;
    __builtin_memcpy(&first, x, sizeof(first));
    return first == 0 && AllSameBits(x, n);
}

// The largest |x[i]| (n > 0), four at a time; infinity when some x[i] is a NaN.
inline float PeakMagnitude(const float* x, int64_t n)
{
    typedef int32_t Int4 __attribute__((vector_size(16)));
    const Int4 magnitudeBits = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    Float4 peak = {0.0f, 0.0f, 0.0f, 0.0f};
    Int4 unordered = {0, 0, 0, 0};
    const int64_t whole = n & ~int64_t{3};
#pragma GCC unroll 4
    for (int64_t i = 0; i < whole; i += 4) {
        Int4 bits;
        __builtin_memcpy(&bits, x + i, sizeof(bits));
        bits &= magnitudeBits;
        Float4 v;
        __builtin_memcpy(&v, &bits, sizeof(v));
        unordered |= v != v;
        peak = v > peak ? v : peak;
    }
    bool nan = (unordered[0] | unordered[1] | unordered[2] | unordered[3]) != 0;
    float result = std::max(std::max(peak[0], peak[1]), std::max(peak[2], peak[3]));
    for (int64_t i = whole; i < n; ++i) {
        nan = nan || x[i] != x[i];
        result = std::max(result, std::fabs(x[i]));
    }
    return nan ? std::numeric_limits<float>::infinity() : result;
}

// Whether every x[i] is zero (either sign): no bit but the sign set, four
// at a time.
inline bool AllZero(const float* x, int64_t n)
{
    typedef int32_t Int4 __attribute__((vector_size(16)));
    if (n > 0 && x[0] != 0.0f) // a sounding block mostly says so at once
        return false;
    Int4 any = {0, 0, 0, 0};
    const int64_t whole = n & ~int64_t{3};
#pragma GCC unroll 4
    for (int64_t i = 0; i < whole; i += 4) {
        Int4 v;
        __builtin_memcpy(&v, x + i, sizeof(v));
        any |= v;
    }
    int32_t rest = (any[0] | any[1] | any[2] | any[3]) & 0x7fffffff;
    for (int64_t i = whole; i < n; ++i) {
        int32_t bits = 0;
        __builtin_memcpy(&bits, x + i, sizeof(bits));
        rest |= bits & 0x7fffffff;
    }
    return rest == 0;
}

} // namespace Ondrel::Processor::VectorOps
