#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// The reciprocal of the value moves linearly with the knob from 1/max to
// 1/min; Map yields that value's fraction of [min, max] (1 at position 0).
class InversePotardMapping final : public IPotardMapping {
public:
    // Throws Ondrel::CException unless min < max on one side of 0.
    InversePotardMapping(float minimum, float maximum);
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mMinimum; }
    float GetParam2() const override { return mMaximum; }

private:
    float mMinimum;
    float mInverseMaximum;
    float mMaximum;
    float mInverseMinimum;
};

} // namespace Ondrel::MappingTools
