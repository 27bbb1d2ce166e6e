/*
 * Keeps a semaphore as a wake-up flag: Post raises it, and both waits empty it through Drain once
 * woken, so the worker must look at all its work after each wake.
 */
#include "WakeSignal.h"

#include <cerrno>
#include <ctime>
#include <stdexcept>

WakeSignal::WakeSignal()
{
    if (sem_init(&mSemaphore, 0, 0) != 0)
        throw std::runtime_error("WakeSignal: no semaphore");
}

WakeSignal::~WakeSignal()
{
    sem_destroy(&mSemaphore);
}

void WakeSignal::Post()
{
    // One pending post is enough to wake the worker: later ones would only make it loop.
    int value = 0;
    // Two threads may both read 0 here and both post; Drain takes the surplus.
    if (sem_getvalue(&mSemaphore, &value) == 0 && value > 0)
        return;
    sem_post(&mSemaphore);
}

void WakeSignal::Wait()
{
    while (sem_wait(&mSemaphore) != 0 && errno == EINTR) {
    }
    Drain();
}

bool WakeSignal::WaitFor(std::chrono::milliseconds limit)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // At tv_nsec 700000000 a limit of 1500 ms gives 2200000000: 2 s are carried over and 200000000
    // ns stay.
    const auto total = std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count() + deadline.tv_nsec;
    deadline.tv_sec += static_cast<time_t>(total / 1000000000);
    deadline.tv_nsec = static_cast<long>(total % 1000000000);
    int result = 0;
    // The deadline is absolute, so a retry after a signal does not lengthen the wait.
    while ((result = sem_clockwait(&mSemaphore, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR) {
    }
    if (result != 0)
        return false;
    Drain();
    return true;
}

void WakeSignal::Drain()
{
    while (sem_trywait(&mSemaphore) == 0) {
    }
}
