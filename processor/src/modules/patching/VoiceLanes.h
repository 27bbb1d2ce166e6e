#pragma once

#include "EngineConstants.h"
#include "LookupTable.h"
#include "modules/patching/VectorOps.h"

#include <cstdint>
#include <emmintrin.h>

namespace Ondrel::Processor::VoiceLanes {

// Four voices per instruction: a module keeps its per-voice state four
// voices side by side (voice v in lane v % 4 of group v / 4) and runs its
// per-sample loops on whole groups with SSE2 (GCC vector extensions, no
// wider instruction set). Voices that are not to render are masked, not
// branched on; a voice count that is not a multiple of four pads the last
// group with idle lanes.
using VectorOps::Float4;
typedef int32_t Mask4 __attribute__((vector_size(16))); // per lane: -1 true, 0 false
typedef double Double2 __attribute__((vector_size(16)));
typedef int64_t Word2 __attribute__((vector_size(16)));

inline constexpr int64_t kLanes = 4;
inline constexpr int64_t kMaxGroups = (kMaxVoices + kLanes - 1) / kLanes;
inline constexpr int64_t kPaddedVoices = kMaxGroups * kLanes;

// Groups of four that hold `voices` voices, the last one padded.
constexpr int64_t GroupCount(int64_t voices) { return (voices + kLanes - 1) / kLanes; }

inline Float4 Splat4(float x) { return Float4{x, x, x, x}; }

// Per-voice values of a module laid out four voices to a 16-byte group.
template <typename T>
struct alignas(16) LaneArray {
    T values[kPaddedVoices] = {};

    T& operator[](int64_t voice) { return values[voice]; }
    const T& operator[](int64_t voice) const { return values[voice]; }
    T* Group(int64_t group) { return values + group * kLanes; }
    const T* Group(int64_t group) const { return values + group * kLanes; }
    void Fill(T value)
    {
        for (T& v : values)
            v = value;
    }
};

inline Float4 LoadGroup(const LaneArray<float>& a, int64_t group)
{
    Float4 v;
    __builtin_memcpy(&v, a.Group(group), sizeof(v));
    return v;
}

inline void StoreGroup(LaneArray<float>& a, int64_t group, Float4 v) { __builtin_memcpy(a.Group(group), &v, sizeof(v)); }

// The lanes of a group whose voice exists (below `voices`) and is in `state`.
inline Mask4 StateMask(const int64_t* states, int64_t group, int64_t voices, int64_t state)
{
    Mask4 mask = {};
    for (int64_t lane = 0; lane < kLanes; ++lane) {
        const int64_t voice = group * kLanes + lane;
        mask[lane] = voice < voices && states[voice] == state ? -1 : 0;
    }
    return mask;
}

inline bool Any(Mask4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// mask ? a : b, lane by lane.
inline Float4 Select(Mask4 mask, Float4 a, Float4 b) { return mask ? a : b; }

// std::clamp(x, low, high) lane by lane, NaN passed through as std::clamp
// passes it: the engine's saturation of control values and inputs.
template <typename V>
inline V Clamp(V x, V low, V high)
{
    return x < low ? low : (high < x ? high : x);
}

// The entries at each lane's index `at` and after it, the two ends of its
// interpolation: the low and the high ones. The entries are read lane by
// lane into scalars and the vectors built from them in registers (lanes
// written one at a time into a vector in memory and read back whole would
// stall on the store); from two lanes on, each lane's two in one 8-byte read
// (an unaligned one: the entries are floats), then sorted into the two.
template <int64_t kUsed>
inline void EntryPairs(const LookupTable& table, const int32_t (&at)[kLanes], Float4& low, Float4& high)
{
    if constexpr (kUsed == 1) {
        low = Splat4(table.entries[at[0]]);
        high = Splat4(table.entries[at[0] + 1]);
    } else {
        const auto pair = [&](int64_t lane) {
            return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table.entries + at[lane])));
        };
        const __m128 first2 = _mm_unpacklo_ps(pair(0), pair(1));
        const __m128 last2 = _mm_unpacklo_ps(pair(2), pair(3));
        low = static_cast<Float4>(_mm_movelh_ps(first2, last2));
        high = static_cast<Float4>(_mm_movehl_ps(last2, first2));
    }
}

