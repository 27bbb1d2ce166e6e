#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// A frequency from a base frequency F over a span of semitones: F at position
// 0, F * 2^(R/12) at position 1. Yields the frequency itself.
class SemiToneToFreqMapping final : public IPotardMapping {
public:
    // span is the second mapping parameter P; the curve covers R = P - 1 semitones.
    SemiToneToFreqMapping(float baseFrequency, float span);
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mBaseFrequency; }
    float GetParam2() const override { return mSemitones + 1.0f; }
    bool IsCustom() const override { return true; }

private:
    float mBaseFrequency;
    float mSemitones;
    float mTwelfth = 0.0833333358f;
    float mInverseBaseFrequency;
    float mInverseSemitones;
};

} // namespace Ondrel::MappingTools
