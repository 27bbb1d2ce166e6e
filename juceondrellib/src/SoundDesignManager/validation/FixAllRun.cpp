/*
 * Applies fixes to a list of validation results one entry per step, driven by a timer, so that the
 * work is split up. Start resets the position and the failure flag, and each Step handles one
 * entry or ends the run through Finish.
 */
#include "FixAllRun.h"

#include <exception>

#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

FixAllRun::FixAllRun(SoundDesignerModeController& controller, std::vector<PresetValidationReport::Entry> results)
    : mController(controller), mResults(std::move(results))
{
}

FixAllRun::~FixAllRun() { stopTimer(); }

void FixAllRun::Start()
{
    // A second start during a run would reset mNext and repeat entries, so it is ignored.
    if (mRunning || mController.RefuseWhileTaskRuns())
        return;
    mRunning = true;
    mNext = 0;
    mFailed = false;
    mController.SetStatus("Fixing...", Success);
    mController.SetProgress(0.0);
    mController.SetTaskState(Running);
    mController.ShowProgress();
    startTimer(kStepMs);
}

void FixAllRun::Step()
{
    if (!mRunning)
        return;
    if (mController.IsCancelRequested()) {
        mController.SetProgress(1.0);
        Finish("Fixing cancelled", Warning);
        return;
    }
    // Also ends a run with no results, which keeps the division by the result count below from
    // seeing zero.
    if (mNext >= mResults.size()) {
        Finish(mFailed ? "Some Fixes failed" : "Fixed " + std::to_string(mResults.size()) + " Presets",
               mFailed ? Warning : Success);
        return;
    }
    PresetValidationReport::Entry& result = mResults[mNext++];
    try {
        // A fix that could not be applied is not committed. A failure only marks the run, and the
        // next step goes on with the following entry.
        if (!mController.ApplyPresetFix(result) || !mController.CommitPresetFix(result, false))
            mFailed = true;
    } catch (const std::exception& error) {
        mFailed = true;
        mController.SetStatus(error.what(), Error);
    }
    mController.SetProgress(mController.GetProgress() + 1.0 / static_cast<double>(mResults.size()));
}

void FixAllRun::Finish(const std::string& text, int kind)
{
    stopTimer();
    mRunning = false;
    SoundDesignerModeController& controller = mController;
    controller.SetStatus(text, kind);
    controller.SetTaskState(Finished);
    // May delete this run with its group: last.
    controller.NotifyTaskFinished();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
