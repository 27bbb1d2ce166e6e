#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib::Performance {

// What QueryInfo reports; nothing fills it yet.
struct PerformanceInfo {
    uint64_t first = 0;
    uint64_t second = 0;
};

} // namespace Ondrel::JuceOndrelLib::Performance
