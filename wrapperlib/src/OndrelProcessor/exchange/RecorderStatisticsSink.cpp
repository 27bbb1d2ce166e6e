#include "RecorderStatisticsSink.h"

#include "Performance/IPerformanceManager.h"

namespace Ondrel::WrapperLib {

void RecorderStatisticsSink::SetRecorder(JuceOndrelLib::Performance::IPerformanceManager* recorder)
{
    mRecorder.store(recorder, std::memory_order_release);
}

JuceOndrelLib::Performance::IPerformanceManager* RecorderStatisticsSink::GetRecorder() const
{
    return mRecorder.load(std::memory_order_acquire);
}

bool RecorderStatisticsSink::IsRecordingProcess() const
{
    const auto* recorder = mRecorder.load(std::memory_order_acquire);
    return recorder != nullptr && recorder->IsRecordingProcess();
}

bool RecorderStatisticsSink::PushProcessStatistics(const ProcessStatistics& record)
{
    auto* recorder = mRecorder.load(std::memory_order_acquire);
    return recorder != nullptr && recorder->PushProcessStatistics(record);
}

} // namespace Ondrel::WrapperLib
