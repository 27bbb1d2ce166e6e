#pragma once

#include <juce_events/juce_events.h>

#include <vector>

#include "Preset/manager/PresetValidationReport.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// "Fix All" of a group on the message thread: one result per message-loop
// turn (a 100 ms timer), so the status line repaints and "CANCEL" works
// between results. Marks the task state itself so no task starts meanwhile.
class FixAllRun : private juce::Timer {
public:
    static constexpr int kStepMs = 100;

    FixAllRun(SoundDesignerModeController& controller, std::vector<PresetValidationReport::Entry> results);
    ~FixAllRun() override;

    void Start();
    // One result (or the end); the timer calls it. The last step tells the
    // observers, which may delete this run's owner: nothing follows it.
    void Step();
    bool IsRunning() const { return mRunning; }

private:
    void timerCallback() override { Step(); }
    void Finish(const std::string& text, int kind);

    SoundDesignerModeController& mController;
    std::vector<PresetValidationReport::Entry> mResults;
    size_t mNext = 0;
    bool mFailed = false;
    bool mRunning = false;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
