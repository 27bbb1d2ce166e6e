/*
 * Passes floats from one producer thread to one consumer thread through a ring, without locks.
 * Write alone stores the write index, while Read and Discard alone store the read index, so each
 * side may load its own index relaxed but needs acquire for the other's. Equal indices mean an
 * empty ring.
 */
#include "FeedbackSampleQueue.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

// At least one slot is allocated; with exactly one the free room is always 0, so nothing can be
// stored.
FeedbackSampleQueue::FeedbackSampleQueue(uint64_t capacity)
    : mCapacity(std::max<uint64_t>(capacity, 1)), mSamples(new float[mCapacity]())
{
}

uint64_t FeedbackSampleQueue::GetReadable() const
{
    const uint64_t write = mWrite.load(std::memory_order_acquire);
    const uint64_t read = mRead.load(std::memory_order_acquire);
    return write >= read ? write - read : write + mCapacity - read;
}

uint64_t FeedbackSampleQueue::GetFreeRoom() const
{
    const uint64_t write = mWrite.load(std::memory_order_acquire);
    const uint64_t read = mRead.load(std::memory_order_acquire);
    // One slot is held back, since a completely full ring would look empty: capacity 8, write 6
    // and read 2 leave 2 + 8 - 6 - 1 = 3.
    return write >= read ? read + mCapacity - write - 1 : read - write - 1;
}

size_t FeedbackSampleQueue::Write(const float* samples, size_t count)
{
    const uint64_t write = mWrite.load(std::memory_order_relaxed);
    const uint64_t read = mRead.load(std::memory_order_acquire);
    const uint64_t room = write >= read ? read + mCapacity - write - 1 : read - write - 1;
    const size_t written = static_cast<size_t>(std::min<uint64_t>(room, count));
    uint64_t position = write;
    for (size_t i = 0; i < written; ++i) {
        mSamples[position] = samples[i];
        position = position + 1 == mCapacity ? 0 : position + 1;
    }
    // Release order makes the samples visible before the index that exposes them.
    mWrite.store(position, std::memory_order_release);
    return written;
}

size_t FeedbackSampleQueue::Read(float* out, size_t count)
{
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const uint64_t write = mWrite.load(std::memory_order_acquire);
    const uint64_t readable = write >= read ? write - read : write + mCapacity - read;
    const size_t taken = static_cast<size_t>(std::min<uint64_t>(readable, count));
    uint64_t position = read;
    for (size_t i = 0; i < taken; ++i) {
        out[i] = mSamples[position];
        position = position + 1 == mCapacity ? 0 : position + 1;
    }
    // The slots go back to the producer only after they were copied out.
    mRead.store(position, std::memory_order_release);
    return taken;
}

void FeedbackSampleQueue::Discard()
{
    mRead.store(mWrite.load(std::memory_order_acquire), std::memory_order_release);
}

} // namespace Ondrel::JuceOndrelLib
