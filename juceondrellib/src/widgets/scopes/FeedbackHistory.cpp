/*
 * Compresses a stream of samples into straight segments and trims the oldest ones as new blocks
 * arrive. The front segment has length 0 and serves as the starting point of the curve; each later
 * one runs from its predecessor's value to its own. Append makes room through DropFront before it
 * adds a block, and IsFullAndFlat lets a caller detect a curve that has stopped changing.
 */
#include "widgets/scopes/FeedbackHistory.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kSlopeShare = 0.08f;
constexpr float kSlopeFloor = 0.001f;
constexpr float kFlatness = 0.001f;

} // namespace

void FeedbackHistory::Clear()
{
    mSegments.clear();
    mSampleCount = 0;
}

void FeedbackHistory::DropFront(float excess)
{
    while (excess > 0.0f && !mSegments.empty()) {
        Segment& front = mSegments.front();
        if (excess <= front.length) {
            front.length -= excess;
            return;
        }
        if (mSegments.size() == 1) {
            front.length = 0.0f;
            return;
        }
        Segment& next = mSegments[1];
        excess -= front.length;
        // With front value 0, next value 1 and length 4, dropping 1 sample moves the front to (0 -
        // 1) * 3 / 4 + 1 = 0.25 and leaves a length of 3.
        if (excess < next.length) {
            // The front becomes the point `excess` samples into the next segment.
            front.value = (front.value - next.value) * (next.length - excess) / next.length + next.value;
            front.length = 0.0f;
            next.length -= excess;
            return;
        }
        mSegments.pop_front();
    }
}

void FeedbackHistory::Append(const float* values, std::size_t count)
{
    if (count == 0)
        return;
    mSampleCount += count;
    if (mSampleCount > mSize) {
        const std::size_t excess = mSampleCount - mSize;
        mSampleCount = mSize;
        DropFront(static_cast<float>(excess));
    }
    float slope = 0.0f;
    if (mSegments.size() >= 2) {
        const Segment& last = mSegments.back();
        slope = (last.value - mSegments[mSegments.size() - 2].value) / last.length;
    } else if (mSegments.size() == 1) {
        slope = FLT_MAX;
    } else {
        mSegments.push_back({0.0f, values[0]});
    }
    float base = mSegments.back().value;
    float steps = 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = values[i];
        const float t = (x - base) / steps;
        Segment& last = mSegments.back();
        // The mean slope since base is compared, not the last step. At slope 0.1 the tolerance is
        // 0.009, so 0.105 extends the segment and 0.12 starts a new one.
        if (mSegments.size() >= 2 && last.length < kMaxSegmentLength &&
            std::fabs(slope - t) <= std::fabs(slope) * kSlopeShare + kSlopeFloor) {
            last.length += 1.0f;
            last.value = x;
            steps += 1.0f;
        } else {
            mSegments.push_back({1.0f, x});
            slope = t;
            base = x;
            steps = 1.0f;
        }
    }
}

bool FeedbackHistory::IsFullAndFlat() const
{
    // The segment limit, 102 for 800 samples, rejects busy curves before the scan.
    if (mSegments.empty() || mSampleCount != mSize || mSegments.size() > mSampleCount / 8 + 2)
        return false;
    const float first = mSegments.front().value;
    return std::all_of(mSegments.begin(), mSegments.end(),
                       [first](const Segment& s) { return std::fabs(s.value - first) <= kFlatness; });
}

} // namespace Ondrel::JuceOndrelLib
