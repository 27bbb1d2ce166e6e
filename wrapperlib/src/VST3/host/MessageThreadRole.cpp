#include "MessageThreadRole.h"

#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {
namespace {

thread_local bool tWorker = false;
thread_local bool tHoldsLock = false;

} // namespace

bool MessageThreadRole::ActsForMessageThread()
{
    if (tWorker)
        return false;
    if (tHoldsLock)
        return true;
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages == nullptr || messages->isThisTheMessageThread();
}

void MessageThreadRole::MarkWorkerThread()
{
    tWorker = true;
}

MessageThreadRole::ScopedLock::ScopedLock() : mLock(std::make_unique<juce::MessageManagerLock>()), mOuterHeld(tHoldsLock)
{
    if (mLock->lockWasGained())
        tHoldsLock = true;
}

MessageThreadRole::ScopedLock::~ScopedLock()
{
    tHoldsLock = mOuterHeld;
}

bool MessageThreadRole::ScopedLock::Gained() const
{
    return mLock->lockWasGained();
}

} // namespace Ondrel::WrapperLib
