#pragma once

#include "widgets/status/IStatusBar.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The base of the bars drawn by the widget itself: the value they were given
// is polled while they are visible and active, and shown as a percentage or
// a status text. Message thread only.
class IPollingStatusBar : public IStatusBar {
public:
    explicit IPollingStatusBar(const std::string& name) : IStatusBar(name) {}

    void Show(const double* value, bool showPercentage, const std::string& status) override;
    void Hide() override;
    bool IsShowing() const override { return mActive; }
    void timerCallback(int timerId) override;
    void visibilityChanged() override;

    const double* mValueSource = nullptr;
    double mLastValue = 0.0;
    bool mActive = false;
    bool mShowPercentage = false;
    bool mConcatenatePercentAndStatus = false;
    int mPollPeriodMs = 100;

protected:
    static bool InRange(double value) { return value >= 0.0 && value <= 1.0; }

private:
    void UpdateText(double value);
};

} // namespace Ondrel::JuceOndrelLib
