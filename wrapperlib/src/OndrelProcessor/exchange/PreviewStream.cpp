#include "PreviewStream.h"

#include "SpscRing.h"
#include "threads/ThreadName.h"
#include "threads/WakeSignal.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace Ondrel::WrapperLib {

namespace {
constexpr int kChannels = 2;
constexpr double kPrefillSeconds = 0.25;
constexpr double kMaxRatio = 64.0;
constexpr double kMaxHostRate = 1536000.0;
// Frames a preview plays at most (a file's length is outside data): about six days at 192 kHz.
constexpr double kMaxFrames = 1e11;
// The audio side wakes the reader once this many chunks are free again.
constexpr size_t kWakeFreeChunks = PreviewStream::kChunks / 4;
constexpr char kReaderThreadName[] = "Streaming Thread";

struct Chunk {
    float left[PreviewStream::kChunkFrames];
    float right[PreviewStream::kChunkFrames];
    int32_t frames;
    uint8_t last; // the file's last frames
};
} // namespace

// Between the reader thread, the audio side (ring consumer, wake) and the owner (stop, waits of tests).
struct PreviewStream::Shared {
    Shared() {} // user-provided: the ring's places stay untouched until written

    void NotifyProgress()
    {
        { const std::lock_guard<std::mutex> lock(progressMutex); }
        progress.notify_all();
    }

    SpscRing<Chunk, kChunks> ring;
    WakeSignal wake; // space freed, or stop asked
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    // Reader thread and owner only: a test waiting for the reader's progress.
    mutable std::mutex progressMutex;
    mutable std::condition_variable progress;
    std::thread reader;
};

// Reader -> reader source -> rate converter, at the host's rate. Used by the
// constructing thread until the reader thread starts, then by that thread only.
struct PreviewStream::Decoder {
    Decoder(std::unique_ptr<juce::AudioFormatReader> reader, double ratio, double hostSampleRate)
        : total(static_cast<int64_t>(
              std::min(std::ceil(static_cast<double>(reader->lengthInSamples) / ratio), kMaxFrames))),
          source(reader.release(), true)
    {
        if (ratio != 1.0) {
            resampler = std::make_unique<juce::ResamplingAudioSource>(&source, false, kChannels);
            resampler->setResamplingRatio(ratio);
            resampler->prepareToPlay(kChunkFrames, hostSampleRate);
        } else {
            source.prepareToPlay(kChunkFrames, hostSampleRate);
        }
    }

    // The next chunk; false when the file is read through.
    bool Next(Chunk& chunk)
    {
        if (produced >= total)
            return false;
        const int frames = static_cast<int>(std::min<int64_t>(kChunkFrames, total - produced));
        const juce::AudioSourceChannelInfo info(&scratch, 0, frames);
        if (resampler != nullptr)
            resampler->getNextAudioBlock(info);
        else
            source.getNextAudioBlock(info);
        std::memcpy(chunk.left, scratch.getReadPointer(0), sizeof(float) * static_cast<size_t>(frames));
        std::memcpy(chunk.right, scratch.getReadPointer(1), sizeof(float) * static_cast<size_t>(frames));
        produced += frames;
        chunk.frames = frames;
        chunk.last = produced >= total ? 1 : 0;
        return true;
    }

    const int64_t total; // host-rate frames
    int64_t produced = 0;
    juce::AudioFormatReaderSource source;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    juce::AudioBuffer<float> scratch{kChannels, kChunkFrames};
};

