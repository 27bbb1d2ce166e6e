#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for fades the slider in and out.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithAutoFade : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    unsigned mFadeInMs = 100u;
    unsigned mIdleMs = 100u;
    unsigned mFadeOutMs = 100u;
    bool mHideWhenTransparent = false;
};

} // namespace Ondrel::JuceOndrelLib
