#pragma once

#include "IProcessStatisticsSink.h"

#include <atomic>

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::WrapperLib {

class BlockLineList;

// Hands the mixer's per-block statistics to the instance's performance
// recorder (which lives in the GUI library and cannot see the sink). Without
// a recorder nothing is recorded. Lock-free and allocation-free: both calls
// come from the audio thread.
class RecorderStatisticsSink final : public IProcessStatisticsSink {
public:
    RecorderStatisticsSink() = default;
    RecorderStatisticsSink(const RecorderStatisticsSink&) = delete;
    RecorderStatisticsSink& operator=(const RecorderStatisticsSink&) = delete;

    // Message thread; the recorder must outlive every block that follows.
    void SetRecorder(JuceOndrelLib::Performance::IPerformanceManager* recorder);
    JuceOndrelLib::Performance::IPerformanceManager* GetRecorder() const;

    // The recorder's lines a block's statistics read (message side).
    void ListAudioLines(BlockLineList& lines) const;

    bool IsRecordingProcess() const override;
    bool PushProcessStatistics(const ProcessStatistics& record) override;

private:
    std::atomic<JuceOndrelLib::Performance::IPerformanceManager*> mRecorder{nullptr};
};

} // namespace Ondrel::WrapperLib
