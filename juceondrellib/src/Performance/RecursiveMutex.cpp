/*
 * Wraps a pthread mutex that its owner may lock again, and that lends a waiting thread's higher
 * priority to the holder; each successful lock needs its own unlock.
 */
#include "Performance/RecursiveMutex.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib::Performance {

RecursiveMutex::RecursiveMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    // The result is kept so that the attributes are destroyed before a failure throws.
    const int result = pthread_mutex_init(&mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (result != 0)
        throw std::runtime_error("cannot create the recorder's mutex");
}

RecursiveMutex::~RecursiveMutex()
{
    pthread_mutex_destroy(&mMutex);
}

void RecursiveMutex::lock()
{
    pthread_mutex_lock(&mMutex);
}

void RecursiveMutex::unlock()
{
    pthread_mutex_unlock(&mMutex);
}

bool RecursiveMutex::try_lock()
{
    return pthread_mutex_trylock(&mMutex) == 0;
}

} // namespace Ondrel::JuceOndrelLib::Performance
