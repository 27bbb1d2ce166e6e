#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for keeps the value between two constraining parameters.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithParamConstrainer : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
