#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// Two straight segments meeting at a knee: position 0.75 maps to value d.
// Description files name this curve "PiecewiseLinear(d)".
class KneeLinearPotardMapping final : public IPotardMapping {
public:
    explicit KneeLinearPotardMapping(float knee) : mKnee(knee) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mKnee; }

private:
    float mKnee;
};

} // namespace Ondrel::MappingTools
