/*
 * Counts down the ticks of a reset animation. Start loads the count that Advance then lowers, so
 * it has to run first.
 */
#include "ResetTickSchedule.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr int kTickMs = 10;
}

int ResetTickSchedule::StepCount() const
{
    return static_cast<int>(std::ceil(static_cast<float>(mDurationMs) * 0.1f));
}

int ResetTickSchedule::Start()
{
    mStepsLeft = StepCount();
    return mDurationMs > 0 ? std::min(mDurationMs, kTickMs) : 0;
}

ResetTickSchedule::Tick ResetTickSchedule::Advance()
{
    const int steps = StepCount();
    const int k = mStepsLeft;
    Tick tick;
    // A duration of 25 gives 3 ticks, with fractions 2/3, 1/3 and 0 and following intervals of 1,
    // 5 and 0 ms.
    tick.fraction = steps > 0 ? static_cast<float>(k - 1) / static_cast<float>(steps) : 0.0f;
    if (k >= 2) {
        // The interval uses the count before it is decreased; below 1 ms runs as 1 ms.
        tick.nextIntervalMs = std::max(1, std::min(mDurationMs - kTickMs * k, kTickMs));
        mStepsLeft = k - 1;
    } else {
        mStepsLeft = 0;
    }
    return tick;
}

} // namespace Ondrel::JuceOndrelLib
