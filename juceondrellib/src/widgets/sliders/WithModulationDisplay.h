#pragma once

#include "widgets/sliders/WithFeedback.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for display and editing of a modulation amount.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithModulationDisplay : public WithFeedback {
};

} // namespace Ondrel::JuceOndrelLib
