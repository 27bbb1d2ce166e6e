#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// Held while a task touches the preset manager, the preset database or the
// browser's rows. The message thread holds it already. A worker asks for
// the message manager's lock again and again until it is granted, and gives
// up when its task is cancelled (the controller's cancel also wakes a
// waiting request), so a window that cancels and joins its task never waits
// for a task that waits for the message thread.
class TaskMessageLock {
public:
    explicit TaskMessageLock(SoundDesignerModeController& controller);
    ~TaskMessageLock();
    TaskMessageLock(const TaskMessageLock&) = delete;
    TaskMessageLock& operator=(const TaskMessageLock&) = delete;

    // False when the task was cancelled before the lock was granted.
    bool IsHeld() const { return mHeld; }

private:
    SoundDesignerModeController& mController;
    juce::MessageManager::Lock mLock;
    bool mEntered = false;
    bool mHeld = false;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
