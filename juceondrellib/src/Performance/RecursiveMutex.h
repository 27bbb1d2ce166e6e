#pragma once

#include <pthread.h>

namespace Ondrel::JuceOndrelLib::Performance {

// A recursive, priority-inheriting POSIX mutex, usable with std::lock_guard:
// a recorder pass holding it must not be starved by lower-priority holders.
class RecursiveMutex {
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    pthread_mutex_t mMutex;
};

} // namespace Ondrel::JuceOndrelLib::Performance
