#include "TaskMessageLock.h"

#include <chrono>
#include <thread>

#include "SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

TaskMessageLock::TaskMessageLock(SoundDesignerModeController& controller) : mController(controller)
{
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    // Without a message loop there is nothing to exclude; on its thread the lock is held.
    if (messages == nullptr || messages->isThisTheMessageThread() || messages->currentThreadHasLockedMessageManager()) {
        mHeld = true;
        return;
    }
    mController.SetCancelWaker([this] { mLock.abort(); });
    while (!mController.IsCancelRequested()) {
        if (mLock.tryEnter()) {
            mEntered = true;
            break;
        }
        // Refused without waiting (the message manager is going): not a busy loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mController.SetCancelWaker({});
    mHeld = mEntered;
}

TaskMessageLock::~TaskMessageLock()
{
    if (mEntered)
        mLock.exit();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
