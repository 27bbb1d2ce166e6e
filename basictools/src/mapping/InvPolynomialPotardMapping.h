#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// 1 - (1 - position) ^ order: the polynomial curve mirrored about the centre.
class InvPolynomialPotardMapping : public IPotardMapping {
public:
    explicit InvPolynomialPotardMapping(float order) : mOrder(order) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mOrder; }
    void MapBlock(float* values, unsigned count) const override;

protected:
    float mOrder;
};

} // namespace Ondrel::MappingTools
