#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for a second parameter on the same slider.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithSecondaryParam : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    bool mShowBothParams = false;
    juce::Colour mSecondaryColour{0x00FFFFFFu};
    bool mHideSecondaryTooltip = false;
};

} // namespace Ondrel::JuceOndrelLib
