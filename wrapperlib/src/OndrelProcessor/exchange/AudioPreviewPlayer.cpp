/*
 * Mixes one preview at a time into the audio output while a second source waits its turn. Open
 * prepares a source on the calling thread and leaves it in mPending with mReady set; Render swaps
 * it into mCurrent, so the played source lands in mPending for ReleaseRetired to collect. Both
 * pointers change hands only while mExchange is held, which Render tries once per block and the
 * other callers spin for. Stopping goes through mStop and a gain ramp, and mFinished then hands
 * mCurrent back to be retired.
 */
#include "AudioPreviewPlayer.h"

#include "log/CLog.h"
#include "PreviewStream.h"
#include "files/BoundedFileInput.h"
#include "sndfile_wrapper.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {
constexpr int kConnectionTimeOutMs = 5000;
constexpr int kMaxRedirects = 5;
} // namespace

struct AudioPreviewPlayer::Impl {
    explicit Impl(StreamOpener streamOpener) : opener(std::move(streamOpener)) { formats.registerBasicFormats(); }

    StreamOpener opener;
    juce::AudioFormatManager formats;
    // Scratch for one chunk of at most mBlockSize frames, sized in SetFormat so that Render needs
    // no allocation.
    std::vector<float> left;
    std::vector<float> right;
    // Message thread only: sources taken from the audio side whose readers have not ended yet.
    std::vector<std::unique_ptr<PreviewStream>> retired;
};

AudioPreviewPlayer::AudioPreviewPlayer(StreamOpener opener) : mImpl(std::make_unique<Impl>(std::move(opener))) {}

// Defined here because destroying the unique_ptr members needs the complete types of Impl and
// PreviewStream.
AudioPreviewPlayer::~AudioPreviewPlayer() = default;

std::unique_ptr<juce::InputStream> AudioPreviewPlayer::OpenUrlStream(const std::string& address, int& statusCode)
{
    const juce::URL url(juce::String::fromUTF8(address.c_str()));
    if (url.isLocalFile()) {
        // A local file is read as any file from outside: regular, within a sample's bound.
        auto local = std::make_unique<JuceOndrelLib::BoundedFileInput>(
            url.getLocalFile().getFullPathName().toStdString(), JuceOndrelLib::SoundFile::kMaxFileBytes);
        // A local file never writes statusCode, so the caller's initial value stays.
        if (!local->openedOk())
            return nullptr;
        return local;
    }
    return url.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                     .withConnectionTimeoutMs(kConnectionTimeOutMs)
                                     .withNumRedirectsToFollow(kMaxRedirects)
                                     .withStatusCode(&statusCode));
}

