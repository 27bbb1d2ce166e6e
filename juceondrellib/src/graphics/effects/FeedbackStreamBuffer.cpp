/*
 * Puts a replaceable sample ring behind a flag that Read and the rate change take, while Write
 * goes straight to the published pointer.
 */
#include "FeedbackStreamBuffer.h"

#include <chrono>
#include <thread>

namespace Ondrel::JuceOndrelLib {

void FeedbackStreamBuffer::Lock()
{
    while (mLocked.exchange(true, std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FeedbackStreamBuffer::Unlock()
{
    mLocked.store(false, std::memory_order_release);
}

void FeedbackStreamBuffer::SetSampleRate(float rate)
{
    if (rate == mSampleRate)
        return;
    mSampleRate = rate;
    // The extra slot makes up for the one the ring keeps empty: 48000 Hz gives 9601 slots, 9600 of
    // them usable.
    const auto slots = static_cast<uint64_t>(rate * kSeconds) + 1;
    auto queue = std::make_unique<FeedbackSampleQueue>(slots);
    // The new ring is allocated before locking, so a reader waits only for the swap and the old
    // ring's deletion.
    Lock();
    mQueue.store(queue.get(), std::memory_order_release);
    mOwnedQueue = std::move(queue); // the old queue goes, with its unread samples
    Unlock();
}

size_t FeedbackStreamBuffer::Write(const float* samples, size_t count)
{
    FeedbackSampleQueue* queue = mQueue.load(std::memory_order_acquire);
    return queue == nullptr ? 0 : queue->Write(samples, count);
}

size_t FeedbackStreamBuffer::Read(float* out, size_t count)
{
    Lock();
    FeedbackSampleQueue* queue = GetQueue();
    const size_t taken = queue == nullptr ? 0 : queue->Read(out, count);
    Unlock();
    return taken;
}

} // namespace Ondrel::JuceOndrelLib
