#pragma once

#include <cstddef>

namespace Ondrel::Tools {

// Peak and RMS level over every sample it is given.
class LevelMeter {
public:
    void Add(const float* samples, size_t count);
    float Peak() const { return mPeak; }
    double Rms() const;
    static double ToDecibels(double level);

private:
    float mPeak = 0.0f;
    double mSumOfSquares = 0.0;
    size_t mCount = 0;
};

} // namespace Ondrel::Tools
