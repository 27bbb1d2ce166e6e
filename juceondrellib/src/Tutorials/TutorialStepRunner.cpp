/*
 * Carries out one tutorial step by loading its preset, writing its parameter values and sending
 * its pre-signals, in that order. Because the preset is loaded first, the step's own values land
 * on top of it instead of being replaced by it. Callers get one bool back, and the details of a
 * failure go to the log.
 */
#include "Tutorials/TutorialStepRunner.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Tutorials/TutorialParamValue.h"
#include "Tutorials/TutorialPreSignals.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {
// The browser's arguments for a synchronous whole-preset load with the usual read options.
constexpr int kSynchronous = 0;
constexpr int kWholePreset = 0;
constexpr int kReadOptions = 3;
} // namespace

TutorialStepRunner::TutorialStepRunner(IPresetManager& presets, ControllerLookup controllers,
                                       TutorialPreSignals& preSignals, DeclarativeUI::SShared& shared)
    : mPresets(presets), mControllers(std::move(controllers)), mPreSignals(preSignals), mShared(shared)
{
}

bool TutorialStepRunner::ExecuteAction(const Action* action)
{
    if (action == nullptr) {
        OLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] Action is null ");
        return false;
    }
    // An empty preset path means the step works on whatever is currently loaded.
    if (!action->preset.empty()) {
        PresetBrowserController* browser = mPresets.GetPresetBrowserController();
        if (!browser->LoadPresetFromPath(kSynchronous, kWholePreset, action->preset, kReadOptions)) {
            OLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] Couldn't load preset ", action->preset);
            return false;
        }
    }
    for (const ParamSetting& setting : action->params) {
        // A reload can bring ids the tutorials' parameter list was not built with.
        DeclarativeUI::IParameterController* controller = mControllers ? mControllers(setting.paramId) : nullptr;
        // An unbound id does not change the result: with settings for ids 7 and 8 and no
        // controller for 7, 8 is still written and the step can return true.
        if (controller == nullptr) {
            OLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] No parameter controller for the parameter id ",
                 setting.paramId);
            continue;
        }
        controller->SetValue(false, NormalisedSettingValue(setting, *controller));
    }
    // Sending stops at the first refusal, so later pre-signals are not sent.
    for (const PreSignal& preSignal : action->preSignals)
        if (!mPreSignals.Send(preSignal, mShared))
            return false;
    return true;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
