#pragma once

#include <cstdint>
#include <vector>

namespace Ondrel::Processor {

// The oscillators' three band-limited steps (512, 1024 and 2048 sub-samples
// per sample) as computed from their shapes, and their column copies. The
// build runs this once and compiles the results into the engine
// (TableData), so no process spends the computation or writes the copies;
// the tests compare the two.
struct BlepSteps {
    static constexpr int kCount = 3;
    static int64_t SubSamples(int n);
    static int64_t Length(int n);
    // Entries of step n, rounded to float as the engine holds them.
    static std::vector<float> Compute(int n);
    // Entries per column of step n's column copy: its span plus one.
    static int64_t ColumnLength(int n);
    // Step n's entries regrouped by sub-sample offset: column f holds entries
    // f, f + d, f + 2d, ..., padded with the last entry.
    static std::vector<float> Columns(int n, const float* entries);
};

// The compiled steps, one after the other (lengths as BlepSteps::Length).
extern const float kBlepStepData[];
extern const int64_t kBlepStepDataLength;
// Their column copies, one table after the other (d * ColumnLength each).
extern const float kBlepColumnData[];
extern const int64_t kBlepColumnDataLength;

} // namespace Ondrel::Processor
