#pragma once

#include "EngineConstants.h"
#include "JackRecord.h"
#include "modules/patching/ModuleSetUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Ondrel::Processor {

// What every small per-voice module of the patch (envelope follower, ring
// modulator, sample and hold, electronic switch, tracking generators)
// holds alike: its sizes and timing, the use flags the patch bay sets and
// the voice states the engine sends.
struct VoiceModuleFrame {
    int64_t voiceCount = 1;
    int64_t blockLength = kBlockLength;
    int64_t historyLength = kHistoryLength;
    int64_t bufferLength = kBlockLength + kHistoryLength;
    float sampleRate = 44100.0f;
    float timeBase = 441.0f; // samples per unit of the modules' smoothing times
    float inverseSampleRate = 1.0f / 44100.0f;
    int64_t inUse = 0;      // some output has a cable
    int64_t needsClear = 0; // set on every open: the buffers are zeroed once after the last cable goes
    int64_t useCount = 0;   // open output cables
    int64_t voiceState[kMaxVoices] = {};

    // Sizes from the engine's set-up record, every voice idle, unused.
    void Init(const ModuleSetUp& setUp, float rate, float timeBaseDivisor)
    {
        voiceCount = std::clamp<int64_t>(setUp.voiceCount, 1, kMaxVoices);
        blockLength = setUp.blockLength;
        historyLength = setUp.historyLength;
        bufferLength = blockLength + historyLength;
        inUse = needsClear = useCount = 0;
        std::fill(std::begin(voiceState), std::end(voiceState), kVoiceIdle);
        SetRate(rate, timeBaseDivisor);
    }
    void SetRate(float rate, float timeBaseDivisor)
    {
        sampleRate = rate;
        timeBase = rate / timeBaseDivisor;
        inverseSampleRate = 1.0f / rate;
    }
    // One-pole coefficient 1 - exp(-1 / (time x time base)); 1 (no
    // smoothing) for a time that is not positive.
    float Coefficient(float time) const
    {
        const double samples = static_cast<double>(time) * timeBase;
        return samples > 0.0 ? static_cast<float>(1.0 - std::exp(-1.0 / samples)) : 1.0f;
    }
    int64_t Voices() const { return std::min<int64_t>(voiceCount, kMaxVoices); }
    // True once after the module went out of use: the caller zeroes its buffers.
    bool TakeClear()
    {
        if (needsClear == 0)
            return false;
        needsClear = 0;
        return true;
    }
};

// A voice's output stops: zeroed, no longer rendering.
inline void StopVoice(int64_t& rendering, JackRecord& jack)
{
    jack.Zero();
    rendering = 0;
}

// Starts an active voice's block (rendering, history moved) and returns
// true; a voice that is not to render is stopped once, `forget` clearing
// its state, and false is returned.
template <typename Forget>
bool StartVoiceBlock(bool renders, int64_t& rendering, JackRecord& jack, Forget forget)
{
    if (!renders) {
        if (rendering != 0) {
            StopVoice(rendering, jack);
            forget();
        }
        return false;
    }
    rendering = 1;
    jack.ShiftHistory();
    return true;
}

} // namespace Ondrel::Processor
