#pragma once
// The preset browser's timer served as the plug-in's message thread serves it, for the helper
// processes that run a browser without a message loop: a tick once the period the browser last
// asked for has passed since the previous tick (every 10 ms while it asks for none). The period is
// read again while waiting, so that a shorter one asked for meanwhile (the end of a filling asks
// for a tick at once) is kept as the timer keeps it.
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace OrvexTest {

class BrowserTimerServing {
public:
    explicit BrowserTimerServing(Ondrel::JuceOndrelLib::PresetBrowserController& browser) : mBrowser(browser) {}

    // Ticks when the period has passed; true when it did.
    bool TickIfDue()
    {
        const auto now = Clock::now();
        if (now < Due())
            return false;
        mLastTick = now;
        mBrowser.timerCallback(0);
        return true;
    }

    // Sleeps until the tick is due, looking again at the period every slice, and ticks.
    void Serve()
    {
        while (!TickIfDue())
            std::this_thread::sleep_for(std::min<Clock::duration>(Due() - Clock::now(), kSlice));
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSlice{10};

    Clock::time_point Due() const
    {
        const int period = mBrowser.GetTimerInterval();
        return mLastTick + (period > 0 ? std::chrono::milliseconds(period) : kSlice);
    }

    Ondrel::JuceOndrelLib::PresetBrowserController& mBrowser;
    Clock::time_point mLastTick = Clock::now();
};

} // namespace OrvexTest
