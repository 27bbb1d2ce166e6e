#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// The oscillators' phase run down: `count` steps x -= increment, each
// rounded as it is taken.
struct PhaseSteps {
    // The steps one by one.
    static double Plain(double x, double increment, int64_t count)
    {
        for (int64_t k = 0; k < count; ++k)
            x -= increment;
        return x;
    }
    // The same result bit for bit, a long stretch inside one binade of x
    // taken at once. `steps` is about 1 / increment (it only sizes the
    // stretches: any value gives the same result).
    static double Down(double x, double increment, int64_t count, double steps);
};

} // namespace Ondrel::Processor
