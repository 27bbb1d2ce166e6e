/*
 * Keeps the doubled circular buffer behind a delay and reads it at fractional times. Init
 * allocates once, SetUp fits and clears the line for a rate, and WriteZeros moves the positions
 * without touching memory. The write indices stay N apart, which lets Read step back from the
 * newest sample without wrapping.
 */
#include "modules/effects/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
// A line of N positions reaches N - 1 samples back; the quadratic read
// looks two samples further than its D.
constexpr int64_t kQuadraticReach = 2;

int64_t LineLength(float sampleRate, float maximumMs)
{
    const double length = std::trunc(static_cast<double>(sampleRate) * maximumMs / 1000.0);
    return length >= 1.0 ? static_cast<int64_t>(std::min(length, 1e12)) : 1;
}
} // namespace

void DelayLine::Init(DelayLine& line, float sampleRate, float maximumMs, int64_t readMode)
{
    line.maximum = maximumMs;
    line.readMode = readMode;
    line.reserved = 0.0f;
    // For 1000 ms this makes 2 * (96000 + 2) = 192004 floats.
    line.capacity = 2 * (LineLength(kMaxSampleRate, maximumMs) + kQuadraticReach);
    line.samples = MakeZeroedArray<float>(static_cast<size_t>(line.capacity));
    line.zeroed = line.capacity;
    SetUp(line, sampleRate);
}

void DelayLine::SetUp(DelayLine& line, float sampleRate)
{
    line.rate = sampleRate;
    line.samplesPerMs = sampleRate / 1000.0f;
    line.n = std::min(LineLength(sampleRate, line.maximum), line.capacity / 2);
    line.size = 2 * line.n;
    // Only entries not known to be zero are filled; after a write `zeroed` is 0, so the whole used
    // range is.
    if (line.samples != nullptr && line.zeroed < line.size) {
        std::fill(line.samples.get() + line.zeroed, line.samples.get() + line.size, 0.0f);
        line.zeroed = line.size;
    }
    line.last = line.writeA = line.n;
    line.writeB = 0;
    // A cleared line counts as N writes of +0, so HoldsZeros is true at once.
    line.zeroWrites = line.samples != nullptr ? line.n : 0;
}

void DelayLine::WriteZeros(DelayLine& line, int64_t count)
{
    if (count <= 0 || line.n <= 0)
        return;
    // The upper index runs through [N, 2N), the lower one N behind it.
    const int64_t next = (line.writeA - line.n + count) % line.n;
    // With N = 5 and writeA = 8, four zeros would go to 8, 9, 5 and 6: next is 2, last becomes 6
    // and writeA 7.
    line.last = line.n + (next + line.n - 1) % line.n;
    line.writeA = line.n + next;
    line.writeB = next;
    line.zeroWrites += count;
}

void DelayLine::Free(DelayLine& line)
{
    line.samples.reset();
    line.capacity = line.n = line.size = line.zeroed = 0;
}

float DelayLine::Read(const DelayLine& line, float ms)
{
    const float* s = line.samples.get();
    const int64_t oldest = std::max<int64_t>(line.n - 1, 0);
    // The quadratic read also needs s[d - 2], so its delay stops at N - 3.
    const int64_t reach = line.readMode == kQuadratic ? std::max<int64_t>(oldest - kQuadraticReach, 0) : oldest;
    float position = ms * line.samplesPerMs;
    // The negated test catches NaN as well as negative times.
    if (!(position >= 0.0f))
        position = 0.0f;
    position = std::min(position, static_cast<float>(reach));
    const int64_t delay = static_cast<int64_t>(position);
    const int64_t d = line.last - delay;
    if (line.readMode != kQuadratic)
        return s[d];
    // The weights add up to 1 and centre on D + 1 + t: t = 0 returns y1 alone, t = 0.5 weighs y0,
    // y1, y2 by -0.125, 0.75, 0.375.
    const double t = static_cast<double>(position) - static_cast<double>(delay);
    const double t2 = t * t;
    const double y0 = s[d];
    const double y1 = s[d - 1];
    const double y2 = s[d - 2];
    return static_cast<float>((y2 * (t2 + t) + y0 * (t2 - t)) * 0.5 + y1 * (1.0 - t2));
}

} // namespace Ondrel::Processor
