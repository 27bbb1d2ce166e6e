#pragma once

#include <memory>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// Holds the JUCE message-manager lock for its lifetime, retried until it is
// granted (at once on the message thread). Without a message manager there
// is no message thread to keep out, and nothing is locked.
class RetryingMessageLock {
public:
    RetryingMessageLock();
    ~RetryingMessageLock();
    RetryingMessageLock(const RetryingMessageLock&) = delete;
    RetryingMessageLock& operator=(const RetryingMessageLock&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> mHeld;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
