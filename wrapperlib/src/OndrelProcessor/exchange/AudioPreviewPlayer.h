#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

class PreviewStream;

// Plays an audio preview mixed into the plug-in's output. The message thread
// opens sources (SetSource, Open) and frees retired ones (ReleaseRetired); the
// audio thread only renders and exchanges prepared sources, never opens,
// reads from disk or network, or frees anything. The file's sample rate is
// converted to the host's. A new preview fades in, a stopped one fades out,
// each over 24 host blocks.
class AudioPreviewPlayer {
public:
    static constexpr int kReadAheadFrames = 100000;
    static constexpr int kRampSteps = 24; // 0.0005 s at 48 kHz, one step per host block
    static constexpr int kDefaultBlockSize = 512;
    static constexpr double kDefaultSampleRate = 48000.0;

    AudioPreviewPlayer();
    ~AudioPreviewPlayer();
    AudioPreviewPlayer(const AudioPreviewPlayer&) = delete;
    AudioPreviewPlayer& operator=(const AudioPreviewPlayer&) = delete;

    // The host's processing set-up (message thread, audio stopped).
    void SetUp(int maximumBlockSize, double hostSampleRate);

    // Stores the URL; restarts the preview with it when one is playing.
    void SetSource(const std::string& url);
    // Starts (true) or stops (false) the preview. Opening reads the stream's
    // header on the calling thread.
    void Open(bool start);

    // Audio thread: mixes the preview into the outputs. Allocates nothing.
    void Render(float* const* outputs, int channelCount, int frames);

    // Message thread: frees a finished preview and a replaced source.
    void ReleaseRetired();

    // For tests, between blocks: waits up to the bound until the source the
    // next block of these frames plays has them read ahead; false when none
    // plays or at the bound. Holds the exchange word meanwhile.
    bool WaitForReadAhead(int frames, std::chrono::milliseconds bound);

    bool IsPlaying() const { return mPlaying.load(); }
    bool IsFinished() const { return mFinished.load(); }
    bool IsReady() const { return mReady.load(); }
    bool IsStopRequested() const { return mStop.load(); }
    float CurrentGain() const { return mGain; }
    int RampSteps() const { return mStepsPerRamp; }

private:
    struct Impl;

    // The exchange word: 0 free, 1 taken by the audio thread (once per block,
    // never waited for), 2 taken by the message thread.
    bool TryLockForAudio();
    void LockForMessageThread();
    void Unlock();

    void SetFormat(int maximumBlockSize, double hostSampleRate);
    void StartRamp(float target);
    float NextGain();

    std::unique_ptr<Impl> mImpl;
    std::unique_ptr<PreviewStream> mCurrent;
    std::unique_ptr<PreviewStream> mPending;
    std::atomic<uint8_t> mExchange{0};
    std::atomic<uint8_t> mReady{0};
    std::atomic<uint8_t> mPlaying{0};
    std::atomic<uint8_t> mStop{0};
    std::atomic<uint8_t> mFinished{0};
    std::string mUrl;
    int mBlockSize = 0;
    double mSampleRate = 0.0;
    // Linear gain ramp, one step per block.
    float mGain = 0.0f;
    float mTarget = 0.0f;
    int mStepsLeft = 0;
    float mStepSize = 0.0f;
    int mStepsPerRamp = 0;
};

} // namespace Ondrel::WrapperLib
