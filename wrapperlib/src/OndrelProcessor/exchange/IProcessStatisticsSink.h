#pragma once

#include "Performance/ProcessStatistics.h"

namespace Ondrel::WrapperLib {

// One host block as the mixer measured it; the performance recorder's record.
using ProcessStatistics = JuceOndrelLib::Performance::ProcessStatistics;

// Where the mixer's per-block statistics go (the developer tools' performance
// recorder). Both calls come from the audio thread: they must neither
// allocate nor wait.
class IProcessStatisticsSink {
public:
    virtual ~IProcessStatisticsSink() = default;
    virtual bool IsRecordingProcess() const = 0;
    // False when the recorder's ring is full.
    virtual bool PushProcessStatistics(const ProcessStatistics& record) = 0;
};

} // namespace Ondrel::WrapperLib
