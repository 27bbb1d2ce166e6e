#pragma once

#include "widgets/sliders/WithFader.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for a fader with a random-amount display.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithFaderRandom : public WithFader {
};

} // namespace Ondrel::JuceOndrelLib
