#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// (e^(k x) - 1) / (e^k - 1): an exponential rise with curvature k.
class ExponentialPotardMapping : public IPotardMapping {
public:
    explicit ExponentialPotardMapping(float curvature);
    // With a given scale (the fixed "PotA" taper).
    ExponentialPotardMapping(float curvature, float scale) : mCurvature(curvature), mScale(scale) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mCurvature; }
    void MapBlock(float* values, unsigned count) const override;

protected:
    float mCurvature;
    float mScale; // 1 / (e^k - 1)
};

} // namespace Ondrel::MappingTools
