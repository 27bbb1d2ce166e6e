#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// 1 - position.
class ReversePotardMapping final : public IPotardMapping {
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, unsigned count) const override;
};

} // namespace Ondrel::MappingTools
