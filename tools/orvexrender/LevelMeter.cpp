/*
 * Accumulates a running peak and a sum of squares across calls, so both levels can be read at any
 * point between blocks.
 */
#include "LevelMeter.h"

#include <cmath>
#include <limits>

namespace Ondrel::Tools {

void LevelMeter::Add(const float* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const double sample = samples[i];
        mPeak = std::max(mPeak, static_cast<float>(std::fabs(sample)));
        mSumOfSquares += sample * sample;
    }
    mCount += count;
}

double LevelMeter::Rms() const
{
    // Without the count test an empty meter would divide 0 by 0.
    return mCount == 0 ? 0.0 : std::sqrt(mSumOfSquares / static_cast<double>(mCount));
}

double LevelMeter::ToDecibels(double level)
{
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

} // namespace Ondrel::Tools
