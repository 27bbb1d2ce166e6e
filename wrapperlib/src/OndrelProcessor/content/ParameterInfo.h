#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// The engine's description of one parameter. The engine fills it by pointer
// (its name first), so the field order and widths are fixed.
struct ParameterInfo {
    static constexpr uint32_t kNameSize = 256;

    char mName[kNameSize] = {};  // zero-terminated; empty: a parameter the engine does not describe
    float mMin = 0.0f;
    float mMax = 1.0f;
    uint32_t mValueCount = 0;    // discrete engine values, 0 for a continuous parameter
    int32_t mReserved0 = 0;
    int32_t mReserved1 = 1;
    uint64_t mReserved2 = 0;

    bool operator==(const ParameterInfo&) const = default;
};

} // namespace Ondrel::WrapperLib
