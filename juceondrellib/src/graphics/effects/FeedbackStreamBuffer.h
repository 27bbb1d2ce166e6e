#pragma once

#include "FeedbackSampleQueue.h"

#include <atomic>
#include <memory>

namespace Ondrel::JuceOndrelLib {

// The ring through which a display reads one feedback stream of a part: the
// audio thread writes each block's samples without a lock (dropping what does
// not fit); a reader takes the lock flag while it drains; the ring holds 0.2 s
// at the current sample rate and is replaced, under the flag, when the rate
// changes. A queue may only be replaced while the audio thread is away from
// the part (the processing set-up, or inside the part's engine transition).
class FeedbackStreamBuffer {
public:
    static constexpr float kSeconds = 0.2f;

    FeedbackStreamBuffer() = default;
    FeedbackStreamBuffer(const FeedbackStreamBuffer&) = delete;
    FeedbackStreamBuffer& operator=(const FeedbackStreamBuffer&) = delete;

    // Rebuilds the ring for the rate (nothing when it is the stored one),
    // waiting, 1 ms at a time, while a reader holds the flag. Rate 0 leaves no room.
    void SetSampleRate(float rate);
    float GetSampleRate() const { return mSampleRate; }

    // Audio thread: as much of the block as fits; the count written.
    size_t Write(const float* samples, size_t count);

    // The reader's lock: spins with 1 ms sleeps while the flag is taken.
    void Lock();
    void Unlock();
    // Reader, under the lock: the queue (null before the first SetSampleRate).
    FeedbackSampleQueue* GetQueue() const { return mQueue.load(std::memory_order_acquire); }

    // Locks, reads what is there (at most count) and unlocks.
    size_t Read(float* out, size_t count);

private:
    std::atomic<bool> mLocked{false};
    // Owned; the atomic pointer lets the audio side read it while a replacement is published.
    std::atomic<FeedbackSampleQueue*> mQueue{nullptr};
    std::unique_ptr<FeedbackSampleQueue> mOwnedQueue;
    float mSampleRate = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
