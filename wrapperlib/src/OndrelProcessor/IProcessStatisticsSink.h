#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// One host block as the mixer measured it.
struct ProcessStatistics {
    float mProcessMilliseconds = 0.0f;
    float mLaneMicrosecondsPerFrame[4] = {}; // 0 for a lane that did not play
    uint16_t mFrameCount = 0;
    uint16_t mInputBusCount = 0;
    float mSampleRate = 0.0f;
};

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
