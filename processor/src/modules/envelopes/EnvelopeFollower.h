#pragma once

#include "modules/patching/JackBank.h"
#include "modules/patching/VoiceModuleFrame.h"

#include <cstdint>

namespace Ondrel::Processor {

// The envelope follower: per voice the rectified input through a one-pole
// low-pass whose time is the amount knob's.
struct EnvelopeFollower {
    static constexpr int64_t kSetUpFromEngine = 36;
    // Smoothing times from here up mark the output as a control-rate signal.
    static constexpr float kControlRateTime = 10.0f;
    // Its times count hundredths of a second: the time constant in ms.
    static constexpr float kTimeBaseDivisor = 100.0f;
    static float TimeConstantMs(float time) { return time * (1000.0f / kTimeBaseDivisor); }

    VoiceModuleFrame frame;
    JackBank output; // one jack per voice
    int64_t rendering[kMaxVoices] = {};
    JackRecord* input[kMaxVoices] = {};
    float envelope[kMaxVoices] = {};
    float smoothingTime = 20.0f;
    float smoothing = 1.0f;
    int64_t followSourceRate = 0; // 1: the output's rate flag copies the source's

    static int Init(EnvelopeFollower& follower, const ModuleSetUp& setUp, float sampleRate);
    // Time base fs/100; the coefficient follows.
    static void SetSampleRate(EnvelopeFollower& follower, float sampleRate);
    static void SetTime(EnvelopeFollower& follower, float time);
    static void Process(EnvelopeFollower& follower);
    static void Free(EnvelopeFollower& follower);
};

} // namespace Ondrel::Processor
