#pragma once

#include "widgets/sliders/WithFader.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for folds the fader padding with an animation.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithAutoFoldFader : public WithFader {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    float mFoldHeight = 0.0f;
    float mFoldWidth = 0.0f;
    float mFoldDurationMs = 500.0f;
};

} // namespace Ondrel::JuceOndrelLib
