#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in for engine feedback read from a data parameter.
// TEMPORARY: the class with its base and attribute-map entries; its attributes
// and hooks come with the slider features (every hook it will have
// answers "no opinion" until then by not being there).
class WithFeedback : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);

    // Stored for the attribute map until the slider features use them.
    bool mHideMainParam = false;
    juce::Colour mFeedbackColour{0xFFFF0000u};
    bool mFeedbackReverse = false;
    bool mDisplaySpan = false;
    int mHistorySize = 0;
    int mSmoothWindow = 0;
    std::string mDataType;
    int mDataOffset = 0;
    int mDataSize = 0;
    bool mOverModulation = false;
    bool mUseAssignParamAsData = false;
    bool mHideIfNotAssigned = false;
};

} // namespace Ondrel::JuceOndrelLib
