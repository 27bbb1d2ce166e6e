#pragma once

#include "LookupTable.h"

#include <cstdint>

namespace Ondrel::Processor {

// The function tables of the engine. The large ones are computed by the
// build and compiled in (EngineTableShapes), read-only and shared by every
// engine; each keeps one guard entry past its last (see LookupTable).
class EngineTables {
public:
    static constexpr int64_t kLargeSize = 8192;
    static constexpr int64_t kVelocitySteps = 127;
    static constexpr int64_t kSemitoneSteps = 49;

    void Build();
    void Free();
    bool IsBuilt() const { return mSine.entries != nullptr; }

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
    LookupTable mSine, mExp9, mExp3, mPow10, mExp4, mTan;
    float mVelocity[kVelocitySteps] = {};
    float mSemitoneRatio[kSemitoneSteps] = {};
    double mTwelfthRootOfTwo = 0.0;
};

} // namespace Ondrel::Processor