PreviewStream::PreviewStream(std::unique_ptr<juce::AudioFormatReader> reader, double hostSampleRate)
    : mFileSampleRate(reader->sampleRate), mShared(std::make_unique<Shared>())
{
    if (!(hostSampleRate > 0.0 && hostSampleRate <= kMaxHostRate))
        hostSampleRate = 48000.0;
    // The converter reads file-rate frames and writes host-rate frames; a
    // file's rate is outside data, so the ratio is bounded.
    const double ratio =
        mFileSampleRate > 0.0 ? std::clamp(mFileSampleRate / hostSampleRate, 1.0 / kMaxRatio, kMaxRatio) : 1.0;
    mDecoder = std::make_unique<Decoder>(std::move(reader), ratio, hostSampleRate);

    const auto prefillChunks = std::clamp<size_t>(
        static_cast<size_t>(std::ceil(hostSampleRate * kPrefillSeconds / kChunkFrames)), 1, kChunks);
    Chunk chunk;
    for (size_t n = 0; n < prefillChunks; ++n) {
        if (!mDecoder->Next(chunk)) {
            mShared->ended.store(true);
            return;
        }
        mShared->ring.Push(chunk);
        if (chunk.last != 0) {
            mShared->ended.store(true);
            return;
        }
    }
    try {
        mShared->reader = std::thread([this] { ReadAhead(); });
    } catch (const std::system_error&) {
        // No thread: what was read ahead plays, then silence.
        mShared->ended.store(true);
    }
}

PreviewStream::~PreviewStream()
{
    RequestStop();
    if (mShared->reader.joinable())
        mShared->reader.join();
}

void PreviewStream::ReadAhead()
{
    SetCurrentThreadName(kReaderThreadName, sizeof(kReaderThreadName));
    Shared& shared = *mShared;
    Chunk chunk;
    while (!shared.stop.load(std::memory_order_acquire)) {
        if (shared.ring.FreeSpace() == 0) {
            shared.wake.Wait();
            continue;
        }
        if (!mDecoder->Next(chunk))
            break;
        shared.ring.Push(chunk);
        shared.NotifyProgress();
        if (chunk.last != 0)
            break;
    }
    shared.ended.store(true, std::memory_order_release);
    shared.NotifyProgress();
}

bool PreviewStream::Render(float* left, float* right, int frames)
{
    auto& ring = mShared->ring;
    int done = 0;
    bool popped = false;
    while (done < frames) {
        const Chunk* front = ring.Front();
        if (front == nullptr)
            break;
        const int count = std::min(front->frames - mFrontOffset, frames - done);
        if (count > 0) {
            std::memcpy(left + done, front->left + mFrontOffset, sizeof(float) * static_cast<size_t>(count));
            std::memcpy(right + done, front->right + mFrontOffset, sizeof(float) * static_cast<size_t>(count));
            done += count;
            mFrontOffset += count;
        }
        if (mFrontOffset >= front->frames) {
            mPlayedThrough = front->last != 0;
            ring.PopFront();
            mFrontOffset = 0;
            popped = true;
        }
    }
    if (popped && ring.FreeSpace() >= kWakeFreeChunks)
        mShared->wake.Post();
    if (done == frames)
        return true;
    std::fill(left + done, left + frames, 0.0f);
    std::fill(right + done, right + frames, 0.0f);
    return mPlayedThrough;
}

void PreviewStream::RequestStop()
{
    mShared->stop.store(true, std::memory_order_release);
    mShared->wake.Post();
}

bool PreviewStream::HasReaderEnded() const
{
    return mShared->ended.load(std::memory_order_acquire);
}

bool PreviewStream::WaitForReadAhead(int frames, std::chrono::milliseconds bound) const
{
    std::unique_lock<std::mutex> lock(mShared->progressMutex);
    return mShared->progress.wait_for(lock, bound, [&] {
        const auto held = static_cast<int64_t>(mShared->ring.Size()) * kChunkFrames - mFrontOffset;
        return mShared->ended.load() || held >= frames;
    });
}

bool PreviewStream::WaitForReaderEnd(std::chrono::milliseconds bound) const
{
    std::unique_lock<std::mutex> lock(mShared->progressMutex);
    return mShared->progress.wait_for(lock, bound, [&] { return mShared->ended.load(); });
}

} // namespace Ondrel::WrapperLib
