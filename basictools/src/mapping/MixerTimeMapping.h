#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// The mixer-time taper: a fixed table of 10 points at steps of 1/9.
class MixerTimeMapping final : public IPotardMapping {
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
};

} // namespace Ondrel::MappingTools
