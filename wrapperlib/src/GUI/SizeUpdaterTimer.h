#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {

class JucedViewComp;

// The GUI host component's size updates: timer 0 runs them every 100 ms,
// timer 1 is the one-second delay before they resume in NKS hosts.
class SizeUpdaterTimer : public juce::MultiTimer {
public:
    static constexpr int kUpdateTimer = 0;
    static constexpr int kDelayTimer = 1;
    static constexpr int kUpdatePeriodMs = 100;
    static constexpr int kDelayMs = 1000;

    explicit SizeUpdaterTimer(JucedViewComp& owner) : mOwner(owner) {}
    ~SizeUpdaterTimer() override { stopTimer(kUpdateTimer), stopTimer(kDelayTimer); }

    void timerCallback(int timerId) override;

private:
    JucedViewComp& mOwner;
};

} // namespace Ondrel::WrapperLib
