#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace juce {
class InputStream;
}

namespace Ondrel::WrapperLib {

class PreviewStream;

// Plays an audio preview mixed into the plug-in's output. The message thread
// opens sources (SetSource, Open) and frees retired ones (ReleaseRetired); the
// audio thread only renders and exchanges prepared sources, never opens,
// reads from disk or network, frees anything, takes a lock or waits for a
// source's reader: what a reader has not read ahead in time plays as silence
// and counts as an underrun. The file's sample rate is converted to the
// host's. A new preview fades in, a stopped one fades out, each over 24 host
// blocks.
class AudioPreviewPlayer {
public:
    static constexpr int kRampSteps = 24; // 0.0005 s at 48 kHz, one step per host block
    static constexpr int kDefaultBlockSize = 512;
    static constexpr double kDefaultSampleRate = 48000.0;

    // Opens the stream of a URL, writing the server's status code when it
    // gives one; null when it cannot.
    using StreamOpener = std::function<std::unique_ptr<juce::InputStream>(const std::string& url, int& statusCode)>;
    // A local file through the guarded file input, anything else as a URL.
    static std::unique_ptr<juce::InputStream> OpenUrlStream(const std::string& url, int& statusCode);

    explicit AudioPreviewPlayer(StreamOpener opener = OpenUrlStream);
    // Waits for the readers of the previews it still holds.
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

    // Message thread: retires a finished preview and a replaced source, and
    // frees retired ones whose readers have ended; never waits for a reader.
    void ReleaseRetired();

    // For tests, between blocks: waits up to the bound until the source the
    // next block of these frames plays has them read ahead; false when none
    // plays or at the bound. Holds the exchange word meanwhile.
    bool WaitForReadAhead(int frames, std::chrono::milliseconds bound);
    // For tests: ReleaseRetired, waiting up to the bound for the retired
    // readers to end so that all retired previews are freed; false at the bound.
    bool ReleaseRetiredWithin(std::chrono::milliseconds bound);

    // Host blocks in which the playing preview's read-ahead ran dry before
    // its file's end (audio thread writes, any thread reads).
    uint32_t Underruns() const { return mUnderruns.load(std::memory_order_relaxed); }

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
    // Message thread: keeps a source until its reader has ended.
    void Retire(std::unique_ptr<PreviewStream> stream);

    std::unique_ptr<Impl> mImpl;
    std::unique_ptr<PreviewStream> mCurrent;
    std::unique_ptr<PreviewStream> mPending;
    std::atomic<uint8_t> mExchange{0};
    std::atomic<uint8_t> mReady{0};
    std::atomic<uint8_t> mPlaying{0};
    std::atomic<uint8_t> mStop{0};
    std::atomic<uint8_t> mFinished{0};
    std::atomic<uint32_t> mUnderruns{0};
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
