#pragma once

#include "InvPolynomialPotardMapping.h"

namespace Ondrel::MappingTools {

// A power curve up to the centre c and an inverse power curve above it,
// passing through (c, c).
class BipolarVariableCenterInvPowPotardMapping final : public InvPolynomialPotardMapping {
public:
    BipolarVariableCenterInvPowPotardMapping(float order, float centre)
        : InvPolynomialPotardMapping(order), mCentre(centre)
    {
    }
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam2() const override { return mCentre; }
    void MapBlock(float* values, unsigned count) const override;

private:
    float Curve(float x, float exponent) const;

    float mCentre;
};

} // namespace Ondrel::MappingTools
