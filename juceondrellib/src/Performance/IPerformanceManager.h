#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::Performance {

// Receives named measurements for the performance report. Thread-safe.
class IPerformanceManager {
public:
    virtual ~IPerformanceManager() = default;
    virtual void AddMeasurement(const std::string& name, const std::string& unit, float value) = 0;
};

} // namespace Ondrel::JuceOndrelLib::Performance
