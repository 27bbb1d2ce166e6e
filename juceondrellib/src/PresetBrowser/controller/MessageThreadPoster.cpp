/*
 * Queues work that is skipped when its owner is gone by then.
 */
#include "MessageThreadPoster.h"

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

void MessageThreadPoster::Post(std::function<void()> work) const
{
    // Weak, since a shared copy in the task would keep the flag alive.
    std::weak_ptr<bool> alive = mAlive;
    auto task = [alive, work = std::move(work)] {
        if (alive.lock())
            work();
    };
    if (mPoster)
        mPoster(std::move(task));
    else
        juce::MessageManager::callAsync(std::move(task));
}

} // namespace Ondrel::JuceOndrelLib
