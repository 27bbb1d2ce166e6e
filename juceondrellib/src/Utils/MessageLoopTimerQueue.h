#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessageLoopTimer;

// The running MessageLoopTimers of the process, on one timer descriptor that JUCE's message loop
// (or the host's run loop it is handed to) watches: armed for the earliest timer due, disarmed while
// none runs. Made with the first timer started; goes when JUCE shuts down.
class MessageLoopTimerQueue : private juce::DeletedAtShutdown {
public:
    // A timer's period is written here, under the queue's lock, so that a start and a stop on two
    // threads leave it running with its period or stopped, never queued without one.
    static void Start(MessageLoopTimer& timer, int periodMs);
    static void Stop(MessageLoopTimer& timer);
    // Stop, then, off the message thread, waits until a callback of the timer under way there has
    // returned: for an owner about to go (a callback picked just before the stop still runs).
    static void StopAndWait(MessageLoopTimer& timer);
    // How many timers run, and whether the descriptor is armed (for tests).
    static size_t RunningCount();
    static bool IsArmed();

    ~MessageLoopTimerQueue() override;
    MessageLoopTimerQueue(const MessageLoopTimerQueue&) = delete;
    MessageLoopTimerQueue& operator=(const MessageLoopTimerQueue&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        MessageLoopTimer* timer;
        Clock::time_point due;
    };

    MessageLoopTimerQueue();
    // Message thread: every timer due when called runs once, earliest first.
    static void Dispatch();
    // With the lock held: the queue, made if there is none; its descriptor handed to JUCE's loop
    // once a loop exists (registering is left to the caller, outside the lock).
    static MessageLoopTimerQueue& Made();
    static MessageLoopTimerQueue*& Instance();
    static std::mutex& Lock();
    static void RegisterOutsideLock();
    // With the lock held: the timer whose callback runs now (compared, never followed), and the
    // signal that it returned.
    static const MessageLoopTimer*& InFlight();
    static std::condition_variable& CallbackReturned();
    struct CallbackScope;
    // With the lock held: takes the timer off the queue.
    static void Remove(MessageLoopTimer& timer);

    // With the lock held.
    std::vector<Entry>::iterator Find(const MessageLoopTimer& timer);
    void Arm();

    const int mFd;
    bool mRegistered = false;
    std::vector<Entry> mEntries;
    // When the descriptor fires next; max while disarmed or unknown.
    Clock::time_point mArmedFor = Clock::time_point::max();
};

} // namespace Ondrel::JuceOndrelLib
