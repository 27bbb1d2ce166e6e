#pragma once

#include <array>

namespace Ondrel::JuceOndrelLib::Performance {

// Minimum, maximum and mean of each 32-bit field of a record over a history,
// in field order. All zero until first computed.
struct RecordStatistics {
    static constexpr int kFieldCount = 7;
    std::array<float, kFieldCount> min{};
    std::array<float, kFieldCount> max{};
    std::array<float, kFieldCount> mean{};
};

} // namespace Ondrel::JuceOndrelLib::Performance
