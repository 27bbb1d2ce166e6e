#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The message-manager lock a task takes around work on the preset manager and
// the database. The wait for it ends when the controller is asked to cancel,
// so a message thread that cancels and joins the task (the window's and the
// controller's destruction) never waits for a worker that waits for it.
class TaskMessageLock {
public:
    explicit TaskMessageLock(SoundDesignerModeController& controller);
    ~TaskMessageLock();
    TaskMessageLock(const TaskMessageLock&) = delete;
    TaskMessageLock& operator=(const TaskMessageLock&) = delete;

    // False when the wait was abandoned for a cancellation.
    bool IsLocked() const { return mLocked; }

private:
    juce::MessageManager::Lock mLock;
    bool mLocked = false;
    // Entered here (not held already by this thread).
    bool mEntered = false;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
