#pragma once

#include <cstddef>
#include <deque>

namespace Ondrel::JuceOndrelLib {

// The run-length-compressed history of a feedback tracer: a fixed number of
// samples kept as segments of up to 8 samples along which the slope stays
// within 8 % (+ 0.001). New values come in at the end, the oldest leave at
// the front once the history is full.
class FeedbackHistory {
public:
    struct Segment {
        float length; // samples covered
        float value;  // the value at the segment's end
    };
    static constexpr float kMaxSegmentLength = 8.0f;

    explicit FeedbackHistory(std::size_t size = 0) : mSize(size) {}
    void SetSize(std::size_t size) { mSize = size; }
    std::size_t GetSize() const { return mSize; }

    // Appends count values (at least one); an empty block changes nothing.
    void Append(const float* values, std::size_t count);
    void Clear();

    std::size_t GetSampleCount() const { return mSampleCount; }
    bool IsEmpty() const { return mSegments.empty(); }
    const std::deque<Segment>& GetSegments() const { return mSegments; }
    // Full, compact (at most count / 8 + 2 segments) and flat (every value within 0.001 of the first).
    bool IsFullAndFlat() const;

private:
    void DropFront(float excess);

    std::size_t mSize;
    std::size_t mSampleCount = 0;
    std::deque<Segment> mSegments;
};

} // namespace Ondrel::JuceOndrelLib
