#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for colour and alpha that follow the value.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithVaryingColor : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    float mAlphaOrigin = 0.5f;
    juce::Colour mPositiveColour{0x00FFFFFFu};
    juce::Colour mNeutralColour{0x00FFFFFFu};
    juce::Colour mNegativeColour{0x00FFFFFFu};
};

} // namespace Ondrel::JuceOndrelLib
