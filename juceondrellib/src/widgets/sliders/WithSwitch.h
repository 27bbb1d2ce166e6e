#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for the slider doubles as an on/off switch.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithSwitch : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    float mSwitchSensitivity = 0.15f;
    bool mSwitchOnMin = false;
    float mSwitchOnState = 1.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
};

} // namespace Ondrel::JuceOndrelLib
