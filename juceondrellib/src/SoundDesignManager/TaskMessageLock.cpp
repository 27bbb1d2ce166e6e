#include "SoundDesignManager/TaskMessageLock.h"

#include "SoundDesignManager/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

TaskMessageLock::TaskMessageLock(SoundDesignerModeController& controller)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr) {
        // No message thread exists that could run meanwhile.
        mLocked = true;
        return;
    }
    if (manager->currentThreadHasLockedMessageManager()) {
        mLocked = true;
        return;
    }
    controller.SetLockWaitAbort([this] { mLock.abort(); });
    // An abort before the wait starts makes tryEnter answer false at once.
    while (!controller.IsCancelRequested() && !mLocked)
        mLocked = mLock.tryEnter();
    mEntered = mLocked;
    controller.SetLockWaitAbort({});
    // A cancellation granted at the same moment keeps the lock: the caller
    // then sees IsLocked and finishes its short locked step.
}

TaskMessageLock::~TaskMessageLock()
{
    if (mEntered)
        mLock.exit();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
