/*
 * Runs power-of-two real transforms on FFTW behind IPP-style calls. A caller asks
 * ippsFFTGetSize_R_32f for the buffer sizes, allocates them, has ippsFFTInit_R_32f build the
 * set-up in that memory, then passes the set-up to the forward and inverse calls. The set-up only
 * borrows plans from a process-wide table, so it owns nothing that needs destroying. FFTW
 * transforms without normalising; the factors chosen at Init are applied afterwards.
 */
#include "IppFftLayer.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace Ondrel::Ipp {

struct IppsFFTSpec_R_32f {
    static constexpr uint32_t kMagic = 0x52464654; // marks a built FFT set-up
    uint32_t magic = 0;
    int length = 0;
    float forwardScale = 1.0f;
    float inverseScale = 1.0f;
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace {

constexpr size_t kAlignment = 64;

struct PlanPair {
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

// Plans are shared by every FFT set-up of one order and live as long as
// the process: FFTW executes a plan on any arrays of the same layout, and
// this keeps freeing an FFT set-up's memory (ippsFree) a plain free.
PlanPair PlansForOrder(int order)
{
    static std::mutex mutex;
    // Indexed directly by order, hence the extra slot; callers check the range before coming here.
    static std::array<PlanPair, kMaxFftOrder + 1> plans;
    std::lock_guard<std::mutex> lock(mutex);
    PlanPair& pair = plans[static_cast<size_t>(order)];
    if (pair.forward == nullptr) {
        const int length = 1 << order;
        // FFTW_ESTIMATE plans without touching the arrays, so these need no values. They only
        // describe an out-of-place layout and can go once both plans exist.
        float* real = fftwf_alloc_real(static_cast<size_t>(length));
        fftwf_complex* complex = fftwf_alloc_complex(static_cast<size_t>(length / 2 + 1));
        // FFTW_UNALIGNED lets the plans run on callers' arrays of whatever alignment; without it
        // those would have to be aligned like the planning arrays.
        const unsigned flags = FFTW_ESTIMATE | FFTW_UNALIGNED;
        pair.forward = fftwf_plan_dft_r2c_1d(length, real, complex, flags);
        pair.inverse = fftwf_plan_dft_c2r_1d(length, complex, real, flags | FFTW_DESTROY_INPUT);
        fftwf_free(complex);
        fftwf_free(real);
    }
    return pair;
}

bool ValidFlag(int flag)
{
    // Exactly one flag is accepted; a combination such as 3 (1 | 2) is refused.
    return flag == IPP_FFT_DIV_FWD_BY_N || flag == IPP_FFT_DIV_INV_BY_N || flag == IPP_FFT_DIV_BY_SQRTN ||
           flag == IPP_FFT_NODIV_BY_ANY;
}

bool Built(const IppsFFTSpec_R_32f* spec)
{
    return spec != nullptr && spec->magic == IppsFFTSpec_R_32f::kMagic;
}

void Scale(Ipp32f* values, int count, float factor)
{
    if (factor != 1.0f)
        for (int i = 0; i < count; ++i)
            values[i] *= factor;
}

bool Overlap(const Ipp32f* a, int aCount, const Ipp32f* b, int bCount)
{
    // Half-open ranges, so buffers that merely touch do not overlap: with a = [0, 8) and b
    // starting at 8, the second test is 8 < 8.
    return a < b + bCount && b < a + aCount;
}

} // namespace

Ipp8u* ippsMalloc_8u(int length)
{
    // A zero size gives null, which is what a request for the empty init buffer gets.
    if (length < 1)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment: 1 becomes 64, 65 becomes 128.
    const size_t rounded = (static_cast<size_t>(length) + kAlignment - 1) / kAlignment * kAlignment;
    return static_cast<Ipp8u*>(std::aligned_alloc(kAlignment, rounded));
}

void ippsFree(void* memory)
{
    std::free(memory);
}

// The sizes are written only after the checks pass. Order 3 needs (8 + 2) * 4 = 40 work bytes;
// order 27 needs 536870920, still within int.
IppStatus ippsFFTGetSize_R_32f(int order, int flag, IppHintAlgorithm, int* specSize, int* initBufferSize,
                               int* workBufferSize)
{
    if (specSize == nullptr || initBufferSize == nullptr || workBufferSize == nullptr)
        return ippStsNullPtrErr;
    if (order < 0 || order > kMaxFftOrder)
        return ippStsFftOrderErr;
    if (!ValidFlag(flag))
        return ippStsFftFlagErr;
    *specSize = static_cast<int>(sizeof(IppsFFTSpec_R_32f));
    *initBufferSize = 0;
    // The inverse transform works on a copy of the spectrum (FFTW's complex-to-real overwrites its input).
    *workBufferSize = static_cast<int>(((1 << order) + 2) * sizeof(Ipp32f));
    return ippStsNoErr;
}

IppStatus ippsFFTInit_R_32f(IppsFFTSpec_R_32f** spec, int order, int flag, IppHintAlgorithm, Ipp8u* specMemory,
                            Ipp8u*)
{
    if (spec == nullptr || specMemory == nullptr)
        return ippStsNullPtrErr;
    if (order < 0 || order > kMaxFftOrder)
        return ippStsFftOrderErr;
    if (!ValidFlag(flag))
        return ippStsFftFlagErr;
    const PlanPair plans = PlansForOrder(order);
    // specMemory must be aligned for the structure's pointers, which memory from ippsMalloc_8u is.
    auto* built = new (specMemory) IppsFFTSpec_R_32f;
    built->length = 1 << order;
    const float n = static_cast<float>(built->length);
    // With IPP_FFT_DIV_BY_SQRTN both directions get the same factor: for N = 8 about 0.354 each,
    // together 1/8, so a round trip restores the samples.
    built->forwardScale = flag == IPP_FFT_DIV_FWD_BY_N ? 1.0f / n : flag == IPP_FFT_DIV_BY_SQRTN ? 1.0f / std::sqrt(n) : 1.0f;
    built->inverseScale = flag == IPP_FFT_DIV_INV_BY_N ? 1.0f / n : flag == IPP_FFT_DIV_BY_SQRTN ? 1.0f / std::sqrt(n) : 1.0f;
    built->forward = plans.forward;
    built->inverse = plans.inverse;
    built->magic = IppsFFTSpec_R_32f::kMagic;
    *spec = built;
    return ippStsNoErr;
}

IppStatus ippsFFTFwd_RToCCS_32f(const Ipp32f* source, Ipp32f* destination, const IppsFFTSpec_R_32f* spec,
                                Ipp8u* workBuffer)
{
    if (source == nullptr || destination == nullptr || !Built(spec))
        return ippStsNullPtrErr;
    const int n = spec->length;
    const Ipp32f* input = source;
    // The plan was made for separate arrays, so overlapping ones go through the work buffer. Only
    // then is that buffer required.
    if (Overlap(source, n, destination, n + 2)) {
        if (workBuffer == nullptr)
            return ippStsNullPtrErr;
        auto* copy = reinterpret_cast<Ipp32f*>(workBuffer);
        std::memcpy(copy, source, static_cast<size_t>(n) * sizeof(Ipp32f));
        input = copy;
    }
    // An out-of-place real-to-complex plan leaves its input untouched.
    fftwf_execute_dft_r2c(spec->forward, const_cast<Ipp32f*>(input), reinterpret_cast<fftwf_complex*>(destination));
    Scale(destination, n + 2, spec->forwardScale);
    return ippStsNoErr;
}

IppStatus ippsFFTInv_CCSToR_32f(const Ipp32f* source, Ipp32f* destination, const IppsFFTSpec_R_32f* spec,
                                Ipp8u* workBuffer)
{
    // Unlike the forward call, this one needs the work buffer on each call.
    if (source == nullptr || destination == nullptr || workBuffer == nullptr || !Built(spec))
        return ippStsNullPtrErr;
    const int n = spec->length;
    auto* copy = reinterpret_cast<Ipp32f*>(workBuffer);
    // Copying also lets source and destination share memory.
    std::memcpy(copy, source, static_cast<size_t>(n + 2) * sizeof(Ipp32f));
    fftwf_execute_dft_c2r(spec->inverse, reinterpret_cast<fftwf_complex*>(copy), destination);
    Scale(destination, n, spec->inverseScale);
    return ippStsNoErr;
}

} // namespace Ondrel::Ipp
