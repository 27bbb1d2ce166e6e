#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {
using LockFunction = int (*)(pthread_mutex_t*);
std::atomic<LockFunction> gLock{nullptr};
std::atomic<LockFunction> gTryLock{nullptr};
thread_local bool tCounting = false;
thread_local bool tResolving = false;
thread_local long tLocks = 0;

// The C library's function (or a sanitizer's stand-in for it), found on first
// use: shared libraries lock mutexes in their constructors, before this
// program's own run, and a lock skipped there would meet its real unlock.
// While the lookup itself runs a lock it takes is a no-op.
LockFunction Next(std::atomic<LockFunction>& slot, const char* name)
{
    LockFunction found = slot.load(std::memory_order_acquire);
    if (found != nullptr || tResolving)
        return found;
    tResolving = true;
    found = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, name));
    tResolving = false;
    slot.store(found, std::memory_order_release);
    return found;
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tLocks;
    const LockFunction lock = Next(gLock, "pthread_mutex_lock");
    return lock != nullptr ? lock(mutex) : 0;
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tLocks;
    const LockFunction tryLock = Next(gTryLock, "pthread_mutex_trylock");
    return tryLock != nullptr ? tryLock(mutex) : 0;
}

long CountThreadLocksDuring(const std::function<void()>& action)
{
    tLocks = 0;
    tCounting = true;
    action();
    tCounting = false;
    return tLocks;
}
