#include "BusSilence.h"

#include <immintrin.h>

#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

// Looked up once, when the library loads.
const bool kAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// The samples' bits OR-ed a run at a time; a run that sounds ends the look.
bool TailHoldsPlusZero(const float* samples, Steinberg::int32 from, Steinberg::int32 frames)
{
    std::uint32_t bits = 0;
    for (Steinberg::int32 i = from; i < frames; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, samples + i, sizeof word);
        bits |= word;
    }
    return bits == 0;
}

// 64 samples to a run, eight at a time (AVX's or of floats is their bits' or).
[[gnu::target("avx")]] bool HoldsPlusZeroWide(const float* samples, Steinberg::int32 frames)
{
    Steinberg::int32 i = 0;
    for (; i + 64 <= frames; i += 64) {
        const float* run = samples + i;
        const __m256 a = _mm256_or_ps(_mm256_loadu_ps(run), _mm256_loadu_ps(run + 8));
        const __m256 b = _mm256_or_ps(_mm256_loadu_ps(run + 16), _mm256_loadu_ps(run + 24));
        const __m256 c = _mm256_or_ps(_mm256_loadu_ps(run + 32), _mm256_loadu_ps(run + 40));
        const __m256 d = _mm256_or_ps(_mm256_loadu_ps(run + 48), _mm256_loadu_ps(run + 56));
        const __m256i all = _mm256_castps_si256(_mm256_or_ps(_mm256_or_ps(a, b), _mm256_or_ps(c, d)));
        if (_mm256_testz_si256(all, all) == 0)
            return false;
    }
    return TailHoldsPlusZero(samples, i, frames);
}

// 32 samples to a run, four at a time (SSE2, which every x86-64 processor has).
bool HoldsPlusZeroNarrow(const float* samples, Steinberg::int32 frames)
{
    const __m128i zero = _mm_setzero_si128();
    Steinberg::int32 i = 0;
    for (; i + 32 <= frames; i += 32) {
        const auto* run = reinterpret_cast<const __m128i*>(samples + i);
        const __m128i a = _mm_or_si128(_mm_loadu_si128(run + 0), _mm_loadu_si128(run + 1));
        const __m128i b = _mm_or_si128(_mm_loadu_si128(run + 2), _mm_loadu_si128(run + 3));
        const __m128i c = _mm_or_si128(_mm_loadu_si128(run + 4), _mm_loadu_si128(run + 5));
        const __m128i d = _mm_or_si128(_mm_loadu_si128(run + 6), _mm_loadu_si128(run + 7));
        const __m128i all = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, zero)) != 0xFFFF)
            return false;
    }
    return TailHoldsPlusZero(samples, i, frames);
}

} // namespace

bool BusSilence::HoldsPlusZero(const float* samples, Steinberg::int32 frames)
{
    return kAvx ? HoldsPlusZeroWide(samples, frames) : HoldsPlusZeroNarrow(samples, frames);
}

} // namespace Ondrel::WrapperLib
