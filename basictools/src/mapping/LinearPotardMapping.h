#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// The identity curve (the default mapping).
class LinearPotardMapping final : public IPotardMapping {
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, unsigned count) const override;
};

} // namespace Ondrel::MappingTools
