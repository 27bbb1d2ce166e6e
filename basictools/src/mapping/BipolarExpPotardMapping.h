#pragma once

#include "ExponentialPotardMapping.h"

namespace Ondrel::MappingTools {

// Exponential curves either side of the centre, symmetric about (0.5, 0.5).
class BipolarExpPotardMapping final : public ExponentialPotardMapping {
public:
    using ExponentialPotardMapping::ExponentialPotardMapping;
    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, unsigned count) const override;
};

} // namespace Ondrel::MappingTools