bool AudioPreviewPlayer::TryLockForAudio()
{
    uint8_t expected = 0;
    // The strong form matters with a single attempt: a spurious failure would cost a block of the
    // preview.
    return mExchange.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void AudioPreviewPlayer::LockForMessageThread()
{
    uint8_t expected = 0;
    while (!mExchange.compare_exchange_weak(expected, 2, std::memory_order_acquire)) {
        // A failed exchange writes the word's current value into expected; without the reset the
        // next attempt could match 1 and take the word from the audio thread.
        expected = 0;
        std::this_thread::yield();
    }
}

void AudioPreviewPlayer::Unlock()
{
    mExchange.store(0, std::memory_order_release);
}

void AudioPreviewPlayer::SetFormat(int maximumBlockSize, double hostSampleRate)
{
    // At least 1, since 0 means "not set up" to Open and would keep the chunk loop in Render from
    // advancing.
    mBlockSize = std::max(maximumBlockSize, 1);
    mSampleRate = hostSampleRate;
    mImpl->left.assign(static_cast<size_t>(mBlockSize), 0.0f);
    mImpl->right.assign(static_cast<size_t>(mBlockSize), 0.0f);
}

void AudioPreviewPlayer::SetUp(int maximumBlockSize, double hostSampleRate)
{
    LockForMessageThread();
    SetFormat(maximumBlockSize, hostSampleRate);
    // The ramp keeps its 24 steps at any host rate.
    mStepsPerRamp = kRampSteps;
    // A ramp under way ends at its target, as its step size belongs to the earlier step count.
    mGain = mTarget;
    mStepsLeft = 0;
    // A source prepared for other settings cannot play at these: open it again.
    const bool reopen = mReady.exchange(0) != 0;
    std::unique_ptr<PreviewStream> stale = std::move(mPending);
    // Released before Open, which takes the same word; it is not recursive, so holding it here
    // would spin forever.
    Unlock();
    Retire(std::move(stale));
    if (reopen)
        Open(true);
}

void AudioPreviewPlayer::SetSource(const std::string& url)
{
    if (url == mUrl)
        return;
    mUrl = url;
    if (mPlaying.load())
        Open(true);
}

void AudioPreviewPlayer::Open(bool start)
{
    if (!start) {
        // Only a request: the next Render that gets the exchange word consumes it and begins the
        // fade-out. The failure paths below use it too, so a preview still playing fades out when
        // its successor cannot be opened.
        mStop.store(1);
        return;
    }
    int statusCode = -1;
    std::unique_ptr<juce::InputStream> stream = mImpl->opener ? mImpl->opener(mUrl, statusCode) : nullptr;
    if (stream == nullptr) {
        mStop.store(1);
        return;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(mImpl->formats.createReaderFor(std::move(stream)));
    if (reader == nullptr || reader->lengthInSamples <= 0) {
        OLOG("web", CLog::kError, "Cannot read audio stream from url ", mUrl, " | Error code: ", statusCode);
        mStop.store(1);
        return;
    }
    if (mBlockSize == 0) {
        // No set-up yet: a usual block size and rate; fades stay immediate.
        LockForMessageThread();
        SetFormat(kDefaultBlockSize, kDefaultSampleRate);
        Unlock();
    }
    // Built before the word is taken, so the audio thread is shut out only for the pointer moves.
    auto prepared = std::make_unique<PreviewStream>(std::move(reader), mSampleRate);

    // A ready source is withdrawn under the exchange word before it is
    // replaced, so the audio thread never takes a source being replaced.
    LockForMessageThread();
    mReady.store(0);
    std::unique_ptr<PreviewStream> replaced = std::move(mPending);
    mPending = std::move(prepared);
    mReady.store(1, std::memory_order_release);
    Unlock();
    Retire(std::move(replaced));
}

void AudioPreviewPlayer::StartRamp(float target)
{
    if (mTarget == target)
        return;
    mTarget = target;
    if (mStepsPerRamp > 0) {
        mStepsLeft = mStepsPerRamp;
        // Starts from the present gain, so a reversal does not jump: with 24 steps, a stop at gain
        // 0.5 gives steps of -0.5 / 24, about -0.021.
        mStepSize = (mTarget - mGain) / static_cast<float>(mStepsPerRamp);
    } else {
        mGain = mTarget;
        mStepsLeft = 0;
    }
}

float AudioPreviewPlayer::NextGain()
{
    if (mStepsLeft <= 0)
        return mTarget;
    --mStepsLeft;
    // The last step assigns the target itself, because summed float steps may miss it and Render
    // compares the gain with exactly 0.
    mGain = mStepsLeft == 0 ? mTarget : mGain + mStepSize;
    return mGain;
}

void AudioPreviewPlayer::Render(float* const* outputs, int channelCount, int frames)
{
    // Busy with the message thread: this block goes without the preview.
    if (!TryLockForAudio())
        return;
    if (mReady.load(std::memory_order_acquire) != 0) {
        std::swap(mCurrent, mPending);
        mFinished.store(0);
        StartRamp(1.0f);
        mReady.store(0);
    }
    if (mStop.exchange(0) != 0)
        StartRamp(0.0f);
    if (mCurrent != nullptr && mFinished.load() == 0) {
        mPlaying.store(1);
        const float gain = NextGain();
        float* left = mImpl->left.data();
        float* right = mImpl->right.data();
        bool complete = true;
        for (int done = 0; done < frames;) {
            // Host blocks may exceed the scratch size: 1200 frames at a block size of 512 run as
            // 512, 512 and 176, all at the same gain.
            const int count = std::min(frames - done, mBlockSize);
            // The call stands left of && so that later chunks are still rendered after one has run
            // short.
            complete = mCurrent->Render(left, right, count) && complete;
            if (channelCount >= 2) {
                float* out0 = outputs[0] + done;
                float* out1 = outputs[1] + done;
                for (int n = 0; n < count; ++n) {
                    out0[n] += left[n] * gain;
                    out1[n] += right[n] * gain;
                }
            } else if (channelCount == 1) {
                float* out0 = outputs[0] + done;
                for (int n = 0; n < count; ++n)
                    out0[n] += (left[n] + right[n]) * 0.5f * gain;
            }
            done += count;
        }
        // Counted once per host block, however many chunks ran short.
        if (!complete)
            mUnderruns.fetch_add(1, std::memory_order_relaxed);
    }
    // Zero gain alone is not enough: a ramp may still have steps left. From here mCurrent is no
    // longer rendered, and ReleaseRetired may take it.
    if (mPlaying.load() != 0 && mGain == 0.0f && mStepsLeft == 0) {
        mFinished.store(1);
        mPlaying.store(0);
    }
    Unlock();
}

void AudioPreviewPlayer::ReleaseRetired()
{
    LockForMessageThread();
    std::unique_ptr<PreviewStream> finished;
    std::unique_ptr<PreviewStream> replaced;
    if (mFinished.load() != 0) {
        finished = std::move(mCurrent);
        mFinished.store(0);
    }
    // With mReady clear, mPending can only hold what Render swapped out; with it set, the source
    // is still waiting to play and must stay.
    if (mReady.load() == 0)
        replaced = std::move(mPending);
    Unlock();
    Retire(std::move(finished));
    Retire(std::move(replaced));
    // A reader still in a read (a slow disk or network) is freed at a later call.
    std::erase_if(mImpl->retired,
                  [](const std::unique_ptr<PreviewStream>& stream) { return stream->HasReaderEnded(); });
}

void AudioPreviewPlayer::Retire(std::unique_ptr<PreviewStream> stream)
{
    if (stream == nullptr)
        return;
    // Asks the reader to end without waiting; the stream stays in the list until ReleaseRetired
    // finds it ended.
    stream->RequestStop();
    mImpl->retired.push_back(std::move(stream));
}

bool AudioPreviewPlayer::ReleaseRetiredWithin(std::chrono::milliseconds bound)
{
    ReleaseRetired();
    using std::chrono::milliseconds;
    // One deadline covers all streams: with a bound of 100 ms, a first wait of 70 ms leaves 30 ms
    // for the rest. Once it has passed, the remaining streams are checked with a zero wait.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (const auto& stream : mImpl->retired) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!stream->WaitForReaderEnd(std::max(left, milliseconds(0))))
            return false;
    }
    mImpl->retired.clear();
    return true;
}

bool AudioPreviewPlayer::WaitForReadAhead(int frames, std::chrono::milliseconds bound)
{
    LockForMessageThread();
    // The next block takes the ready source if there is one.
    const PreviewStream* next = mReady.load() != 0 ? mPending.get() : mCurrent.get();
    const bool held = next != nullptr && next->WaitForReadAhead(frames, bound);
    Unlock();
    return held;
}

} // namespace Ondrel::WrapperLib
