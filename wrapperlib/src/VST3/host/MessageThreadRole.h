#pragma once

namespace Ondrel::WrapperLib {

// Whether the calling thread acts for JUCE's message thread, decided from the
// manager's guarded thread id and from our own per-thread marks. JUCE's own
// lock-holder check reads the message thread's id unguarded, while the host's
// thread may take that role at any moment (its run loop dispatches for us).
class MessageThreadRole {
public:
    // The message thread, a thread holding its lock through ScopedLock, or
    // any thread while no message manager exists. Marked workers answer false
    // without asking JUCE.
    static bool ActsForMessageThread();

    // The calling thread never acts for the message thread (a worker).
    static void MarkWorkerThread();

    // Takes the message manager's lock; while gained, the holder acts for
    // the message thread. Taken again on a thread that holds it: nothing more.
    class ScopedLock {
    public:
        ScopedLock();
        ~ScopedLock();
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

        bool Gained() const;

        struct ThreadLock;

    private:
        ThreadLock* mLock = nullptr; // the thread's own, when this scope took it
        bool mOuterHeld = false;
    };
};

} // namespace Ondrel::WrapperLib
