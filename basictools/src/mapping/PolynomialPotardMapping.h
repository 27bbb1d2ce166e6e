#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// position ^ order.
class PolynomialPotardMapping final : public IPotardMapping {
public:
    explicit PolynomialPotardMapping(float order) : mOrder(order) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mOrder; }
    void MapBlock(float* values, unsigned count) const override;

private:
    float mOrder;
};

} // namespace Ondrel::MappingTools
