/*
 * Runs a piece of work on JUCE's message loop while another thread may wait for it or call it off.
 * Post queues a message that shares ownership of the call, Run does the work there, and Wait and
 * Abandon coordinate with it through mState under mMutex. The state goes from pending to running
 * to done, or from pending to abandoned; work that has started is not called off.
 */
#include "MessageThreadCall.h"

#include "MessageThreadRole.h"

#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {
namespace {

class CallMessage : public juce::CallbackMessage {
public:
    explicit CallMessage(std::function<void()> run) : mRun(std::move(run)) {}
    void messageCallback() override { mRun(); }

private:
    std::function<void()> mRun;
};

} // namespace

std::shared_ptr<MessageThreadCall> MessageThreadCall::Post(std::function<void()> work)
{
    auto call = std::make_shared<MessageThreadCall>(std::move(work));
    // JUCE frees the message after handling it, or when the loop discards it.
    if (!(new CallMessage([call] { call->Run(); }))->post())
        return nullptr;
    return call;
}

void MessageThreadCall::Run()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mState != State::kPending)
            return;
        mState = State::kRunning;
    }
    try {
        // Runs without the mutex, so Wait and Abandon can still read the state meanwhile; an
        // exception is kept for Error instead of unwinding into the message loop.
        mWork();
    } catch (...) {
        mError = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mState = State::kDone;
        // What the work captured goes with it, on this thread.
        mWork = nullptr;
    }
    mChanged.notify_all();
}

MessageThreadCall::Outcome MessageThreadCall::Wait(const std::function<bool()>& giveUp, std::chrono::milliseconds poll)
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (mState != State::kDone) {
        if (mState == State::kAbandoned)
            return Outcome::kAbandoned;
        // giveUp is asked with mMutex held, before the first wait and again after each wake-up,
        // but only while the work is pending: once it runs, Wait stays until it is done.
        if (mState == State::kPending && giveUp && giveUp()) {
            mState = State::kAbandoned;
            return Outcome::kAbandoned;
        }
        mChanged.wait_for(lock, poll);
    }
    return Outcome::kRan;
}

void MessageThreadCall::Abandon()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (mState == State::kPending) {
        mState = State::kAbandoned;
        lock.unlock();
        mChanged.notify_all();
        return;
    }
    // Work running on the caller's own thread (it destroys what it serves) cannot be waited for.
    if (mState == State::kRunning && !MessageThreadRole::ActsForMessageThread())
        mChanged.wait(lock, [this] { return mState == State::kDone; });
}

std::exception_ptr MessageThreadCall::Error() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

} // namespace Ondrel::WrapperLib
