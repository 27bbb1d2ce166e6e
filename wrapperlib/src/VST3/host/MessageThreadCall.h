#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace Ondrel::WrapperLib {

// Work posted to JUCE's message thread that its poster waits for and may give up on: a wait that
// cannot end (the message thread waits for the poster, or the loop is going away) is abandoned,
// and abandoned work never runs. Shared with the posted message, which may outlive the wait.
class MessageThreadCall {
public:
    enum class Outcome { kRan, kAbandoned };

    // Null when the message loop takes no more messages (the work will not run).
    static std::shared_ptr<MessageThreadCall> Post(std::function<void()> work);

    // Until the work has run, or it is abandoned before it starts (Abandon, or giveUp answering
    // true; giveUp is asked every poll interval).
    Outcome Wait(const std::function<bool()>& giveUp = {},
                 std::chrono::milliseconds poll = std::chrono::milliseconds(10));
    // Once this returns the work does not run any more: abandoned when it has not started,
    // waited for while it runs (unless the caller is that thread).
    void Abandon();
    // What the work threw, if anything.
    std::exception_ptr Error() const;

    explicit MessageThreadCall(std::function<void()> work) : mWork(std::move(work)) {}

private:
    enum class State { kPending, kRunning, kDone, kAbandoned };
    void Run();

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    State mState = State::kPending;
    std::function<void()> mWork;
    std::exception_ptr mError;
};

} // namespace Ondrel::WrapperLib
