#include "MessageThreadGate.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <mutex>
#include <thread>

namespace {

// A stand-in for the plug-in's message thread: it waits for events in poll, and between its waits it
// works with a lock held, making system calls meanwhile (a log line written, a mutex taken), as the
// plug-in's jobs do. Another thread keeps waking it.
class BusyMessageThread {
public:
    BusyMessageThread() : mEvents(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        mThread = std::thread([this] { Run(); });
        mWaker = std::thread([this] {
            // Woken once it blocks in its wait, as a gate finds it.
            while (!mStop.load()) {
                if (!mWaiting.load() || !BlocksInPoll()) {
                    std::this_thread::yield();
                    continue;
                }
                mWaiting.store(false);
                const uint64_t one = 1;
                [[maybe_unused]] const ssize_t written = ::write(mEvents, &one, sizeof one);
            }
        });
        while (MessageThreadGate::FindThread("Orvex messages") == 0)
            std::this_thread::yield();
    }
    ~BusyMessageThread()
    {
        mStop.store(true);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(mEvents, &one, sizeof one);
        mWaker.join();
        mThread.join();
        ::close(mEvents);
    }
    BusyMessageThread(const BusyMessageThread&) = delete;
    BusyMessageThread& operator=(const BusyMessageThread&) = delete;

    std::mutex& Lock() { return mLock; }

private:
    bool BlocksInPoll() const
    {
        std::ifstream file("/proc/self/task/" + std::to_string(mTid.load()) + "/syscall");
        long number = -1;
        file >> number;
        return file && number == SYS_poll;
    }

    void Run()
    {
        mTid.store(static_cast<pid_t>(::syscall(SYS_gettid)));
        pthread_setname_np(pthread_self(), "Orvex messages");
        while (!mStop.load()) {
            pollfd readable{mEvents, POLLIN, 0};
            mWaiting.store(true);
            ::poll(&readable, 1, -1);
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(mEvents, &count, sizeof count);
            const std::lock_guard<std::mutex> held(mLock);
            for (int call = 0; call < 500; ++call)
                ::syscall(SYS_getppid);
        }
    }

    const int mEvents;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mWaiting{false};
    std::atomic<pid_t> mTid{0};
    std::mutex mLock;
    std::thread mThread;
    std::thread mWaker;
};

} // namespace

// The gate holds the message thread where it waits for events and holds nothing: never between two
// system calls of a job, where whatever the job holds (a lock the host's render thread takes next)
// would stay held for the whole render. Caught many times over, one gate right after another, the
// thread is never parked with its lock held, and each gate finds it waiting again.
TEST(MessageThreadGate, ParksTheMessageThreadOnlyInItsWaitForEvents)
{
    BusyMessageThread messages;
    constexpr int kCatches = 2000;
    int parkedHoldingTheLock = 0;
    for (int round = 0; round < kCatches; ++round) {
        MessageThreadGate gate;
        std::unique_lock<std::mutex> lock(messages.Lock(), std::try_to_lock);
        if (!lock.owns_lock())
            ++parkedHoldingTheLock;
    }
    EXPECT_EQ(parkedHoldingTheLock, 0) << "of " << kCatches << " catches";
}
