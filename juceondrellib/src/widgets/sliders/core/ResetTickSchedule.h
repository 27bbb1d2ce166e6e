#pragma once

namespace Ondrel::JuceOndrelLib {

// The tick schedule of an automatic reset animation, shared by the widgets
// that fade back to a resting state after an edit (sliders, buttons). A
// duration D gives N = ceil(D / 10) ticks: the first min(D, 10) ms after the
// start, the second 1 ms later, then every 10 ms. Tick k (N down to 1) is at
// fraction (k - 1) / N of the way from the target back to the start, so the
// last tick lands exactly on the target. Pure arithmetic: the widget owns
// the timer.
class ResetTickSchedule {
public:
    struct Tick {
        // 1 at the start value, 0 at the target.
        float fraction = 0.0f;
        // Milliseconds until the next tick; 0 when this was the last one.
        int nextIntervalMs = 0;
    };

    explicit ResetTickSchedule(int durationMs = 0) : mDurationMs(durationMs) {}

    void SetDuration(int durationMs) { mDurationMs = durationMs; }
    int GetDuration() const { return mDurationMs; }
    // ceil(duration x 0.1) computed in float, as an int (0 or less for no animation).
    int StepCount() const;
    // Arms the ticks; the interval before the first tick, or 0 when the
    // duration is not positive (no animation).
    int Start();
    // The tick now due; counts it off.
    Tick Advance();
    int GetStepsLeft() const { return mStepsLeft; }

private:
    int mDurationMs;
    int mStepsLeft = 0;
};

} // namespace Ondrel::JuceOndrelLib
