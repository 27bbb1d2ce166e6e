#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// Two straight pieces meeting at position 0.75, value d.
class PiecewiseLinearPotardMapping final : public IPotardMapping {
public:
    explicit PiecewiseLinearPotardMapping(float knee) : mKnee(knee) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mKnee; }

private:
    float mKnee;
};

} // namespace Ondrel::MappingTools