// LookupTable::Read lane by lane, the same bits: the same clamping at both
// ends (NaN reads the first entry), the same truncated index and the same
// interpolation, each done once for four lanes. Only the first `kUsed`
// lanes read the table (a caller with fewer voices); the others are
// meaningless.
template <int64_t kUsed = kLanes>
inline Float4 ReadTable(const LookupTable& table, Float4 x)
{
    static_assert(kUsed >= 1 && kUsed <= kLanes);
    const Float4 first = Splat4(table.entries[0]);
    const Float4 last = Splat4(table.entries[table.countMinusOne]);
    const Mask4 below = !(x > Splat4(table.minimum));
    const Mask4 above = x >= Splat4(table.maximum);
    // Lanes outside the range read position 0, so that no conversion of an
    // out-of-range or NaN value is made; their result is replaced below.
    const Float4 position = Select(below | above, Splat4(0.0f), x * Splat4(table.scale) + Splat4(table.offset));
    const Mask4 index = __builtin_convertvector(position, Mask4);
    const Mask4 rounding = index >= static_cast<int32_t>(table.count);
    int32_t at[kLanes];
    const Mask4 taken = rounding != 0 ? Mask4{} : index;
    __builtin_memcpy(at, &taken, sizeof(at));
    for (int64_t lane = kUsed; lane < kLanes; ++lane)
        at[lane] = 0;
    Float4 low, high;
    EntryPairs<kUsed>(table, at, low, high);
    const Float4 fraction = position - __builtin_convertvector(index, Float4);
    const Float4 inside = (Splat4(1.0f) - fraction) * low + fraction * high;
    return Select(below, first, Select(above | rounding, last, inside));
}

// Whether every used lane of x lies strictly inside the table's range with
// its index below the count, where ReadTableInside reads what ReadTable does.
template <int64_t kUsed = kLanes>
inline bool InsideTable(const LookupTable& table, Float4 x)
{
    const Mask4 inside = (x > Splat4(table.minimum)) & (x < Splat4(table.maximum))
        & (__builtin_convertvector(x * Splat4(table.scale) + Splat4(table.offset), Mask4)
            < static_cast<int32_t>(table.count));
    constexpr int kBits = (1 << kUsed) - 1;
    return (_mm_movemask_ps(reinterpret_cast<__m128>(inside)) & kBits) == kBits;
}

// ReadTable for lanes that InsideTable finds inside: the same position,
// index and interpolation, without the ends' selections.
template <int64_t kUsed = kLanes>
inline Float4 ReadTableInside(const LookupTable& table, Float4 x)
{
    static_assert(kUsed >= 1 && kUsed <= kLanes);
    const Float4 position = x * Splat4(table.scale) + Splat4(table.offset);
    const Mask4 index = __builtin_convertvector(position, Mask4);
    int32_t at[kLanes];
    for (int64_t lane = 0; lane < kLanes; ++lane)
        at[lane] = index[lane < kUsed ? lane : 0];
    Float4 low, high;
    EntryPairs<kUsed>(table, at, low, high);
    const Float4 fraction = position - __builtin_convertvector(index, Float4);
    return (Splat4(1.0f) - fraction) * low + fraction * high;
}

// 2^x for two doubles with |x| <= 1000: the power of two rounded to the
// nearest integer n is built from its bits, 2^(x - n) from its series to
// about one part in 1e16 (so a float taken from it rounds as one taken from
// std::exp2, but for results within 1e-16 of a float's rounding boundary).
inline Double2 Exp2(Double2 x)
{
    const Double2 magic = {0x1.8p52, 0x1.8p52}; // adding it rounds to an integer
    const Double2 shifted = x + magic;
    const Double2 n = shifted - magic;
    Word2 shiftedBits, magicBits;
    __builtin_memcpy(&shiftedBits, &shifted, sizeof(shiftedBits));
    __builtin_memcpy(&magicBits, &magic, sizeof(magicBits));
    const Word2 exponent = shiftedBits - magicBits; // n as an integer
    // 2^n in two halves, each within the double's normal range for |n| <= 1000.
    const Word2 half = exponent >> 1;
    const Word2 bitsA = (half + 1023) << 52;
    const Word2 bitsB = (exponent - half + 1023) << 52;
    Double2 scaleA, scaleB;
    __builtin_memcpy(&scaleA, &bitsA, sizeof(scaleA));
    __builtin_memcpy(&scaleB, &bitsB, sizeof(scaleB));
    const double ln2 = 0.6931471805599453;
    const Double2 g = (x - n) * Double2{ln2, ln2}; // |g| <= ln 2 / 2
    // e^g by its Taylor series to g^13 / 13!, in Horner's form.
    Double2 p = {1.0 / 6227020800.0, 1.0 / 6227020800.0};
    constexpr double kInverseFactorials[13] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
        1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 1.0 / 2.0, 1.0, 1.0};
    for (double c : kInverseFactorials)
        p = p * g + Double2{c, c};
    return p * scaleA * scaleB;
}

// Exp2 of four lanes, computed in double and rounded to float per lane.
inline Float4 Exp2(Double2 low, Double2 high)
{
    const Double2 a = Exp2(low);
    const Double2 b = Exp2(high);
    return Float4{static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(b[0]),
        static_cast<float>(b[1])};
}

// The low and high two lanes of a float vector as doubles.
inline Double2 LowToDouble(Float4 x) { return Double2{x[0], x[1]}; }
inline Double2 HighToDouble(Float4 x) { return Double2{x[2], x[3]}; }

} // namespace Ondrel::Processor::VoiceLanes
