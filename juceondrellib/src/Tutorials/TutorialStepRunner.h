#pragma once

#include "Tutorials/TutorialRecords.h"

#include <cstdint>
#include <functional>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IParameterController;
class SShared;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib::Tutorials {

class TutorialPreSignals;

// Runs the action of a tutorial step: its preset, then its parameter
// settings, then its pre-signals; the first failure ends it (nothing is
// undone). Message thread only.
class TutorialStepRunner {
public:
    // The controller bound to a parameter id among the tutorials' parameters; null when none is.
    using ControllerLookup = std::function<DeclarativeUI::IParameterController*(uint32_t)>;

    TutorialStepRunner(IPresetManager& presets, ControllerLookup controllers, TutorialPreSignals& preSignals,
                       DeclarativeUI::SShared& shared);

    // True when everything in the action went through; false, logged
    // ("gui", error), for a null action, a preset that does not load or a
    // pre-signal that cannot be delivered. A parameter bound to no
    // controller is skipped with a message. Without a preset browser
    // controller a step preset throws std::runtime_error to the caller.
    bool ExecuteAction(const Action* action);

private:
    IPresetManager& mPresets;
    ControllerLookup mControllers;
    TutorialPreSignals& mPreSignals;
    DeclarativeUI::SShared& mShared;
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
