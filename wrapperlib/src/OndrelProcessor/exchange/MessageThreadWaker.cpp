#include "MessageThreadWaker.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Ondrel::WrapperLib {

// Shared with JUCE's copy of the descriptor's callback, which may outlive the waker by one call.
struct MessageThreadWaker::State {
    explicit State(std::function<void()> work) : mWork(std::move(work)) {}
    ~State()
    {
        if (mFd >= 0)
            close(mFd);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Run()
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof(count));
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (!mWork)
                return;
            work = mWork;
            mRunner = std::this_thread::get_id();
        }
        // Outside the lock: the work may call the host.
        work();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRunner = std::thread::id();
        }
        mIdle.notify_all();
    }

    // No work runs after this returns but one under way on the calling thread itself.
    void Stop()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mWork = nullptr;
        const std::thread::id self = std::this_thread::get_id();
        mIdle.wait(lock, [&] { return mRunner == std::thread::id() || mRunner == self; });
    }

    const int mFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::mutex mMutex; // the message thread and the waker's owner only
    std::condition_variable mIdle;
    std::thread::id mRunner; // the thread running the work now
    std::function<void()> mWork;
};

MessageThreadWaker::MessageThreadWaker(std::function<void()> callback)
    : mState(std::make_shared<State>(std::move(callback)))
{
    if (mState->mFd < 0)
        return;
    const std::weak_ptr<State> weak = mState;
    juce::LinuxEventLoop::registerFdCallback(mState->mFd, [weak](int) {
        if (const std::shared_ptr<State> state = weak.lock())
            state->Run();
    });
}

MessageThreadWaker::~MessageThreadWaker()
{
    mState->Stop();
    if (mState->mFd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(mState->mFd);
}

void MessageThreadWaker::Post()
{
    const uint64_t one = 1;
    if (mState->mFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(mState->mFd, &one, sizeof(one));
    }
}

bool MessageThreadWaker::IsWatched() const
{
    return mState->mFd >= 0;
}

} // namespace Ondrel::WrapperLib
