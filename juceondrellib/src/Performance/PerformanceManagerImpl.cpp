#include "Performance/PerformanceManagerImpl.h"

#include "CLog.h"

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

bool PerformanceManagerImpl::RecordFrameStatistics(const FrameStatistics& frame)
{
    bool logFirstPaint = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFrameCount == kFrameCapacity)
            return false;
        mFrames[(mFrameFirst + mFrameCount) % kFrameCapacity] = frame;
        ++mFrameCount;
        if (!mFirstPaintLogged && frame.presentationTime != 0.0)
            logFirstPaint = mFirstPaintLogged = true;
    }
    if (logFirstPaint)
        CSingleton<CLog>::GetInstance()->LogArgs("timing", CLog::kNotice, "First onscreen paint : ",
                                                 frame.presentationTime, " s");
    return true;
}

std::vector<FrameStatistics> PerformanceManagerImpl::TakeFrameStatistics()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<FrameStatistics> frames;
    frames.reserve(mFrameCount);
    for (std::size_t i = 0; i < mFrameCount; ++i)
        frames.push_back(mFrames[(mFrameFirst + i) % kFrameCapacity]);
    mFrameFirst = 0;
    mFrameCount = 0;
    return frames;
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
