#pragma once

#include "text/ZeroedArray.h"

#include <cstdint>

namespace Ondrel::Processor {

// A circular buffer that holds every sample twice, N apart, so that a read up
// to N samples back is a single index without wrapping. Its storage is sized
// once for the highest supported sample rate; a rate change only recomputes
// N and clears it, so nothing is allocated on the processing thread. Only
// memory written since the last clear is cleared again.
struct DelayLine {
    static constexpr float kMaxSampleRate = 96000.0f;
    enum ReadMode : int64_t { kQuadratic = 4, kPlain = 5 };

    ZeroedArray<float> samples; // 2N floats in use of `capacity`
    int64_t capacity = 0;
    int64_t zeroed = 0;   // leading entries known to be zero; 0 once written
    float maximum = 0.0f; // longest delay in ms
    int64_t n = 0;        // samples of the longest delay
    int64_t size = 0;     // 2N
    int64_t last = 0;     // newest sample, in [N, 2N)
    int64_t writeA = 0;   // next upper write index
    int64_t writeB = 0;   // next lower write index
    float rate = 0.0f;
    float samplesPerMs = 0.0f;
    float reserved = 0.0f;
    int64_t readMode = kPlain;
    int64_t zeroWrites = 0; // consecutive writes of +0: from n on the whole line holds +0

    // Allocates room for `maximumMs` at the highest supported rate, then sets
    // the line up for `sampleRate`.
    static void Init(DelayLine& line, float sampleRate, float maximumMs, int64_t readMode);
    // N = trunc(fs x maximum / 1000) (held within the allocated room), the
    // contents cleared, the write indices restarted. Allocates nothing.
    static void SetUp(DelayLine& line, float sampleRate);
    static void Free(DelayLine& line);

    static void Write(DelayLine& line, float x)
    {
        line.zeroed = 0;
        uint32_t bits = 0;
        __builtin_memcpy(&bits, &x, sizeof(bits));
        line.zeroWrites = bits == 0 ? line.zeroWrites + 1 : 0;
        line.samples[line.writeA] = x;
        line.samples[line.writeB] = x;
        line.last = line.writeA;
        if (++line.writeA >= line.size) {
            line.writeA = line.n;
            line.writeB = 0;
        } else {
            ++line.writeB;
        }
    }

    // Whether every sample of the line is +0, so that any read gives +0.
    static bool HoldsZeros(const DelayLine& line) { return line.zeroWrites >= line.n; }
    // What `count` writes of +0 do to a line that holds only +0: the write
    // position moves on.
    static void WriteZeros(DelayLine& line, int64_t count);

    // The sample `ms` back: plain, or three-point Lagrange around D + 1 for
    // the quadratic mode. Negative or non-finite times read the newest sample.
    static float Read(const DelayLine& line, float ms);
};

} // namespace Ondrel::Processor
