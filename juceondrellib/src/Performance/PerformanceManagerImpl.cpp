#include "Performance/PerformanceManagerImpl.h"

namespace Ondrel::JuceOndrelLib::Performance {
namespace {
const std::chrono::steady_clock::time_point gModuleLoadTime = std::chrono::steady_clock::now();
} // namespace

void PerformanceManagerImpl::AddMeasurement(const std::string& name, const std::string& unit, float value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMeasurements.push_back({name, unit, value});
}

std::vector<PerformanceManagerImpl::Measurement> PerformanceManagerImpl::Measurements() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMeasurements;
}

void PerformanceManagerImpl::Release()
{
    delete this;
}

std::chrono::steady_clock::time_point PerformanceManagerImpl::ModuleLoadTime()
{
    return gModuleLoadTime;
}

} // namespace Ondrel::JuceOndrelLib::Performance
