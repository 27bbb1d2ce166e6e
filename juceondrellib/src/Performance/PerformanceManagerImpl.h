#pragma once

#include "Performance/IPerformanceManager.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::Performance {

// TEMPORARY: keeps the measurements and frame statistics in memory only; the developer tools'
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

    static constexpr std::size_t kFrameCapacity = 4096;
    // Stores the frame while fewer than kFrameCapacity wait to be taken; the
    // first frame that was on screen logs "First onscreen paint" once.
    bool RecordFrameStatistics(const FrameStatistics& frame) override;
    // The waiting frames, oldest first; the buffer is empty afterwards.
    std::vector<FrameStatistics> TakeFrameStatistics();

    // Destroys the recorder (its owners release it instead of deleting it).
    void Release();

    // Taken when the module's static data is initialised.
    static std::chrono::steady_clock::time_point ModuleLoadTime();

private:
    mutable std::mutex mMutex;
    std::vector<Measurement> mMeasurements;
    // A ring: records are taken from mFrameFirst, mFrameCount of them.
    std::array<FrameStatistics, kFrameCapacity> mFrames{};
    std::size_t mFrameFirst = 0;
    std::size_t mFrameCount = 0;
    bool mFirstPaintLogged = false;
};

} // namespace Ondrel::JuceOndrelLib::Performance
