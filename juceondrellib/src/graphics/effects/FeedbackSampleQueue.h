#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ondrel::JuceOndrelLib {

// A single-producer, single-consumer ring of samples: the audio thread writes,
// one reader drains. One slot always stays empty, so it holds capacity - 1
// samples. The two indices live on separate cache lines.
class FeedbackSampleQueue {
public:
    explicit FeedbackSampleQueue(uint64_t capacity);
    FeedbackSampleQueue(const FeedbackSampleQueue&) = delete;
    FeedbackSampleQueue& operator=(const FeedbackSampleQueue&) = delete;

    uint64_t GetCapacity() const { return mCapacity; }
    // Samples that can be read now.
    uint64_t GetReadable() const;
    // Room for writing now.
    uint64_t GetFreeRoom() const;

    // Producer: writes as many of the samples as fit and drops the rest; the
    // count written. Never blocks, never allocates.
    size_t Write(const float* samples, size_t count);
    // Consumer: reads up to count samples into out; the count read.
    size_t Read(float* out, size_t count);
    // Consumer: forgets every readable sample.
    void Discard();

private:
    alignas(64) std::atomic<uint64_t> mWrite{0};
    alignas(64) std::atomic<uint64_t> mRead{0};
    alignas(64) const uint64_t mCapacity;
    std::unique_ptr<float[]> mSamples;
};

} // namespace Ondrel::JuceOndrelLib
