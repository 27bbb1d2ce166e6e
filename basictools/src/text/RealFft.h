#pragma once

#include "IppFftLayer.h"

#include <cstdint>
#include <memory>

// One prepared real-input FFT of fixed size, for the spectrum display. Init
// allocates everything once per size; a transform allocates nothing. The
// forward transform is unscaled and gives the CCS layout (N/2 + 1 complex
// values, N + 2 floats); the inverse is scaled by 1/N. Used by one thread;
// the display swaps a new record in when its analysis size changes.
class RealFft {
public:
    explicit RealFft(uint64_t size = 0) : mSize(size) {}
    RealFft(RealFft&& other) noexcept;
    RealFft& operator=(RealFft&& other) noexcept;
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;
    ~RealFft() = default;

    uint64_t Size() const { return mSize; }
    void SetSize(uint64_t size) { mSize = size; }

    // Prepares the transform for the size, or for the next lower power of two
    // when the size is not one. A size of 0 or above 2^27 samples leaves the
    // record unprepared (no FFT set-up).
    void Init();

    // The prepared transform length (0 when unprepared) and the buffers the
    // transform calls take.
    int Length() const;
    const Ondrel::Ipp::IppsFFTSpec_R_32f* Spec() const { return mSpec; }
    Ondrel::Ipp::Ipp8u* WorkBuffer() const { return mWorkBuffer.get(); }

    // Length() samples in, Length() + 2 floats of CCS spectrum out; false when unprepared.
    bool Forward(const float* samples, float* spectrum) const;
    // The way back, scaled by 1/N.
    bool Inverse(const float* spectrum, float* samples) const;

private:
    struct IppFree {
        void operator()(Ondrel::Ipp::Ipp8u* memory) const { Ondrel::Ipp::ippsFree(memory); }
    };
    using IppBuffer = std::unique_ptr<Ondrel::Ipp::Ipp8u, IppFree>;

    uint64_t mSize = 0;
    Ondrel::Ipp::IppsFFTSpec_R_32f* mSpec = nullptr; // points into mSpecMemory
    IppBuffer mSpecMemory;
    IppBuffer mWorkBuffer;
    int mOrder = -1;
};
