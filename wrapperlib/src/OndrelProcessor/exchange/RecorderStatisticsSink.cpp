/*
 * Passes statistics calls on to a recorder held in one atomic pointer; while it is null, the
 * queries answer false and the line list stays as it was.
 */
#include "RecorderStatisticsSink.h"

#include "OndrelProcessor/plugins/BlockLineList.h"
#include "Performance/IPerformanceManager.h"

namespace Ondrel::WrapperLib {

void RecorderStatisticsSink::SetRecorder(JuceOndrelLib::Performance::IPerformanceManager* recorder)
{
    // Release pairs with the acquire loads, so a thread that sees the pointer also sees what was
    // written to the recorder before this call.
    mRecorder.store(recorder, std::memory_order_release);
}

JuceOndrelLib::Performance::IPerformanceManager* RecorderStatisticsSink::GetRecorder() const
{
    return mRecorder.load(std::memory_order_acquire);
}

void RecorderStatisticsSink::ListAudioLines(BlockLineList& lines) const
{
    const auto* recorder = GetRecorder();
    if (recorder == nullptr)
        return;
    const void* found[BlockLineList::kCapacity] = {};
    const std::size_t count = recorder->GetProcessStatisticsLines(found, BlockLineList::kCapacity);
    for (std::size_t index = 0; index < count; ++index)
        lines.Add(found[index]);
}

bool RecorderStatisticsSink::IsRecordingProcess() const
{
    // Loaded once, so the null test and the call use the same pointer even if SetRecorder runs in
    // between.
    const auto* recorder = mRecorder.load(std::memory_order_acquire);
    return recorder != nullptr && recorder->IsRecordingProcess();
}

bool RecorderStatisticsSink::PushProcessStatistics(const ProcessStatistics& record)
{
    auto* recorder = mRecorder.load(std::memory_order_acquire);
    return recorder != nullptr && recorder->PushProcessStatistics(record);
}

} // namespace Ondrel::WrapperLib
