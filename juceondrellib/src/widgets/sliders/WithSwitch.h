#pragma once

#include "widgets/sliders/SliderFeature.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for the slider doubles as an on/off switch.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithSwitch : public SliderFeature {
};

} // namespace Ondrel::JuceOndrelLib
