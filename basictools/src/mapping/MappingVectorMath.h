#pragma once

// Four-float arithmetic for the block forms of the knob-mapping curves, in GCC
// vector extensions (SSE2 on x86-64, no wider instruction sets), with the
// Cephes single-precision log and exp polynomials.

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>

namespace Ondrel::MappingTools::VectorMath {

typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 Splat(float value)
{
    return Float4{value, value, value, value};
}

// memcpy keeps an unaligned buffer safe; it compiles to one load or store.
inline Float4 Load(const float* values)
{
    Float4 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

inline void Store(float* values, Float4 v)
{
    std::memcpy(values, &v, sizeof v);
}

// Comparison masks are all ones (-1) or all zeros per lane: adding a mask
// subtracts 1, and-ing keeps or clears a lane without a branch or a blend.
inline Float4 KeepWhere(Int4 mask, Float4 x)
{
    return std::bit_cast<Float4>(std::bit_cast<Int4>(x) & mask);
}

inline Float4 Min(Float4 a, Float4 b)
{
#ifdef __SSE2__
    return _mm_min_ps(a, b);
#else
    return b < a ? b : a;
#endif
}

inline Float4 Max(Float4 a, Float4 b)
{
#ifdef __SSE2__
    return _mm_max_ps(a, b);
#else
    return b > a ? b : a;
#endif
}

// floor(x) as integers.
inline Int4 FloorToInt(Float4 x)
{
    const Int4 truncated = __builtin_convertvector(x, Int4);
    return truncated + (__builtin_convertvector(truncated, Float4) > x); // -1 where truncation rounded up
}

// Natural logarithm for x > 0 (NaN for x < 0; callers handle x == 0).
inline Float4 Log(Float4 x)
{
    const Int4 bits = std::bit_cast<Int4>(x);
    Float4 exponent = __builtin_convertvector(((bits >> 23) & 0xff) - 126, Float4);
    const Int4 mantissaBits = (bits & 0x007fffff) | 0x3f000000; // mantissa in [0.5, 1)
    Float4 m = std::bit_cast<Float4>(mantissaBits);

    const Int4 belowSqrtHalf = m < 0.707106781186547524f;
    exponent += __builtin_convertvector(belowSqrtHalf, Float4); // one less below sqrt(1/2)
    m = m + KeepWhere(belowSqrtHalf, m) - 1.0f;                  // and the mantissa doubled

    const Float4 z = m * m;
    Float4 y = 7.0376836292E-2f * m - 1.1514610310E-1f;
    y = y * m + 1.1676998740E-1f;
    y = y * m - 1.2420140846E-1f;
    y = y * m + 1.4249322787E-1f;
    y = y * m - 1.6668057665E-1f;
    y = y * m + 2.0000714765E-1f;
    y = y * m - 2.4999993993E-1f;
    y = y * m + 3.3333331174E-1f;
    y = y * m * z - 0.5f * z;
    const Float4 result = m + y + exponent * 0.693147182f;
    const Int4 negative = x < 0.0f;
    return std::bit_cast<Float4>(std::bit_cast<Int4>(result) | negative); // all ones: NaN
}

inline Float4 Exp(Float4 x)
{
    constexpr float kLimit = 88.3762589f;
    x = Max(Min(x, Splat(kLimit)), Splat(-kLimit));

    const Int4 power = FloorToInt(x * 1.44269504088896341f + 0.5f);
    const Float4 n = __builtin_convertvector(power, Float4);
    x = x - n * 0.693359375f + n * 2.12194440e-4f; // ln 2 in two parts
    const Float4 z = x * x;
    Float4 y = 1.9875691500E-4f * x + 1.3981999507E-3f;
    y = y * x + 8.3334519073E-3f;
    y = y * x + 4.1665795894E-2f;
    y = y * x + 1.6666665459E-1f;
    y = y * x + 5.0000001201E-1f;
    y = y * z + x + 1.0f;

    const Int4 scaleBits = (power + 127) << 23; // 2^n
    return y * std::bit_cast<Float4>(scaleBits);
}

// base^exponent for base >= 0; a base of exactly 0 gives 0.
inline Float4 Pow(Float4 base, float exponent)
{
    const Float4 power = Exp(Log(base) * exponent);
    return KeepWhere(base != 0.0f, power);
}

// Applies the four-lane function to floor(count / 4) groups in place; the last
// count % 4 values are left as they are.
template <class Function>
inline void MapGroupsOfFour(float* values, unsigned count, Function function)
{
    for (unsigned i = 0; i + 4 <= count; i += 4)
        Store(values + i, function(Load(values + i)));
}

} // namespace Ondrel::MappingTools::VectorMath
