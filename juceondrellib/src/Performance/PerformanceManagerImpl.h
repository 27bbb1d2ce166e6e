#pragma once

#include "Performance/IPerformanceManager.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::Performance {

// TEMPORARY: keeps the measurements in memory only; the developer tools'
// recorder (report, display) replaces this class.
class PerformanceManagerImpl : public IPerformanceManager {
public:
    struct Measurement {
        std::string name;
        std::string unit;
        float value = 0.0f;
    };

    void AddMeasurement(const std::string& name, const std::string& unit, float value) override;
    std::vector<Measurement> Measurements() const;

    // Destroys the recorder (its owners release it instead of deleting it).
    void Release();

    // Taken when the module's static data is initialised.
    static std::chrono::steady_clock::time_point ModuleLoadTime();

private:
    mutable std::mutex mMutex;
    std::vector<Measurement> mMeasurements;
};

} // namespace Ondrel::JuceOndrelLib::Performance
