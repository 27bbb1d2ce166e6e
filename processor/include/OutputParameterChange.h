#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// A parameter value the engine reports back to the host.
struct OutputParameterChange {
    int32_t mIndex = -1;
    int32_t mHostField = 0; // left at 0 by the engine
    float mValue = 0.0f;
};

static_assert(sizeof(OutputParameterChange) == 12);

} // namespace Ondrel::Processor
