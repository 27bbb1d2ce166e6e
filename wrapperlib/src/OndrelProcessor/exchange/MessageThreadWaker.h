#pragma once

#include <functional>
#include <memory>

namespace Ondrel::WrapperLib {

// Runs a callback on the message thread when another thread, the audio thread included, asks:
// an event descriptor that JUCE's message loop (or the host's run loop it is handed to) watches.
// Post neither allocates nor locks; posts that come before the callback ran count once. The callback
// runs with no lock of the waker's held (it may call the host).
class MessageThreadWaker {
public:
    explicit MessageThreadWaker(std::function<void()> callback);
    // Waits for a callback under way on another thread; none runs after.
    ~MessageThreadWaker();
    MessageThreadWaker(const MessageThreadWaker&) = delete;
    MessageThreadWaker& operator=(const MessageThreadWaker&) = delete;

    // Any thread; never blocks.
    void Post();
    bool IsWatched() const;

private:
    struct State;
    std::shared_ptr<State> mState;
};

} // namespace Ondrel::WrapperLib
