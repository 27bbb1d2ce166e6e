#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>

namespace {
using LockFunction = int (*)(pthread_mutex_t*);
LockFunction gLock = nullptr;
LockFunction gTryLock = nullptr;
thread_local bool tCounting = false;
thread_local long tLocks = 0;

// The C library's functions, found once before any thread starts. While the
// lookup itself runs (one thread) a lock it takes is a no-op.
__attribute__((constructor)) void FindLibraryFunctions()
{
    gLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    gTryLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tLocks;
    return gLock != nullptr ? gLock(mutex) : 0;
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tLocks;
    return gTryLock != nullptr ? gTryLock(mutex) : 0;
}

long CountThreadLocksDuring(const std::function<void()>& action)
{
    tLocks = 0;
    tCounting = true;
    action();
    tCounting = false;
    return tLocks;
}
