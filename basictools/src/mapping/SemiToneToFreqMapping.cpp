#include "SemiToneToFreqMapping.h"

#include <cmath>

namespace Ondrel::MappingTools {

SemiToneToFreqMapping::SemiToneToFreqMapping(float baseFrequency, float span)
    : mBaseFrequency(baseFrequency),
      mSemitones(span - 1.0f),
      mInverseBaseFrequency(1.0f / baseFrequency),
      mInverseSemitones(1.0f / (span - 1.0f))
{
}

float SemiToneToFreqMapping::Map(float position) const
{
    return mBaseFrequency * std::exp2((position * mSemitones) * mTwelfth);
}

float SemiToneToFreqMapping::Unmap(float value) const
{
    return std::log2(value * mInverseBaseFrequency) * (mInverseSemitones * 12.0f);
}

} // namespace Ondrel::MappingTools
