#pragma once

#include "Performance/FrameStatistics.h"

#include <string>

namespace Ondrel::JuceOndrelLib::Performance {

// Receives named measurements for the performance report. Thread-safe.
class IPerformanceManager {
public:
    virtual ~IPerformanceManager() = default;
    virtual void AddMeasurement(const std::string& name, const std::string& unit, float value) = 0;
    // Keeps one OpenGL frame's statistics; false when it was not kept (no
    // room left, or a recorder that keeps none). Called on the OpenGL thread.
    virtual bool RecordFrameStatistics(const FrameStatistics& /*frame*/) { return false; }
};

} // namespace Ondrel::JuceOndrelLib::Performance
