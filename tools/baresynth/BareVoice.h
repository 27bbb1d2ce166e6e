#pragma once

// One voice of the bare instrument: a sine with a short linear attack and release.
#include <cstdint>

class BareVoice {
public:
    void Start(int16_t pitch, float velocity, double sampleRate);
    void Release();
    bool Sounding() const { return mStage != Stage::Off; }
    int16_t Pitch() const { return mPitch; }

    // Adds the voice to both channels.
    void AddTo(float* left, float* right, int32_t frames);

private:
    enum class Stage : uint8_t { Off, Attack, Held, Release };

    Stage mStage = Stage::Off;
    int16_t mPitch = -1;
    double mPhase = 0.0;
    double mIncrement = 0.0;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mAttackStep = 0.0f;
    float mReleaseStep = 0.0f;
};
