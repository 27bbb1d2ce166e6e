#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// A level meter: Unmap turns a level (1 stands for -60 dB) into a meter
// position on a scale of decibel segments; Map only marks full scale.
class VuMeterMapping final : public IPotardMapping {
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
};

} // namespace Ondrel::MappingTools
