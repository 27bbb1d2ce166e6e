#pragma once

#include "widgets/sliders/SliderFeature.h"

namespace Ondrel::JuceOndrelLib {

// The feature mix-in for a highlighted region held in a data parameter.
// TEMPORARY: the class with its base only; its attributes, attribute-map
// entries and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithHighlightedRegion : public SliderFeature {
};

} // namespace Ondrel::JuceOndrelLib
