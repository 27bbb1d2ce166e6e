#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib::Performance {

// One host block as the mixer measured it (the recorder's audio record).
struct ProcessStatistics {
    float mProcessMilliseconds = 0.0f;
    float mLaneMicrosecondsPerFrame[4] = {}; // 0 for a lane that did not play
    uint16_t mFrameCount = 0;
    uint16_t mInputBusCount = 0;
    float mSampleRate = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib::Performance
