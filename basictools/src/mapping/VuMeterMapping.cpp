#include "VuMeterMapping.h"

#include <cmath>

namespace Ondrel::MappingTools {

float VuMeterMapping::Map(float position) const
{
    return position == 1.0f ? 1.0f : 0.0f;
}

float VuMeterMapping::Unmap(float value) const
{
    const float amplitude = std::exp2(value * -9.96578407f); // 10^(-3 value)
    float rest = 0.0f;
    if (amplitude > 0.1f) // above -20 dB
        rest = 1.0f - 1.5f * value;
    else if (amplitude > 0.0316227749f)
        rest = 0.9f - 1.2f * value;
    else if (amplitude > 0.00999999978f)
        rest = 0.75f - 0.9f * value;
    else if (amplitude > 0.00316227763f)
        rest = 0.45f - 0.45f * value;
    else if (amplitude > 0.00100000005f)
        rest = 0.2f - 0.15f * value;
    else if (amplitude > 0.000316227757f) // down to -70 dB
        rest = 0.35f - 0.3f * value;
    return 1.0f - rest;
}

} // namespace Ondrel::MappingTools
