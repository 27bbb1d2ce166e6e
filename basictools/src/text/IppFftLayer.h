#pragma once

#include <cstdint>

// The few Intel IPP signal-processing calls the spectrum transform is written
// against, provided on Linux by single-precision FFTW. Same contracts: the
// FFT set-up lives in caller-owned memory sized by ippsFFTGetSize_R_32f,
// the forward transform is unscaled, the inverse is scaled by 1/N when
// IPP_FFT_DIV_INV_BY_N is given, and spectra use the CCS layout: N/2 + 1
// complex values (re, im) for N real samples, N + 2 floats in all.
namespace Ondrel::Ipp {

using Ipp8u = unsigned char;
using Ipp32f = float;
using IppStatus = int;

constexpr IppStatus ippStsNoErr = 0;
constexpr IppStatus ippStsNullPtrErr = -8;
constexpr IppStatus ippStsFftOrderErr = -15;
constexpr IppStatus ippStsFftFlagErr = -16;

constexpr int IPP_FFT_DIV_FWD_BY_N = 1;
constexpr int IPP_FFT_DIV_INV_BY_N = 2;
constexpr int IPP_FFT_DIV_BY_SQRTN = 4;
constexpr int IPP_FFT_NODIV_BY_ANY = 8;

enum IppHintAlgorithm { ippAlgHintNone = 0, ippAlgHintFast = 1, ippAlgHintAccurate = 2 };

// Largest order accepted (2^27 samples).
constexpr int kMaxFftOrder = 27;

struct IppsFFTSpec_R_32f;

Ipp8u* ippsMalloc_8u(int length);
void ippsFree(void* memory);

IppStatus ippsFFTGetSize_R_32f(int order, int flag, IppHintAlgorithm hint, int* specSize, int* initBufferSize,
                               int* workBufferSize);
// Builds the FFT set-up inside specMemory; *spec points into it. Prepares
// the FFTW plans once per order for the whole process (planning is not
// thread-safe in FFTW, so it is serialised here).
IppStatus ippsFFTInit_R_32f(IppsFFTSpec_R_32f** spec, int order, int flag, IppHintAlgorithm hint, Ipp8u* specMemory,
                            Ipp8u* initBuffer);
// N real samples to N + 2 floats of CCS spectrum. Allocates nothing.
IppStatus ippsFFTFwd_RToCCS_32f(const Ipp32f* source, Ipp32f* destination, const IppsFFTSpec_R_32f* spec,
                                Ipp8u* workBuffer);
// N + 2 floats of CCS spectrum back to N real samples. Allocates nothing.
IppStatus ippsFFTInv_CCSToR_32f(const Ipp32f* source, Ipp32f* destination, const IppsFFTSpec_R_32f* spec,
                                Ipp8u* workBuffer);

} // namespace Ondrel::Ipp
