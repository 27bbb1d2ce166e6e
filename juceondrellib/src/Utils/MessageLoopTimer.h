#pragma once

#include <atomic>
#include <functional>

namespace Ondrel::JuceOndrelLib {

class MessageLoopTimerQueue;

// A repeating timer whose callback runs on JUCE's message loop, as a juce::Timer's does, with no
// thread of its own: the loop sleeps until the process's next timer is due and not at all while
// none runs (JUCE's timer thread, once any juce::Timer has started, wakes ten times a second for
// ever). For what runs while no editor is open; editor widgets keep juce::Timer.
// Start and stop from any thread; a callback under way on the message thread is waited for by
// stopTimerAndWait and by the destructor (an owner whose members the callback reaches calls
// stopTimerAndWait before they go).
class MessageLoopTimer {
public:
    MessageLoopTimer() = default;
    virtual ~MessageLoopTimer();
    MessageLoopTimer(const MessageLoopTimer&) = delete;
    MessageLoopTimer& operator=(const MessageLoopTimer&) = delete;

    virtual void timerCallback() = 0;

    // The first call one period from now, then one period after each call began; a running timer
    // starts its period again. Periods under 1 ms are 1 ms.
    void startTimer(int periodMs);
    void stopTimer();
    // stopTimer, and off the message thread also waits for a callback under way there to return:
    // what an owner going on another thread calls before its members go.
    void stopTimerAndWait();
    bool isTimerRunning() const { return mPeriodMs.load() > 0; }
    int getTimerInterval() const { return mPeriodMs.load(); }

    // Runs `call` once on the message loop after the delay.
    static void callAfterDelay(int delayMs, std::function<void()> call);

private:
    friend class MessageLoopTimerQueue;
    std::atomic<int> mPeriodMs{0};
};

} // namespace Ondrel::JuceOndrelLib
