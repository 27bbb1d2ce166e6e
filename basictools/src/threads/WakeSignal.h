#pragma once

#include <semaphore.h>

#include <chrono>

// A wake-up for a worker that sleeps until there is work: any thread, the audio thread included, gives it
// without a lock or an allocation (a semaphore post, which enters the kernel only while the worker
// sleeps), and none is lost between the worker's last look at its queues and its sleep. Posts that come
// while the worker is awake count once.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Any thread; never blocks.
    void Post();
    // The worker: sleeps until a post (one that came before the call counts); returns at once after one.
    void Wait();
    // Like Wait for at most `limit`; true when a post ended it.
    bool WaitFor(std::chrono::milliseconds limit);

private:
    // Takes every further post, so that a burst of posts wakes the worker once.
    void Drain();

    sem_t mSemaphore;
};
