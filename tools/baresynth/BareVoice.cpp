/*
 * Renders a sine under a linear envelope that moves from Attack to Held, and on Release down to
 * Off, one step per sample.
 */
#include "BareVoice.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.2;
} // namespace

void BareVoice::Start(int16_t pitch, float velocity, double sampleRate)
{
    mPitch = pitch;
    mPhase = 0.0;
    // Phase advance per sample in radians. Pitch 69 gives 440 Hz, and 81 gives 440 * 2^(12 / 12) =
    // 880 Hz.
    mIncrement = kTwoPi * 440.0 * std::exp2((pitch - 69) / 12.0) / sampleRate;
    mPeak = 0.25f * velocity;
    mLevel = 0.0f;
    mAttackStep = static_cast<float>(mPeak / (kAttackSeconds * sampleRate));
    // Steps scale with the peak, so a full release lasts 0.2 seconds at any velocity: 8820 samples
    // at 44100 Hz.
    mReleaseStep = static_cast<float>(mPeak / (kReleaseSeconds * sampleRate));
    mStage = Stage::Attack;
}

void BareVoice::Release()
{
    if (mStage != Stage::Off)
        mStage = Stage::Release;
}

void BareVoice::AddTo(float* left, float* right, int32_t frames)
{
    for (int32_t frame = 0; frame < frames && mStage != Stage::Off; ++frame) {
        // The condition itself moves the level, and only in its own stage; Held changes nothing.
        if (mStage == Stage::Attack && (mLevel += mAttackStep) >= mPeak) {
            mLevel = mPeak;
            mStage = Stage::Held;
        } else if (mStage == Stage::Release && (mLevel -= mReleaseStep) <= 0.0f) {
            mLevel = 0.0f;
            mStage = Stage::Off;
            mPitch = -1;
        }
        const float sample = mLevel * static_cast<float>(std::sin(mPhase));
        left[frame] += sample;
        right[frame] += sample;
        mPhase += mIncrement;
        if (mPhase >= kTwoPi)
            mPhase -= kTwoPi;
    }
}
