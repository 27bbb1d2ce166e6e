#include "MessageThreadRole.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <vector>

namespace Ondrel::WrapperLib {

// JUCE's lock may still signal its event on the message thread after the holder has seen the lock
// gained, gone on and let it go: a lock freed then has its memory written by the message thread,
// whatever took it meanwhile. So no lock object is ever freed: each thread takes one from a pool on
// its first use and gives it back when it ends, and a late signal only wakes the lock's next wait,
// which waits on for its own.
struct MessageThreadRole::ScopedLock::ThreadLock {
    juce::MessageManager::Lock lock;
};

namespace {

thread_local bool tWorker = false;
thread_local bool tHoldsLock = false;

class ThreadLockPool {
public:
    static MessageThreadRole::ScopedLock::ThreadLock* Take()
    {
        ThreadLockPool& pool = Instance();
        const std::lock_guard<std::mutex> guard(pool.mMutex);
        if (pool.mFree.empty())
            return new MessageThreadRole::ScopedLock::ThreadLock;
        MessageThreadRole::ScopedLock::ThreadLock* lock = pool.mFree.back();
        pool.mFree.pop_back();
        return lock;
    }

    static void Return(MessageThreadRole::ScopedLock::ThreadLock* lock)
    {
        ThreadLockPool& pool = Instance();
        const std::lock_guard<std::mutex> guard(pool.mMutex);
        pool.mFree.push_back(lock);
    }

private:
    // Never destroyed, as the locks: a thread may end after the statics have gone.
    static ThreadLockPool& Instance()
    {
        static ThreadLockPool* const pool = new ThreadLockPool;
        return *pool;
    }

    std::mutex mMutex;
    std::vector<MessageThreadRole::ScopedLock::ThreadLock*> mFree;
};

// The calling thread's lock, back to the pool when the thread ends.
class ThisThreadsLock {
public:
    ~ThisThreadsLock()
    {
        if (mLock != nullptr)
            ThreadLockPool::Return(mLock);
    }

    MessageThreadRole::ScopedLock::ThreadLock& Get()
    {
        if (mLock == nullptr)
            mLock = ThreadLockPool::Take();
        return *mLock;
    }

private:
    MessageThreadRole::ScopedLock::ThreadLock* mLock = nullptr;
};

thread_local ThisThreadsLock tLock;

} // namespace

bool MessageThreadRole::ActsForMessageThread()
{
    if (tWorker)
        return false;
    if (tHoldsLock)
        return true;
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages == nullptr || messages->isThisTheMessageThread();
}

void MessageThreadRole::MarkWorkerThread()
{
    tWorker = true;
}

MessageThreadRole::ScopedLock::ScopedLock() : mOuterHeld(tHoldsLock)
{
    if (mOuterHeld)
        return;
    mLock = &tLock.Get();
    // As juce::MessageManagerLock: a try may end early without the lock (a stray wake); try again.
    while (!mLock->lock.tryEnter()) {
    }
    tHoldsLock = true;
}

MessageThreadRole::ScopedLock::~ScopedLock()
{
    if (mLock != nullptr)
        mLock->lock.exit();
    tHoldsLock = mOuterHeld;
}

bool MessageThreadRole::ScopedLock::Gained() const
{
    return tHoldsLock;
}

} // namespace Ondrel::WrapperLib
