#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in that shows a ghost value: the span from the main
// parameter's value to the slider's external value, in "ghost-color".
class WithGhost : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // Nothing while the external value is negative (none).
    void Paint(juce::Graphics& g);
    // A new ghost: the whole painting area is drawn again.
    void SetExternalValue(int id, float value);

    juce::Colour mGhostColour{0x3FFFFFFFu};
};

} // namespace Ondrel::JuceOndrelLib
