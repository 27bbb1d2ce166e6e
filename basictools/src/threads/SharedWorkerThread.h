#pragma once

#include "WakeSignal.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One thread of the process, found by its name, that serves every member that joined it: a member
// posts when it has work and the thread runs that member's work, members one after the other. The
// thread starts with its first member and ends with its last, so that a host's many instances share
// one thread, and a module unloaded after its last instance leaves nothing of it running.
class SharedWorkerThread {
public:
    class Member {
    public:
        // Joins the thread called `name` (starting it for the first member); `work` runs on it after
        // each post. Throws std::system_error "thread constructor failed" when it cannot start.
        Member(const std::string& name, std::function<void()> work);
        // Leave.
        ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        // Any thread, the audio thread included: an atomic store and a semaphore post, no lock and no
        // allocation. Posts that come while the work runs run it once more; after Leave, nothing.
        void Post();
        // Waits for a run of the work in progress to end; none starts after. Idempotent; the work
        // itself may call it (it then does not wait for itself).
        void Leave();
        bool IsJoined() const { return mThread != nullptr; }

    private:
        friend class SharedWorkerThread;
        std::shared_ptr<SharedWorkerThread> mThread;
        std::function<void()> mWork;
        std::atomic<bool> mPosted{false};
        bool mRunning = false; // guarded by the thread's mutex
        bool mLeaving = false; // guarded by the thread's mutex: no run starts any more
    };

    explicit SharedWorkerThread(const std::string& name);
    // Ends the thread (joined, or let go when the last member leaves from its own work).
    ~SharedWorkerThread();
    SharedWorkerThread(const SharedWorkerThread&) = delete;
    SharedWorkerThread& operator=(const SharedWorkerThread&) = delete;

private:
    // What the thread and its members share; the thread keeps it alive until it ends.
    struct State {
        WakeSignal mSignal;
        std::mutex mMutex;
        std::condition_variable mIdle;
        std::vector<Member*> mMembers; // guarded by mMutex
        size_t mNext = 0;              // guarded by mMutex: where the next look starts
        std::atomic<bool> mStop{false};
    };

    static void Run(const std::shared_ptr<State>& state, const std::string& name);
    // Runs the work of the first member that posted; false when none had.
    static bool RunOnePosted(State& state, std::unique_lock<std::mutex>& lock);
    void Add(Member& member);
    void Remove(Member& member);

    std::shared_ptr<State> mState;
    std::thread mThread;
};
