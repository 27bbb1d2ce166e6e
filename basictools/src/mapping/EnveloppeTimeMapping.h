#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// The envelope-time taper: a fixed table of 21 points at steps of 1/20.
class EnveloppeTimeMapping final : public IPotardMapping {
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
};

} // namespace Ondrel::MappingTools
