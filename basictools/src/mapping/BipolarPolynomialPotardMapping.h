#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// A power curve either side of the centre, symmetric about (0.5, 0.5).
class BipolarPolynomialPotardMapping final : public IPotardMapping {
public:
    explicit BipolarPolynomialPotardMapping(float order) : mOrder(order) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mOrder; }

private:
    float mOrder;
};

} // namespace Ondrel::MappingTools
