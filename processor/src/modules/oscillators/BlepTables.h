#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// One band-limited unit step, sampled `subSamples` times per output sample.
// Entry `edgeIndex` lies at the instant of the edge; the step settles a
// little above 1 with ripple, as the oscillator's corrections expect.
struct BlepTable {
    const float* entries = nullptr;
    int64_t subSamples = 0; // d
    int64_t length = 0;     // L
    int64_t span = 0;       // L / d, in output samples
    int64_t edgeIndex = 0;  // L / 2
    int64_t lateEdge = 0;   // span / 4: samples an edge is acted on after it happens
    // The same entries regrouped by sub-sample offset: column f holds
    // entries f, f + d, f + 2d, ... (columnLength of them, padded with the
    // last entry), so that one edge reads contiguous memory.
    const float* columns = nullptr;
    int64_t columnLength = 0;
};

// The three step tables of the oscillators (512, 1024 and 2048 sub-samples
// per sample). Their entries and column copies are compiled in: nothing is
// computed, allocated or written for them at run time, and only the pages of
// the table in use are ever read in; a change of sample rate only picks one.
class BlepTables {
public:
    static const BlepTables& Instance();

    // The table for a sample rate: 512 up to 44100 Hz, 1024 up to 48000 Hz,
    // 2048 above.
    const BlepTable& ForSampleRate(double sampleRate) const;
    const BlepTable& Table512() const { return mTables[0]; }
    const BlepTable& Table1024() const { return mTables[1]; }
    const BlepTable& Table2048() const { return mTables[2]; }

private:
    BlepTables();
    void Build(int n, const float* entries, const float* columns);

    BlepTable mTables[3];
};

} // namespace Ondrel::Processor
