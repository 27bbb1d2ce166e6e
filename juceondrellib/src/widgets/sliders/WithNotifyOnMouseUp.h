#pragma once

#include "widgets/sliders/SliderFeature.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for copies the main value into a secondary parameter at the release.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithNotifyOnMouseUp : public SliderFeature {
};

} // namespace Ondrel::JuceOndrelLib
