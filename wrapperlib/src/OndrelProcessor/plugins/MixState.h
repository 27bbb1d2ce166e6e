#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// The controller's mix-control record: written on the audio thread before each
// PlugInsMixer::Process call and read after it, so it needs no lock.
struct MixState {
    static constexpr uint32_t kPartCount = 3;
    // Part states.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kSwitching = 1;   // the transition processor plays, the active one only gets values
    static constexpr int32_t kCrossFading = 2; // both play
    // Fades.
    static constexpr int32_t kNoFade = 0;
    static constexpr int32_t kFastFade = 1; // 5 ms
    static constexpr int32_t kSlowFade = 2; // 2 s

    uint32_t mTransitionKind = 0; // 0 none, 1 switch at the first note, 2 play both
    int32_t mPartState[kPartCount] = {};
    uint8_t mSwapFlags[kPartCount] = {};
    float mPartGain[kPartCount] = {};
    int32_t mPartFade[kPartCount] = {};
    float mFastFadeStep = static_cast<float>(1.0 / 220.5);
    float mSlowFadeStep = static_cast<float>(1.0 / 88200.0);
    uint8_t mParallel = 0;
    uint8_t mPromote = 0;
    uint8_t mWaitForLoading = 0;
    uint8_t mPartReady[kPartCount] = {};
    uint8_t mPartLoading[kPartCount] = {};
    uint64_t mHeldNotes[2] = {}; // notes still held by slot 0's transition processor
    int32_t mHeldNoteCount = 0;
    int32_t mParameterTrigger = 0;
    int32_t mHostKind = 0;

    // The controller's steps at each processing set-up (5 ms and 2 s fades).
    void SetFadeSteps(double sampleRate);
    // The controller's step after each block: lowers every fading part's gain
    // by its step times the frames, and ends the fade at 0.
    void AdvanceFades(uint32_t frames);
    // Forces part k's fast fade; a fade already fast is left alone.
    void ForceFastFade(uint32_t part);
};

} // namespace Ondrel::WrapperLib
