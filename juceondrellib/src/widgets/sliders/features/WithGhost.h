#pragma once

#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// The feature mix-in that shows a ghost value: the span from the main
// parameter's value to the slider's external value, in "ghost-color".
class WithGhost : public SliderFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // "ghost-color" from the node, else from its style; kept when neither has it.
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // Nothing while the external value is negative (none).
    void Paint(juce::Graphics& g);
    // A new ghost: the whole painting area is drawn again.
    void SetExternalValue(int id, float value);

    juce::Colour mGhostColour{0x3FFFFFFFu};
};

} // namespace Ondrel::JuceOndrelLib
