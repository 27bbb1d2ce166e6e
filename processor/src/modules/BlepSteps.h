#pragma once

#include <cstdint>
#include <vector>

namespace Ondrel::Processor {

// The oscillators' three band-limited steps (512, 1024 and 2048 sub-samples
// per sample) as computed from their shapes. The build runs this once and
// compiles the result into the engine (BlepStepData), so no process spends
// the computation; the tests compare the two.
struct BlepSteps {
    static constexpr int kCount = 3;
    static int64_t SubSamples(int n);
    static int64_t Length(int n);
    // Entries of step n, rounded to float as the engine holds them.
    static std::vector<float> Compute(int n);
};

// The compiled steps, one after the other (lengths as BlepSteps::Length).
extern const float kBlepStepData[];
extern const int64_t kBlepStepDataLength;

} // namespace Ondrel::Processor
