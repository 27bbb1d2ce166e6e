#pragma once

#include "widgets/sliders/WithFaderRandom.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for the random fader with its tooltip.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithFaderRandomAndTooltip : public WithFaderRandom {
};

} // namespace Ondrel::JuceOndrelLib
