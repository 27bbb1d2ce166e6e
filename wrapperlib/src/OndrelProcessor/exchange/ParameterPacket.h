#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// One parameter change for the engine. It lies in the parameter-change lists of
// the process data, which cross the library boundary: 12 bytes, fixed order.
struct ParameterPacket {
    // The engine's parameter index plus the handler's id offset; all bits set
    // means "no parameter".
    uint32_t mParamKey = 0xFFFFFFFFu;
    // Host-block frame at which the change applies.
    int32_t mSampleOffset = 0;
    // Value in the engine's own terms (already scaled).
    float mValue = 0.0f;
};

static_assert(sizeof(ParameterPacket) == 12);

} // namespace Ondrel::WrapperLib
