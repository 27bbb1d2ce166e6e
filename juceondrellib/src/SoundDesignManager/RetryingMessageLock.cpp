#include "SoundDesignManager/RetryingMessageLock.h"

#include <optional>

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

struct RetryingMessageLock::Held {
    std::optional<juce::MessageManagerLock> lock;
};

RetryingMessageLock::RetryingMessageLock() : mHeld(std::make_unique<Held>())
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    for (;;) {
        mHeld->lock.emplace();
        if (mHeld->lock->lockWasGained())
            return;
        mHeld->lock.reset();
    }
}

RetryingMessageLock::~RetryingMessageLock() = default;

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
