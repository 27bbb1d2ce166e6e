#pragma once

// The processor's blocks rendered into scratch outputs, for the benchmarks that play a patch.
#include "OrvexProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Ondrel::Processor::Benchmarks {

// Kept out of line: the callgrind scripts count the instructions under it.
__attribute__((noinline)) inline void RenderMeasured(OrvexProcessor& processor, int64_t blocks)
{
    float left[kBlockLength];
    float right[kBlockLength];
    float* outputs[2] = {left, right};
    for (int64_t b = 0; b < blocks; ++b) {
        processor.ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}

} // namespace Ondrel::Processor::Benchmarks
