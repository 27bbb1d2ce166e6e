#pragma once

#include "LookupTable.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The shared function tables of the engine, built once at construction.
// Each large table keeps one guard entry past its last (see LookupTable).
class EngineTables {
public:
    static constexpr int64_t kLargeSize = 8192;
    static constexpr int64_t kVelocitySteps = 127;
    static constexpr int64_t kSemitoneSteps = 49;

    void Build();
    void Free();
    bool IsBuilt() const { return mSineEntries != nullptr; }

    const LookupTable& Sine() const { return mSine; }   // sin(x), 0 .. 2 pi
    const LookupTable& Exp9() const { return mExp9; }   // 2^(9x), -3 .. 3
    const LookupTable& Exp3() const { return mExp3; }   // 2^(3x), -3 .. 3
    const LookupTable& Pow10() const { return mPow10; } // 10^x, -3 .. 3
    const LookupTable& Exp4() const { return mExp4; }   // 2^(4x), -3 .. 3
    const LookupTable& Tan() const { return mTan; }     // tan(x), 0 .. pi/2

    // (v + 1) / 127 for a velocity v of 0..126.
    float Velocity(int64_t velocity) const { return mVelocity[velocity]; }
    // 2^((k - 24) / 12) for k of 0..48.
    float SemitoneRatio(int64_t step) const { return mSemitoneRatio[step]; }
    double TwelfthRootOfTwo() const { return mTwelfthRootOfTwo; }

private:
    template <typename Function>
    static std::unique_ptr<float[]> Sample(Function entry, bool periodic);

    std::unique_ptr<float[]> mSineEntries, mExp9Entries, mExp3Entries, mPow10Entries, mExp4Entries, mTanEntries;
    LookupTable mSine, mExp9, mExp3, mPow10, mExp4, mTan;
    float mVelocity[kVelocitySteps] = {};
    float mSemitoneRatio[kSemitoneSteps] = {};
    double mTwelfthRootOfTwo = 0.0;
};

} // namespace Ondrel::Processor
