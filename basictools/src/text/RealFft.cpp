/*
 * Owns one FFT set-up with its buffers and passes transforms on to the IPP-style layer. Init has
 * to run after the size is set; while mSpec is null, Length gives 0 and both transforms return
 * false.
 */
#include "RealFft.h"

#include <cmath>
#include <utility>

using namespace Ondrel::Ipp;

// The set-up's memory keeps its address when its owner moves, so mSpec stays valid here. The
// source keeps its size but reads as unprepared.
RealFft::RealFft(RealFft&& other) noexcept
    : mSize(other.mSize)
    , mSpec(std::exchange(other.mSpec, nullptr))
    , mSpecMemory(std::move(other.mSpecMemory))
    , mWorkBuffer(std::move(other.mWorkBuffer))
    , mOrder(std::exchange(other.mOrder, -1))
{
}

RealFft& RealFft::operator=(RealFft&& other) noexcept
{
    if (this != &other) {
        mSize = other.mSize;
        mSpec = std::exchange(other.mSpec, nullptr);
        mSpecMemory = std::move(other.mSpecMemory);
        mWorkBuffer = std::move(other.mWorkBuffer);
        mOrder = std::exchange(other.mOrder, -1);
    }
    return *this;
}

void RealFft::Init()
{
    // Cleared first, so that an early return leaves the record unprepared even after an earlier
    // successful Init.
    mSpec = nullptr;
    mOrder = -1;
    if (mSize == 0)
        return;
    // The cast drops the fraction: 1000 gives 9.97, so order 9 and 512 samples.
    const int order = static_cast<int>(std::log2(static_cast<double>(mSize)));
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    if (ippsFFTGetSize_R_32f(order, IPP_FFT_DIV_INV_BY_N, ippAlgHintFast, &specSize, &initSize, &workSize) !=
        ippStsNoErr)
        return;
    mSpecMemory.reset(ippsMalloc_8u(specSize));
    const IppBuffer initBuffer(ippsMalloc_8u(initSize));
    mWorkBuffer.reset(ippsMalloc_8u(workSize));
    IppsFFTSpec_R_32f* spec = nullptr;
    if (ippsFFTInit_R_32f(&spec, order, IPP_FFT_DIV_INV_BY_N, ippAlgHintFast, mSpecMemory.get(), initBuffer.get()) !=
        ippStsNoErr)
        return;
    mSpec = spec;
    mOrder = order;
}

int RealFft::Length() const
{
    return mSpec != nullptr ? 1 << mOrder : 0;
}

bool RealFft::Forward(const float* samples, float* spectrum) const
{
    return ippsFFTFwd_RToCCS_32f(samples, spectrum, mSpec, mWorkBuffer.get()) == ippStsNoErr;
}

bool RealFft::Inverse(const float* spectrum, float* samples) const
{
    return ippsFFTInv_CCSToR_32f(spectrum, samples, mSpec, mWorkBuffer.get()) == ippStsNoErr;
}
