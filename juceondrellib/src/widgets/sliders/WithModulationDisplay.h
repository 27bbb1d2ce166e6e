#pragma once

#include "widgets/sliders/WithFeedback.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for display and editing of a modulation amount.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithModulationDisplay : public WithFeedback {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    juce::Colour mModColour{0xFFE88723u};
    juce::Colour mModInactiveColour{0xFFA0A0A0u};
    juce::Colour mModNoAmountColour{0xFFA0A0A0u};
    juce::Colour mModHoverColour{0x00FFFFFFu};
    int mModAmountClick = 0;
    int mModBaseClick = 1;
    bool mModReverse = false;
    float mModRangeMultiplier = 1.0f;
    float mModDeadZone = 0.075f;
    bool mShowEmptyAmount = false;
    bool mUseDestIndexAsFeedbackOffset = false;
    bool mModAssignAlwaysOn = false;
};

} // namespace Ondrel::JuceOndrelLib
