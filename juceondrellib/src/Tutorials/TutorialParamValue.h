#pragma once

#include "Tutorials/TutorialRecords.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IParameterController;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// The normalised value a step's parameter setting asks for. An unmapped value
// passes unchanged; a mapped one is an item index for a discrete parameter
// (index / (count - 1), not clamped) and otherwise a value in the parameter's
// range, taken back through its curve and clamped to 0..1.
float NormalisedSettingValue(const ParamSetting& setting, const DeclarativeUI::IParameterController& controller);

} // namespace Ondrel::JuceOndrelLib::Tutorials
